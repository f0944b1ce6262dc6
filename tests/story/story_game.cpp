// The story runs' game: the content compiled into a game folder, a save written by the game's
// own SaveGame, and the game run from start-up by a bot.
#include "tests/story/story_game.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/reset_all_state.h"
#include "game/game_main.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "player/player_state.h"
#include "savegame/high_scores.h"
#include "savegame/save_file.h"
#include "scenes/title.h"
#include "shell/settings.h"
#include "shell/shell_state.h"
#include "tools/mapc/map_text.h"
#include "tools/mapc/script_text.h"
#include "world/map_file.h"
#include "world/world_state.h"

namespace fs = std::filesystem;

namespace story_test {
namespace {

// Turns a save place's column and row into the player's pixel position.
constexpr int kCellPixels = 32;
constexpr int kCycleShotChange = 1;
// Written as the best rating only for the alternative world; the normal world gets -1.
constexpr int kAnyBestScore = 1;  // a finished normal game: the title offers the other world

std::string ReadSource(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

bool CompileStoryContent(const fs::path& root, std::string* error) {
  const fs::path content = fs::path(ENGINE_SOURCE_DIR) / "content";
  // The three folders exist before any map, script or save is written into them.
  for (const char* folder : {"map", "text", "save"}) fs::create_directories(root / folder);
  TileCatalogue tiles;
  if (!ParseTileCatalogue(ReadSource(content / "tiles.txt"), "tiles.txt", &tiles, error)) {
    return false;
  }
  for (const auto& entry : fs::directory_iterator(content / "maps")) {
    if (entry.path().extension() != ".txt") continue;
    MapData map;
    // The first failing map stops compilation; maps before it are already written.
    if (!ParseMapText(ReadSource(entry.path()), entry.path().filename().string(), &tiles, &map,
                      error)) {
      return false;
    }
    const std::string bytes = EncodeMapFile(map);
    const std::string stem = entry.path().stem().string();
    std::ofstream(root / "map" / (stem + ".map"), std::ios::binary) << bytes;
    // Only a map without the "[U]" prefix and without its own "[U]" source gets a copy. For
    // example, Slime_1-1.txt alone yields Slime_1-1.map and [U]Slime_1-1.map. A hand-made [U] map
    // is never overwritten, whichever order the directory lists it in.
    if (stem.rfind("[U]", 0) != 0 && !fs::exists(content / "maps" / ("[U]" + stem + ".txt"))) {
      std::ofstream(root / "map" / ("[U]" + stem + ".map"), std::ios::binary) << bytes;
    }
  }
  // Every script is parsed before any is written, so a failing script leaves root/text without
  // scripts.
  std::vector<ScriptFile> scripts;
  for (const auto& entry : fs::directory_iterator(content / "text")) {
    if (entry.path().extension() != ".txt") continue;
    if (!ParseScriptSource(ReadSource(entry.path()), entry.path().filename().string(),
                           entry.path().stem().string(), &scripts, error)) {
      return false;
    }
  }
  for (const ScriptFile& script : scripts) {
    std::ofstream(root / "text" / script.fileName, std::ios::binary) << script.bytes;
  }
  return true;
}

void BeginStoryRuns(const fs::path& root) {
  ResetAllState();
  platform::UseHeadlessBackend(true);
  platform::DrawOnlyWhatIsSeen(true);  // the runs read the game's state, never its frames
  platform::SetStartDirectory(root.string());
}

void EndStoryRuns() {
  platform::DrawOnlyWhatIsSeen(false);
  // Clears the bot hook and the scripted input so no later run reads them.
  platform::SetInputReadHook(nullptr);
  platform::SetScriptedInput({});
  ResetAllState();
}

bool WriteStorySave(const SavePlace& place, const Levels& levels, bool alt,
                    const std::function<void()>& prepare, std::string* error) {
  ResetAllState();
  // Start-up's reading of the start directory sets the paths that SaveGame and WriteHighScores
  // use.
  if (ReadStartDirectory() != 1) {  // the save's paths, as start-up reads it
    *error = "the start directory";
    return false;
  }
  highScores.bestRating[0] = alt ? kAnyBestScore : -1;
  if (alt && WriteHighScores() != 1) {
    *error = "the best scores";
    return false;
  }
  title.altMode = alt ? 1 : 0;
  ApplyLevels(levels);
  // Life and magic start full at the maxima that ApplyLevels set.
  progress.life = levels.lifeMax;
  progress.magic = levels.magicMax;
  // Runs after the levels, so it can change them, and before the place, so the place always wins.
  if (prepare) prepare();
  mapNames.currentMapName = place.map;
  // Column 5 gives posX 5 * 32 - 16 = 144, and row 3 gives posY 96.
  player.posX = place.column * kCellPixels - kCellPixels / 2;
  player.posY = place.row * kCellPixels;
  SaveContents saved;
  if (SaveGame(1) != 1 || ReadSaveFile(1, &saved) != SaveFileStatus::kOk) {
    *error = std::string("the save at ") + place.map;
    return false;
  }
  settings.shotChangeMethod = kCycleShotChange;
  WriteConfigFile();
  // The state is reset after the files are written, so the game starts only from what it reads
  // back.
  ResetAllState();
  return true;
}

int PlayStory(uint32_t seed, long readLimit,
              const std::function<platform::InputFrame(long read)>& bot, long* reads) {
  // Reads are counted from this point, so the bot sees 0 at the first read of this run.
  const long first = platform::InputReadCount();
  platform::SetInputReadHook([&](long read) {
    platform::InputFrame frame = bot(read - first);
    // Past the limit the close is forced whatever the bot gives; with readLimit 100, relative read
    // 101 closes.
    if (read - first > readLimit) frame.close = true;
    platform::SetScriptedInput({platform::InputLine{1, frame}});
  });
  SeedRandom(seed);
  const int exitCode = RunGame();
  // The hook captures locals by reference, so it is removed before they go out of scope.
  platform::SetInputReadHook(nullptr);
  *reads = platform::InputReadCount() - first;
  return exitCode;
}

}  // namespace story_test
