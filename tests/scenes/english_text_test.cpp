// English: every text the engine and the pack hold drawn where the game shows it and checked on
// the drawn frame to stay inside its window; the language row of the configuration window; and
// how config.ini names the language.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/field_events.h"
#include "game/game_main.h"
#include "game/scene_loop.h"
#include "items/treasure_box.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "scenes/config.h"
#include "scenes/ending.h"
#include "scenes/game_menu.h"
#include "scenes/home.h"
#include "scenes/shop.h"
#include "scenes/title.h"
#include "scenes/windows.h"
#include "shell/input.h"
#include "shell/language.h"
#include "shell/settings.h"
#include "shell/shell_state.h"
#include "tests/scenes/scene_fixture.h"

namespace scene_test {
namespace {

namespace fs = std::filesystem;

constexpr int kScriptLineSpacing = 28;  // the script window's rows, centred on y 230
constexpr int kScriptCentreY = 244;
constexpr int kScriptLineHalf = 14;
constexpr int kShopGreetingX = 32;
constexpr int kShopGreetingY = 61;

bool PlainAscii(const std::string& text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) return false;
  }
  return true;
}

// Where the text's drawn pixels (shadow included) are on a black screen; empty for no pixels.
WindowRect DrawnBounds(const ShownText& shown) {
  SetBlendMode(kBlendOpaque, 0);
  ClearScreen();
  DrawText(shown.x, shown.y, shown.text, 0);
  const uint32_t* pixels = platform::BackBufferPixels();
  WindowRect bounds{kScreenW, kScreenH, -1, -1};
  for (int y = 0; y < kScreenH; ++y) {
    for (int x = 0; x < kScreenW; ++x) {
      if ((pixels[y * kScreenW + x] & 0xFFFFFF) == 0) continue;
      bounds.x1 = std::min(bounds.x1, x);
      bounds.y1 = std::min(bounds.y1, y);
      bounds.x2 = std::max(bounds.x2, x + 1);
      bounds.y2 = std::max(bounds.y2, y + 1);
    }
  }
  return bounds;
}

// The pack's English scripts as the script window shows them: every line centred in its row.
// Shop greetings stand at the top of the shop's panel.
ShownTexts PackTexts() {
  ShownTexts out;
  const WindowRect script = WindowInside(kScriptWindow);
  const WindowRect panel = WindowInside(16, 48, 608, 416);
  const fs::path folder = fs::path(ENGINE_SOURCE_DIR) / "content" / "text" / "en";
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::string line;
    std::vector<std::vector<std::string>> blocks;
    std::vector<bool> shops;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line[0] == '#') continue;
      if (line[0] == '[') {
        blocks.emplace_back();
        shops.push_back(line.rfind("[SHOP]", 0) == 0);
        continue;
      }
      if (!blocks.empty()) blocks.back().push_back(line);
    }
    for (size_t b = 0; b < blocks.size(); ++b) {
      const std::vector<std::string>& lines = blocks[b];
      if (shops[b]) {
        if (!lines.empty()) out.push_back({lines[0], kShopGreetingX, kShopGreetingY, panel});
        continue;
      }
      const int n = static_cast<int>(lines.size());
      for (int j = 0; j < n; ++j) {
        const int y = kScriptCentreY - kScriptLineHalf * n + kScriptLineSpacing * j;
        out.push_back({lines[j], CentredTextX(lines[j]), y, script});
      }
    }
  }
  // The generated maps' signs: "en" lines of the world plans' translations, '|' between lines.
  std::ifstream signs(fs::path(ENGINE_SOURCE_DIR) / "content" / "en" / "signs.txt");
  for (std::string line; std::getline(signs, line);) {
    if (line.rfind("en ", 0) != 0) continue;
    std::vector<std::string> lines;
    std::stringstream text(line.substr(3));
    for (std::string part; std::getline(text, part, '|');) lines.push_back(part);
    const int n = static_cast<int>(lines.size());
    for (int j = 0; j < n; ++j) {
      const int y = kScriptCentreY - kScriptLineHalf * n + kScriptLineSpacing * j;
      out.push_back({lines[j], CentredTextX(lines[j]), y, script});
    }
  }
  return out;
}

class EnglishText : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    settings.language = kEnglish;
  }
};

TEST_F(EnglishText, EveryTextStaysInsideItsWindowOnTheDrawnFrame) {
  struct Source {
    const char* name;
    ShownTexts texts;
  };
  const Source sources[] = {
      {"title", TitleShownTexts()},       {"configuration", ConfigShownTexts()},
      {"home", HomeShownTexts()},         {"shop", ShopShownTexts()},
      {"game menu", GameMenuShownTexts()}, {"treasure boxes", BoxShownTexts()},
      {"score", ScoreShownTexts()},       {"pack scripts", PackTexts()},
      {"field", FieldShownTexts()},
  };
  int checked = 0;
  for (const Source& source : sources) {
    SCOPED_TRACE(source.name);
    EXPECT_FALSE(source.texts.empty());
    for (const ShownText& shown : source.texts) {
      if (shown.text.empty()) continue;
      EXPECT_TRUE(PlainAscii(shown.text)) << shown.text;
      const WindowRect drawn = DrawnBounds(shown);
      ASSERT_GE(drawn.x2, 0) << "nothing drawn for \"" << shown.text << "\"";
      const WindowRect& area = shown.area;
      EXPECT_TRUE(drawn.x1 >= area.x1 && drawn.y1 >= area.y1 && drawn.x2 <= area.x2 &&
                  drawn.y2 <= area.y2)
          << "\"" << shown.text << "\" at (" << shown.x << ", " << shown.y << ") covers ("
          << drawn.x1 << ", " << drawn.y1 << ")-(" << drawn.x2 << ", " << drawn.y2
          << "), outside (" << area.x1 << ", " << area.y1 << ")-(" << area.x2 << ", " << area.y2
          << ")";
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

// The Japanese texts are the game's own and stay where they are: the same listing in Japanese
// gives the Japanese literals.
TEST_F(EnglishText, JapaneseStaysTheDefaultAndUnknownCodesReadAsJapanese) {
  settings.language = kJapanese;
  EXPECT_EQ(ConfigShownTexts()[2].text, "BGMボリューム");
  settings.language = kEnglish;
  EXPECT_EQ(ConfigShownTexts()[2].text, "Music volume");
  struct Case {
    const char* text;
    int language;
  };
  const Case cases[] = {{"en", kEnglish}, {" EN ", kEnglish}, {"En", kEnglish},
                        {"ja", kJapanese}, {"", kJapanese},    {"fr", kJapanese},
                        {"english", kJapanese}, {"e", kJapanese}, {"\x82\xa0", kJapanese}};
  for (const Case& c : cases) EXPECT_EQ(ParseLanguage(c.text), c.language) << c.text;
}

// Language= in config.ini: only "en" chooses English; anything else, bytes that are no text
// included, reads as Japanese and leaves the other settings as the file has them.
TEST_F(EnglishText, ConfigIniNamesTheLanguage) {
  struct Case {
    const char* name;
    std::string line;  // under [Config]; empty: no Language line
    int language;
  };
  const Case cases[] = {
      {"absent", "", kJapanese},
      {"en", "Language=en\r\n", kEnglish},
      {"upper case, blanks", "Language = EN \r\n", kEnglish},
      {"ja", "Language=ja\r\n", kJapanese},
      {"unknown", "Language=fr\r\n", kJapanese},
      {"binary", std::string("Language=e\x00n\xff\x82\r\n", 16), kJapanese},
      {"long", "Language=" + std::string(10000, 'e') + "n\r\n", kJapanese},
  };
  fs::create_directories(dir_ / "save");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(dir_ / "save" / "config.ini", std::ios::binary)
        << "[Config]\r\n" << c.line << "BGMボリューム=10\r\n";
    settings.language = -1;
    LoadSettingsAtStart();
    EXPECT_EQ(settings.language, c.language);
    EXPECT_EQ(settings.musicVolume, 10);
  }
}

class LanguageRow : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    WriteDialogAssets();
    WriteWindowPicture("st_config_window.png", 480, 320);
    WriteSound("BGM_Title.mp3", 200);
    ReturnToTitle();
    Frame();
  }
  static void Frame(int bits = 0) {
    platform::InputLine line;
    line.count = 1;
    line.frame.padBits = bits;
    platform::SetScriptedInput({line});
    RunSceneFrame();
  }
  static void Glide(int bits) {
    Frame(bits);
    for (int i = 0; i < 8; ++i) Frame();
    ASSERT_EQ(innerCursor.moving, 0);
  }
};

// The row sits below "設定保存": Up on the first row still wraps to "設定保存", Down from there
// reaches the language, which Decide switches at once and "設定保存" writes.
TEST_F(LanguageRow, SwitchesAtOnceAndIsSavedWithTheOthers) {
  fs::create_directories(dir_ / "save");
  PlaceCursor(mainCursor, kTitleMenuCursor, 3);
  Frame(kPadButton0);
  for (int i = 0; i < 16; ++i) Frame();
  ASSERT_EQ(title.slotMenuState, kSlotMenuChoosing);
  Glide(kPadUp);
  EXPECT_EQ(innerCursor.row, kConfigSaveRow);
  Glide(kPadDown);
  EXPECT_EQ(innerCursor.row, kConfigLanguageRow);
  EXPECT_EQ(innerCursor.y, 381);  // 17 pixels below "設定保存": the window keeps its size
  EXPECT_EQ(settings.language, kJapanese);
  Frame(kPadButton0);
  EXPECT_EQ(settings.language, kEnglish);
  Frame();
  EXPECT_EQ(title.slotLine[0], "File 1 [NO DATA]");  // the title behind speaks English at once
  Glide(kPadDown);
  EXPECT_EQ(innerCursor.row, 0);
  EXPECT_EQ(innerCursor.y, 100);
  Glide(kPadDown);
  Glide(kPadUp);
  Glide(kPadUp);
  EXPECT_EQ(innerCursor.row, kConfigSaveRow);
  EXPECT_EQ(innerCursor.y, 364);
  Frame(kPadButton0);  // 設定保存
  char raw[16] = {};
  GetPrivateProfileStringA("Config", "Language", "", raw, sizeof raw,
                           GamePath("\\save\\config.ini").c_str());
  EXPECT_STREQ(raw, "en");
  settings.language = kJapanese;
  LoadSettingsAtStart();
  EXPECT_EQ(settings.language, kEnglish);
  // --lang wins over the file.
  SetCommandLineLanguage(kJapanese);
  LoadSettingsAtStart();
  SetCommandLineLanguage(-1);
  EXPECT_EQ(settings.language, kJapanese);
}

}  // namespace
}  // namespace scene_test
