// Reading and writing config.ini and reading debug.ini through the kit's INI services.
#include "shell/settings.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string_view>
#include <vector>

#include "items/progress.h"
#include "platform/kit.h"
#include "player/player_state.h"
#include "savegame/new_game.h"
#include "shell/assets.h"
#include "shell/input.h"
#include "shell/language.h"
#include "shell/shell_state.h"
#include "world/map_file.h"
#include "world/world_state.h"

Settings settings;

namespace {

constexpr int kIniBufferSize = 256;
constexpr const char* kConfigPath = "\\save\\config.ini";
constexpr const char* kConfigSection = "Config";
constexpr const char* kDebugPath = "\\debug.ini";
// Written after the game's own keys, in ASCII like the value, so a file from before the choice
// existed reads as Japanese.
constexpr const char* kLanguageKey = "Language";

struct ConfigKey {
  const char* key;
  const char* defaultText;  // used when the key is missing from an existing file
  int* target;              // nullptr: the screen mode, which maps onto windowed
  int lowest = INT_MIN;     // a value outside lowest-highest reads as the default
  int highest = INT_MAX;
};

constexpr size_t kConfigKeyCount = 13;

// The file order of the keys; reading and writing both walk it.
std::array<ConfigKey, kConfigKeyCount> ConfigKeys() {
  return {{
      {"スクリーンモード", "0", nullptr},
      {"BGMボリューム", "80", &settings.musicVolume, 0, 100},
      {"ショットチェンジ方法", "0", &settings.shotChangeMethod, 0, 2},
      {"決定", "1", &keyConfig.decide, 0, kButtonCount - 1},
      {"キャンセル", "2", &keyConfig.cancel, 0, kButtonCount - 1},
      {"ジャンプ", "2", &keyConfig.jump, 0, kButtonCount - 1},
      {"ショット", "3", &keyConfig.shot, 0, kButtonCount - 1},
      {"ショットチェンジ", "0", &keyConfig.shotChange, 0, kButtonCount - 1},
      {"マジックソード", "1", &keyConfig.magicSword, 0, kButtonCount - 1},
      {"ダッシュ", "4", &keyConfig.dash, 0, kButtonCount - 1},
      {"下方向ホールド", "6", &keyConfig.holdDown, 0, kButtonCount - 1},
      {"ステータス表示", "8", &keyConfig.status, 0, kButtonCount - 1},
      {"3Dアクセラレータを使用しない", "0", &settings.no3D},
  }};
}

TextBuffer ReadIniText(const char* section, const char* key, const char* defaultText,
                       const TextBuffer& path, int bufferSize = kIniBufferSize) {
  std::vector<char> buffer(static_cast<size_t>(bufferSize), '\0');
  GetPrivateProfileStringA(section, key, defaultText, buffer.data(), bufferSize, path.c_str());
  buffer.back() = '\0';
  return TextBuffer(buffer.data());
}

int ReadIniInt(const char* section, const char* key, const char* defaultText,
               const TextBuffer& path) {
  return ParseDecimal(ReadIniText(section, key, defaultText, path));
}

int ReadDebugInt(const char* section, const char* key, const TextBuffer& path) {
  return ReadIniInt(section, key, "", path);
}

// ---- [Keyboard] --------------------------------------------------------------------------------

constexpr const char* kKeyboardSection = "Keyboard";
constexpr const char* kAbsentLine = "\n";  // no value holds a line break: the line is missing
constexpr size_t kNamesListed = 4;         // unknown names a report spells out
constexpr size_t kListedNameBytes = 24;

TextBuffer ButtonLineKey(int button) { return "Button" + FormatDecimal(button); }

// A name as a report shows it: control bytes would reach the terminal as commands, and a name
// of thousands of bytes would bury the message.
TextBuffer Printable(std::string_view name) {
  TextBuffer out;
  for (size_t i = 0; i < name.size() && out.size() < kListedNameBytes;) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    const unsigned char next = i + 1 < name.size() ? static_cast<unsigned char>(name[i + 1]) : 0;
    if (IsSjisLeadByte(c) && next >= 0x40 && next != 0x7F) {
      out.append(name.substr(i, 2));
      i += 2;
      continue;
    }
    out.push_back(c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c));
    ++i;
  }
  if (out.size() < name.size()) out += "...";
  return out;
}

std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// What one [Keyboard] line gives, and what of it was refused.
struct KeyboardLine {
  std::array<int, kMaxKeysPerButton> keys{};
  int count = 0;
  bool namesAny = false;
  std::vector<TextBuffer> unknown;  // each name once
  std::vector<TextBuffer> reserved;
  int beyondMost = 0;               // known keys past kMaxKeysPerButton
  bool cut = false;                 // longer than the read: only its start was read
};

void AddOnce(std::vector<TextBuffer>* names, std::string_view name) {
  if (std::find(names->begin(), names->end(), name) == names->end()) names->emplace_back(name);
}

KeyboardLine ParseKeyboardLine(std::string_view value) {
  KeyboardLine line;
  // A value as long as the read was cut there, maybe inside a name: that name is not read, so
  // that "Spa" of "Space" never becomes a key.
  if (value.size() + 2 >= static_cast<size_t>(kKeyboardValueBytes)) {
    line.cut = true;
    const size_t comma = value.rfind(',');
    value = comma == std::string_view::npos ? std::string_view() : value.substr(0, comma);
  }
  size_t start = 0;
  while (start <= value.size()) {
    // ',' is below the trail-byte range, so it never splits a double-byte character.
    size_t comma = value.find(',', start);
    if (comma == std::string_view::npos) comma = value.size();
    const std::string_view name = TrimBlanks(value.substr(start, comma - start));
    start = comma + 1;
    if (name.empty()) continue;
    line.namesAny = true;
    const int key = KeyFromName(TextBuffer(name).c_str());
    if (key == kNoKey) {
      AddOnce(&line.unknown, name);
    } else if (key == kReservedKey) {
      AddOnce(&line.reserved, name);
    } else if (std::find(line.keys.begin(), line.keys.begin() + line.count, key) !=
               line.keys.begin() + line.count) {
      continue;
    } else if (line.count == kMaxKeysPerButton) {
      ++line.beyondMost;
    } else {
      line.keys[line.count++] = key;
    }
  }
  return line;
}

TextBuffer ListNames(const std::vector<TextBuffer>& names) {
  TextBuffer text;
  for (size_t i = 0; i < names.size() && i < kNamesListed; ++i) {
    if (i > 0) text += ", ";
    text += Printable(names[i]);
  }
  if (names.size() > kNamesListed) {
    text += " and " + FormatDecimal(static_cast<int>(names.size() - kNamesListed)) + " more";
  }
  return text;
}

void ReportKeyboardLine(int button, const KeyboardLine& line, bool keptDefault) {
  TextBuffer why;
  const auto add = [&why](const TextBuffer& part) { why += (why.empty() ? "" : "; ") + part; };
  if (line.cut) {
    add("longer than " + FormatDecimal(kKeyboardValueBytes - 1) + " bytes, only its start was read");
  }
  if (!line.unknown.empty()) add("unknown key names ignored: " + ListNames(line.unknown));
  if (!line.reserved.empty()) {
    add("kept for their own jobs, never a button's key: " + ListNames(line.reserved));
  }
  if (line.beyondMost > 0) {
    add("a button has at most " + FormatDecimal(kMaxKeysPerButton) + " keys; " +
        FormatDecimal(line.beyondMost) + " more ignored");
  }
  if (keptDefault) add(TextBuffer("no key read, the default ") + KeyName(DefaultButtonKey(button)) + " kept");
  if (!why.empty()) {
    ReportProblem(("config.ini [Keyboard] " + ButtonLineKey(button) + ": " + why).c_str());
  }
}

void ReadKeyboardSection(const TextBuffer& path) {
  ResetButtonKeys();
  for (int button = 0; button < kButtonCount; ++button) {
    const TextBuffer value = ReadIniText(kKeyboardSection, ButtonLineKey(button).c_str(),
                                         kAbsentLine, path, kKeyboardValueBytes);
    if (value == kAbsentLine) continue;
    const KeyboardLine line = ParseKeyboardLine(value);
    // Names that all failed are more likely a mistake than a wish for a button without a key.
    const bool keepDefault = line.count == 0 && line.namesAny;
    if (!keepDefault) SetButtonKeys(button, line.keys.data(), line.count);
    ReportKeyboardLine(button, line, keepDefault);
  }
  // Without a key on Decide or Cancel, a player on the keyboard could not even leave a menu.
  const std::pair<int, const char*> needed[] = {{keyConfig.decide, "Decide"}, {keyConfig.cancel, "Cancel"}};
  for (const auto& [button, action] : needed) {
    if (GetButtonKeys(button, nullptr, 0) > 0) continue;
    const int key = DefaultButtonKey(button);
    SetButtonKeys(button, &key, 1);
    ReportProblem(("config.ini [Keyboard] " + ButtonLineKey(button) + ": the button of " + action +
                   " needs a key; it keeps " + KeyName(key))
                      .c_str());
  }
}

int WriteKeyboardLines(const TextBuffer& path) {
  std::array<TextBuffer, kButtonCount> names;
  std::array<TextBuffer, kButtonCount> values;
  std::array<const char*, kButtonCount> keys{};
  std::array<const char*, kButtonCount> texts{};
  int count = 0;
  for (int button = 0; button < kButtonCount; ++button) {
    if ((settings.keysEdited & (1 << button)) == 0) continue;
    names[count] = ButtonLineKey(button);
    values[count] = ButtonKeysLine(button);
    keys[count] = names[count].c_str();
    texts[count] = values[count].c_str();
    ++count;
  }
  // Lines the player never changed stay as written, names this build does not know included.
  if (count == 0) return 1;
  return WritePrivateProfileKeys(kKeyboardSection, keys.data(), texts.data(), count, path.c_str());
}

}  // namespace

TextBuffer ButtonKeysLine(int button) {
  std::array<int, kMaxKeysPerButton> keys{};
  const int count = std::min(GetButtonKeys(button, keys.data(), kMaxKeysPerButton), kMaxKeysPerButton);
  TextBuffer line;
  for (int i = 0; i < count; ++i) {
    if (i > 0) line += ",";
    line += KeyName(keys[i]);
  }
  return line;
}

void ReadConfigFile() {
  const TextBuffer path = GamePath(kConfigPath);
  for (const ConfigKey& entry : ConfigKeys()) {
    int value = ReadIniInt(kConfigSection, entry.key, entry.defaultText, path);
    // A value the game cannot use (a volume of 300, button 12) would leave labels unreadable
    // and actions on no button: it counts as missing.
    if (value < entry.lowest || value > entry.highest) value = ParseDecimal(entry.defaultText);
    if (entry.target == nullptr) {
      settings.windowed = value == 1 ? 0 : 1;  // only exactly 1 selects full screen
    } else {
      *entry.target = value;
    }
  }
  ReadKeyboardSection(path);
  settings.language = ParseLanguage(ReadIniText(kConfigSection, kLanguageKey, "ja", path));
}

int WriteConfigKeys() {
  const auto entries = ConfigKeys();
  std::array<TextBuffer, kConfigKeyCount> texts;
  std::array<const char*, kConfigKeyCount + 1> keys{};
  std::array<const char*, kConfigKeyCount + 1> values{};
  for (size_t i = 0; i < kConfigKeyCount; ++i) {
    const ConfigKey& entry = entries[i];
    // The file stores the screen mode, the opposite sense of windowed.
    texts[i] = entry.target == nullptr ? TextBuffer(settings.windowed == 1 ? "0" : "1")
                                       : FormatDecimal(*entry.target);
    keys[i] = entry.key;
    values[i] = texts[i].c_str();
  }
  keys[kConfigKeyCount] = kLanguageKey;
  values[kConfigKeyCount] = LanguageCode(settings.language);
  // One write for all keys: a kill or a full disk leaves the old file or the new one, never a
  // mixture of both sets of buttons.
  if (WritePrivateProfileKeys(kConfigSection, keys.data(), values.data(),
                              static_cast<int>(keys.size()), GamePath(kConfigPath).c_str()) != 1) {
    return 0;
  }
  return WriteKeyboardLines(GamePath(kConfigPath));
}

int WriteConfigFile() {
  const int written = WriteConfigKeys();
  PlaySoundEffect(se_windowclose);
  return written;
}

bool IsSafeMapName(const TextBuffer& name) {
  // The length limit sits well below the 255 bytes the INI read can return, so a name cut off
  // by the read buffer can never pass as a shorter, different name.
  return name.size() <= static_cast<std::size_t>(kMapNameMaxBytes) && NameStaysInFolder(name);
}

int ReadDebugFile() {
  const TextBuffer path = GamePath(kDebugPath);
  if (ReadDebugInt("DebugUse", "debug.iniを使用するか", path) == 0) return 0;
  if (ReadDebugInt("DebugUse", "DEMOプレイするか", path) == 1) settings.demoPlay = 1;
  const TextBuffer mapName = ReadIniText("MapData", "マップファイル", "", path);
  // A refused name reads as no name: the map load then finds no file, as for a missing key.
  mapNames.currentMapName = IsSafeMapName(mapName) ? mapName : TextBuffer();
  // The start position stays in cells here; start-up converts it once the file has been used.
  player.posX = ReadDebugInt("MapData", "X座標", path);
  player.posY = ReadDebugInt("MapData", "Y座標", path);
  player.exactX = player.posX;
  player.exactY = player.posY;
  progress.lifeMax = ReadDebugInt("PlayerData", "ライフポイント", path);
  progress.magicMax = ReadDebugInt("PlayerData", "マジックポイント", path);
  progress.defenseLevel = ReadDebugInt("PlayerData", "ディフェンスLV", path);
  progress.magicSwordLevel = ReadDebugInt("PlayerData", "ソードLV", path);
  progress.magicRecoveryLevel = ReadDebugInt("PlayerData", "マジック自然回復LV", path);
  progress.shotLevel[0] = ReadDebugInt("PlayerData", "ガトリングショットLV", path);
  progress.shotLevel[1] = ReadDebugInt("PlayerData", "ストームショットLV", path);
  progress.shotLevel[2] = ReadDebugInt("PlayerData", "ウェイブショットLV", path);
  progress.shotLevel[3] = ReadDebugInt("PlayerData", "ブラストショットLV", path);
  progress.shotLevel[4] = ReadDebugInt("PlayerData", "クリエイトショットLV", path);
  progress.coins = ReadDebugInt("PlayerData", "所持コイン数", path);
  progress.keys = ReadDebugInt("PlayerData", "所持鍵数", path);
  if (ReadDebugInt("PlayerData", "アイテムON", path) == 1) progress.items.fill(1);
  saveState.saveSlot = -1;  // saving during a debug run must fail, not overwrite a slot
  progress.bossDefeated[0] = 1;
  shell.currentScene = kScenePlay;
  return 1;
}

void ResetSettings() {
  settings = Settings{};
  ResetButtonKeys();
}
