// The golden runs: whole stretches of the game recorded as replays in tests/replays/ (the tutorial
// to the surface, the slime dungeon's boss beaten, the seal's gallery to the score screen), each
// verified by the game executable's --verify against the content compiled from content/. When a
// change of the game's behaviour is intended, scripts/rerecord_replays.sh records them again (the
// bots play the runs again and the executable records what they pressed); say why in the commit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "items/progress.h"
#include "platform/runner.h"
#include "player/player_state.h"
#include "savegame/new_game.h"
#include "scenes/ending.h"
#include "shell/input.h"
#include "shell/shell_state.h"
#include "tests/story/boss_bot.h"
#include "tests/story/fight_rows.h"
#include "tests/story/story_fixture.h"
#include "tests/story/story_levels.h"
#include "tests/story/typical_levels.h"

namespace story_test {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

fs::path ReplayFolder() { return fs::path(ENGINE_SOURCE_DIR) / "tests" / "replays"; }

struct GoldenRun {
  const char* name;
  uint32_t seed;
  const char* outcome;  // in --verify's JSON
};

const GoldenRun kGoldenRuns[] = {
    {"tutorial", 1, "\"ok\": true"},
    {"slime_boss", 1, "\"bosses\": [1, "},
    {"seal_ending", 5, "\"ending\": true"},
};

class GoldenRuns : public StoryRun {
 protected:
  // Runs the game executable on the story's game folder; stdout into *out.
  int Engine(const std::string& args, std::string* out) {
    const std::string command = std::string(ENGINE_BINARY_DIR) + "/engine --root " +
                                root_.string() + " " + args + " > " + (root_ / "out").string() +
                                " 2> " + (root_ / "err").string();
    const int status = std::system(command.c_str());
    *out = ReadAll(root_ / "out") + ReadAll(root_ / "err");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Only the saves a run begins from are in the game folder.
  void SavesFrom(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(root_ / "save")) fs::remove(entry.path());
    if (!fs::is_directory(folder)) return;
    for (const auto& entry : fs::directory_iterator(folder)) {
      fs::copy_file(entry.path(), root_ / "save" / entry.path().filename());
    }
  }

  // The bot's run played here, its input recorded as a script.
  void PlayRecorded(const GoldenRun& run, const fs::path& script) {
    const std::string name = run.name;
    if (name == "tutorial") {
      fs::copy_file(fs::path(ENGINE_SOURCE_DIR) / "tests/content_maps/tutorial_run.txt", script);
      return;
    }
    ASSERT_TRUE(platform::RecordInputTo(script.string(), ""));
    if (name == "slime_boss") {
      const BossRoom& room = BossRooms()[0];
      BossBot bot(0, room.way, room.climbs, PlayStyle::kPerson, run.seed, false);
      Play(run.seed, kFairFightFrames + kAroundTheFight, [&](long) { return bot.Next(); });
    } else {
      PlaySealEnding(run.seed);
    }
  }

  // The ending run's way: continue, to the door and Up, the pictures turned, the score left.
  void PlaySealEnding(uint32_t seed) {
    long tick = 0;
    bool sawScore = false;
    Play(seed, 6000, [&](long) {
      ++tick;
      platform::InputFrame frame;
      const int scene = shell.currentScene;
      if (scene == kSceneEnding && EndingPhase() == kScorePhase) sawScore = true;
      if (sawScore && scene == kSceneTitle) {
        frame.close = true;
      } else if (scene == kScenePlay) {
        const int centre = player.posX + 32;
        const int door = 72 * 32 + 16;
        if (std::abs(centre - door) > 4) {
          frame.padBits = centre < door ? kPadRight : kPadLeft;
        } else {
          frame.padBits = tick % 2 == 0 ? kPadUp : 0;
        }
      } else if (scene != kSceneSealEnding) {
        frame.padBits = tick % 30 == 0 ? kPadButton0 : 0;
      }
      return frame;
    });
  }

  void WriteStartSave(const GoldenRun& run) {
    const std::string name = run.name;
    if (name == "slime_boss") {
      WriteSave(BossRooms()[0].save, TypicalLevels(0, false, fs::path(ENGINE_SOURCE_DIR) / "content"));
    } else if (name == "seal_ending") {
      Levels atTheEnd = kAtTheSeal;
      for (const int boss : {10, 11, 12, 13}) atTheEnd.bossDefeated[boss] = 1;
      WriteSave({"Seal_1-1", 69, 9}, atTheEnd, [] {
        for (int n = 0; n < 600; ++n) progress.boxOpened[2 + n / 16][n % 16] = 1;
      });
    }
  }

  void Rerecord(const GoldenRun& run) {
    const fs::path saves = ReplayFolder() / (std::string(run.name) + ".saves");
    fs::remove_all(saves);
    SavesFrom({});
    WriteStartSave(run);
    fs::create_directories(saves);
    for (const auto& entry : fs::directory_iterator(root_ / "save")) {
      if (entry.path().extension() == ".sav") fs::copy_file(entry.path(), saves / entry.path().filename());
    }
    if (fs::is_empty(saves)) fs::remove(saves);
    const fs::path script = root_ / "played.txt";
    fs::remove(script);
    PlayRecorded(run, script);
    const fs::path config = root_ / "save" / "config.ini";
    const std::string settings = fs::exists(config) ? ReadAll(config) : "";
    SavesFrom(saves);  // as the run began, the settings kept
    if (!settings.empty()) std::ofstream(config, std::ios::binary) << settings;
    std::string out;
    ASSERT_EQ(Engine("--headless --seed " + std::to_string(run.seed) + " --input " + script.string() +
                         " --record " + (ReplayFolder() / (std::string(run.name) + ".replay")).string(),
                     &out),
              0)
        << out;
  }
};

TEST_F(GoldenRuns, EachRecordedRunStillVerifies) {
  const bool rerecord = std::getenv("REPLAY_RERECORD") != nullptr;
  for (const GoldenRun& run : kGoldenRuns) {
    SCOPED_TRACE(run.name);
    if (rerecord) Rerecord(run);
    SavesFrom(ReplayFolder() / (std::string(run.name) + ".saves"));
    std::string out;
    EXPECT_EQ(Engine("--verify " + (ReplayFolder() / (std::string(run.name) + ".replay")).string(), &out), 0)
        << out;
    EXPECT_NE(out.find(run.outcome), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace story_test
