// A new game played through the shipped tutorial by one input script, from start-up: its signs,
// the fountain, boxes, the locked door, the save lectern, the warp stone to the surface, the home's
// save, then back to the title and a continue of that save. The maps and texts are compiled from
// content/ as the pack builds them; pictures and sounds do not change what the game does, so the
// run leaves them out.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/reset_all_state.h"
#include "game/game_main.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "player/player_state.h"
#include "savegame/save_file.h"
#include "scenes/home.h"
#include "scenes/scripts.h"
#include "scenes/windows.h"
#include "shell/language.h"
#include "shell/shell_state.h"
#include "tests/support/compile_content.h"
#include "world/map_file.h"
#include "world/world_state.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Utf8(const TextBuffer& sjis) { return platform::SjisToUtf8(sjis); }

// What the run went through, noted at every input read.
struct RunLog {
  std::vector<std::string> maps;  // each map once, in the order first entered
  std::set<std::string> scripts;  // every script window's file
  std::set<std::string> questions;
  std::set<std::string> messages;
  bool sawHome = false;
  bool sawTitleAfterPlay = false;
  bool sawPlay = false;
};

class TutorialRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tutorial_run_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    testsupport::CompileMapsAndScripts(root_);
    ResetAllState();
    platform::UseHeadlessBackend(true);
    platform::DrawOnlyWhatIsSeen(true);  // the run reads the game's state, never its frames
    platform::SetStartDirectory(root_.string());
  }

  void TearDown() override {
    platform::DrawOnlyWhatIsSeen(false);
    platform::SetInputReadHook(nullptr);
    platform::SetScriptedInput({});
    ResetAllState();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  void Note() {
    const std::string map = Utf8(mapNames.currentMapName);
    if (shell.currentScene == kScenePlay) {
      log_.sawPlay = true;
      if (!map.empty() && std::find(log_.maps.begin(), log_.maps.end(), map) == log_.maps.end()) {
        log_.maps.push_back(map);
      }
    }
    if (shell.currentScene == kSceneHome) log_.sawHome = true;
    if (shell.currentScene == kSceneTitle && log_.sawHome) log_.sawTitleAfterPlay = true;
    if (!scriptView.file.empty()) log_.scripts.insert(Utf8(scriptView.file));
    // Questions and messages stay in Shift-JIS, as the literals they are compared with.
    if (!questionView.question.empty()) log_.questions.insert(questionView.question);
    if (!windowState.lastMessage.empty()) log_.messages.insert(windowState.lastMessage);
  }

  fs::path root_;
  RunLog log_;
};

TEST_F(TutorialRun, FromANewGameThroughTheTutorialToTheSurfaceHomeSaveAndContinue) {
  std::vector<platform::InputLine> lines;
  std::string error;
  const fs::path script = fs::path(ENGINE_SOURCE_DIR) / "tests/content_maps/tutorial_run.txt";
  ASSERT_TRUE(platform::ParseInputScript(ReadAll(script), &lines, &error)) << error;
  platform::SetScriptedInput(std::move(lines));
  platform::SetInputReadHook([this](long) { Note(); });
  ASSERT_EQ(RunGame(), 0);

  // Through the four tutorial maps (2-2 twice: its top corridor, later its floor from 1-2) and up.
  EXPECT_EQ(log_.maps, (std::vector<std::string>{"Practice_1-1", "Practice_2-1", "Practice_2-2",
                                                  "Practice_1-2", "Home_1-1"}));
  // Every sign on the way was read.
  for (const char* sign :
       {"06-43", "10-43", "20-43", "26-43", "33-43", "43-43", "58-10", "70-10"}) {
    EXPECT_TRUE(log_.scripts.count(std::string("\\text\\[MSG] Practice_1-1_") + sign + ".txt"))
        << "Practice_1-1 " << sign;
  }
  for (const char* sign : {"Practice_2-1_07-10", "Practice_2-1_24-10", "Practice_2-1_41-43",
                           "Practice_2-1_55-43", "Practice_2-1_66-05", "Practice_2-1_67-43",
                           "Practice_2-2_64-10", "Practice_1-2_64-10", "Practice_1-2_06-12",
                           "Practice_1-2_08-38", "Practice_1-2_19-38", "Practice_1-2_46-38",
                           "Practice_1-2_58-27", "Practice_2-2_12-27", "Practice_2-2_49-27",
                           "Home_1-1_16-41"}) {
    EXPECT_TRUE(log_.scripts.count(std::string("\\text\\[MSG] ") + sign + ".txt")) << sign;
  }
  // The save lectern, the warp stone and the home asked; both saves worked.
  EXPECT_TRUE(log_.questions.count("現在のデータをセーブしますか？"));
  EXPECT_TRUE(log_.questions.count("ここから地上に戻れます。地上に戻りますか？"));
  EXPECT_TRUE(log_.questions.count("現在の状況をセーブしますか？"));
  EXPECT_TRUE(log_.messages.count("セーブ完了しました。"));
  EXPECT_FALSE(log_.messages.count("セーブに失敗しました。"));
  EXPECT_TRUE(log_.sawHome);
  EXPECT_TRUE(log_.sawTitleAfterPlay);

  // The continue stands where the home's save was made, with what was carried then.
  EXPECT_EQ(shell.currentScene, kScenePlay);
  EXPECT_EQ(Utf8(mapNames.currentMapName), "Home_1-1");
  EXPECT_EQ(player.posX, 298);
  EXPECT_EQ(player.posY, 1312);
  SaveContents saved;
  ASSERT_EQ(ReadSaveFile(1, &saved), SaveFileStatus::kOk);
  EXPECT_EQ(Utf8(saved.mapName), "Home_1-1");
  EXPECT_EQ(saved.life, saved.lifeMax);
  EXPECT_EQ(saved.keys, progress.keys);
  EXPECT_EQ(saved.coins, progress.coins);
  EXPECT_GT(saved.coins, 0);
}

// The tutorial's first signs with the keys remapped in config.ini: each names the key its action
// is on now, not the default one. The run presses buttons, so the keys change nothing else.
TEST_F(TutorialRun, SignsNameTheKeysAsConfigIniSetsThem) {
  fs::create_directories(root_ / "save");
  std::ofstream(root_ / "save/config.ini", std::ios::binary)
      << "[Config]\r\n決定=0\r\nキャンセル=1\r\nジャンプ=0\r\nショット=1\r\n"
         "[Keyboard]\r\nButton0=K,Z\r\n";
  const fs::path script = fs::path(ENGINE_SOURCE_DIR) / "tests/content_maps/tutorial_run.txt";
  // Up to the third sign, read and closed; then the window closes.
  std::string head;
  std::istringstream all(ReadAll(script));
  for (std::string line; std::getline(all, line) && line.find("# sign 26-43") == std::string::npos;) {
    head += line + "\n";
  }
  head += "1 CLOSE\n";
  std::vector<platform::InputLine> lines;
  std::string error;
  ASSERT_TRUE(platform::ParseInputScript(head, &lines, &error)) << error;
  platform::SetScriptedInput(std::move(lines));
  // Sign file -> its first line as shown, Shift-JIS like the literals it is compared with.
  std::map<std::string, std::string> firstLines;
  platform::SetInputReadHook([&firstLines](long) {
    if (!scriptView.file.empty()) firstLines[scriptView.file] = scriptView.lines[0];
  });
  RunGame();
  EXPECT_EQ(firstLines["\\text\\[MSG] Practice_1-1_10-43.txt"], "K キーでジャンプします。");
  EXPECT_EQ(firstLines["\\text\\[MSG] Practice_1-1_20-43.txt"], "K キーを長く押すほど高く跳べます。");
}

// The first three signs of the tutorial read in English (as with --lang en): the English texts
// are shown, and the walk and everything it changes are exactly those of the Japanese run.
TEST_F(TutorialRun, TheFirstSignsReadInEnglishAndTheWalkIsTheSame) {
  std::string walk = ReadAll(fs::path(ENGINE_SOURCE_DIR) / "tests/content_maps/tutorial_run.txt");
  walk = walk.substr(0, walk.find("# sign 20-43"));
  walk += "\n30 -\n1 B0\n20 -\n1 CLOSE\n";
  struct Outcome {
    std::map<std::string, std::vector<std::string>> signs;  // file: lines shown (UTF-8)
    int posX = 0;
    int posY = 0;
    int coins = 0;
    std::string area;
  };
  auto run = [&](int language) {
    Outcome outcome;
    ResetAllState();
    std::vector<platform::InputLine> lines;
    std::string error;
    EXPECT_TRUE(platform::ParseInputScript(walk, &lines, &error)) << error;
    platform::SetScriptedInput(std::move(lines));
    platform::SetInputReadHook([&](long) {
      if (shell.currentScene == kScenePlay) {
        outcome.posX = player.posX;
        outcome.posY = player.posY;
        outcome.coins = progress.coins;
        outcome.area = Utf8(areaState.displayName);
      }
      if (scriptView.file.empty()) return;
      std::vector<std::string>& shown = outcome.signs[Utf8(scriptView.file)];
      shown.clear();
      for (int j = 0; j < scriptView.lineCount; ++j) shown.push_back(Utf8(scriptView.lines[j]));
    });
    SetCommandLineLanguage(language);
    EXPECT_EQ(RunGame(), 0);
    SetCommandLineLanguage(-1);
    platform::SetInputReadHook(nullptr);
    return outcome;
  };
  const Outcome japanese = run(kJapanese);
  const Outcome english = run(kEnglish);

  const std::string first = "\\text\\[MSG] Practice_1-1_06-43.txt";
  const std::string second = "\\text\\[MSG] Practice_1-1_10-43.txt";
  ASSERT_EQ(english.signs.size(), 3u);
  EXPECT_EQ(english.signs.at(first),
            (std::vector<std::string>{"Welcome to the Tutorial Dungeon!",
                                      "Walk left and right with the arrow keys.",
                                      "Press Up in front of a sign to read it."}));
  ASSERT_EQ(english.signs.at(second).size(), 2u);
  // The key's name comes from the player's keys once signs name them; the sentence is English.
  const std::string& jump = english.signs.at(second)[0];
  EXPECT_EQ(jump.rfind("Press ", 0), 0u) << jump;
  EXPECT_EQ(english.signs.at(second)[1], "Hop up the step and head to the right.");
  EXPECT_EQ(japanese.signs.at(first)[0], Utf8("ようこそ、チュートリアルダンジョンへ！"));
  // What was shown differs; where the player went and what the game holds do not.
  EXPECT_EQ(english.posX, japanese.posX);
  EXPECT_EQ(english.posY, japanese.posY);
  EXPECT_EQ(english.coins, japanese.coins);
  EXPECT_EQ(english.area, japanese.area);
  EXPECT_EQ(english.area, Utf8("チュートリアルダンジョン"));
}

}  // namespace
