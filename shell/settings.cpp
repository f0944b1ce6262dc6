// Reading and writing config.ini and reading debug.ini through the kit's INI services.
#include "shell/settings.h"

#include <array>
#include <climits>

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
                       const TextBuffer& path) {
  char buffer[kIniBufferSize] = {};
  GetPrivateProfileStringA(section, key, defaultText, buffer, kIniBufferSize, path.c_str());
  buffer[kIniBufferSize - 1] = '\0';
  return TextBuffer(buffer);
}

int ReadIniInt(const char* section, const char* key, const char* defaultText,
               const TextBuffer& path) {
  return ParseDecimal(ReadIniText(section, key, defaultText, path));
}

int ReadDebugInt(const char* section, const char* key, const TextBuffer& path) {
  return ReadIniInt(section, key, "", path);
}

}  // namespace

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
  return WritePrivateProfileKeys(kConfigSection, keys.data(), values.data(),
                                 static_cast<int>(keys.size()), GamePath(kConfigPath).c_str());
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

void ResetSettings() { settings = Settings{}; }
