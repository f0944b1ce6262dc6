// The story runs' fixture: the pack's maps and scripts compiled into a temporary game folder,
// a save written by the game's own SaveGame, and the game run from start-up by a bot.
#include "tests/story/story_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/reset_all_state.h"
#include "game/game_main.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "player/player_state.h"
#include "savegame/save_file.h"
#include "shell/settings.h"
#include "shell/shell_state.h"
#include "tests/support/compile_content.h"
#include "world/world_state.h"

namespace fs = std::filesystem;

namespace story_test {
namespace {

constexpr int kTilePixels = 32;
constexpr int kCycleShotChange = 1;

}  // namespace

void StoryRun::SetUp() {
  std::string pattern = (fs::temp_directory_path() / "story_run_XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  root_ = pattern;
  testsupport::CompileMapsAndScripts(root_);
  ResetAllState();
  platform::UseHeadlessBackend(true);
  platform::DrawOnlyWhatIsSeen(true);  // the rows read the game's state, never its frames
  platform::SetStartDirectory(root_.string());
}

void StoryRun::TearDown() {
  platform::DrawOnlyWhatIsSeen(false);
  platform::SetInputReadHook(nullptr);
  platform::SetScriptedInput({});
  ResetAllState();
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

void StoryRun::WriteSave(const SavePlace& place, const Levels& levels,
                         const std::function<void()>& prepare) {
  ResetAllState();
  ASSERT_EQ(ReadStartDirectory(), 1);  // the save's paths, as start-up reads it
  progress.lifeMax = progress.life = levels.lifeMax;
  progress.magicMax = levels.magicMax;
  progress.magic = levels.magicMax;
  progress.magicRecoveryLevel = levels.magicRecoveryLevel;
  progress.defenseLevel = levels.defenseLevel;
  progress.shotLevel = levels.shotLevel;
  progress.magicSwordLevel = levels.magicSwordLevel;
  progress.items = levels.items;
  progress.keys = levels.keys;
  progress.coins = levels.coins;
  progress.bossDefeated = levels.bossDefeated;
  std::copy(levels.areaVisited.begin(), levels.areaVisited.end(), progress.areaVisited.begin());
  if (prepare) prepare();
  mapNames.currentMapName = place.map;
  player.posX = place.column * kTilePixels - kTilePixels / 2;
  player.posY = place.row * kTilePixels;
  ASSERT_EQ(SaveGame(1), 1) << "the save at " << place.map;
  SaveContents saved;
  ASSERT_EQ(ReadSaveFile(1, &saved), SaveFileStatus::kOk) << "the save at " << place.map;
  settings.shotChangeMethod = kCycleShotChange;
  WriteConfigFile();
  ResetAllState();
}

long StoryRun::Play(uint32_t seed, long readLimit,
                    const std::function<platform::InputFrame(long read)>& bot) {
  const long first = platform::InputReadCount();
  platform::SetInputReadHook([&](long read) {
    platform::InputFrame frame = bot(read - first);
    if (read - first > readLimit) frame.close = true;
    platform::SetScriptedInput({platform::InputLine{1, frame}});
  });
  SeedRandom(seed);
  const long readsBefore = platform::InputReadCount();
  EXPECT_EQ(RunGame(), 0);
  platform::SetInputReadHook(nullptr);
  return platform::InputReadCount() - readsBefore;
}

}  // namespace story_test
