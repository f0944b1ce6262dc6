// Fair fights: every boss (0-13) in the normal and the alternative world, fought from a save at
// its door with a typical player's levels (tests/story/typical_levels.h) by the person-like
// player and by the bot, ten seeds each, headless and drawing nothing. Per boss, world and
// player: fight_<boss>_<world>_<player>_won (seeds won of ten, within three minutes of play),
// _median_s (median seconds of play of the won fights) and _life_left (their median life left);
// the levels assumed and the seeds won are comment lines. Arguments: the bosses to play (all by
// default).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "tests/story/boss_bot.cpp"        // NOLINT(bugprone-suspicious-include)
#include "tests/story/fight_rows.cpp"      // NOLINT(bugprone-suspicious-include)
#include "tests/story/story_game.cpp"      // NOLINT(bugprone-suspicious-include)
#include "tests/story/typical_levels.cpp"  // NOLINT(bugprone-suspicious-include)
#include "tools/mapc/map_text.cpp"         // NOLINT(bugprone-suspicious-include)
#include "tools/mapc/script_text.cpp"      // NOLINT(bugprone-suspicious-include)

namespace fs = std::filesystem;
using namespace story_test;

namespace {

constexpr int kSeeds = 10;
constexpr double kFramesPerSecond = 60.0;

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

void PrintLine(const std::string& name, double value) {
  std::printf("%s %g\n", name.c_str(), value);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  // Optional: the bosses to play ("0 3 12"); every boss by default.
  std::vector<int> bosses;
  for (int i = 1; i < argc; ++i) bosses.push_back(std::atoi(argv[i]));
  if (bosses.empty()) {
    for (int boss = 0; boss < kFightBosses; ++boss) bosses.push_back(boss);
  }
  std::string pattern = (fs::temp_directory_path() / "fights_XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  const fs::path root = pattern;
  std::string error;
  if (!CompileStoryContent(root, &error)) {
    std::fprintf(stderr, "fights: %s\n", error.c_str());
    return 1;
  }
  const fs::path content = fs::path(ENGINE_SOURCE_DIR) / "content";
  // While tuning one fight: FIGHTS_WORLD=normal|alt, FIGHTS_WHO=person|bot, FIGHTS_SEEDS=N.
  const char* onlyWorld = std::getenv("FIGHTS_WORLD");
  const char* onlyWho = std::getenv("FIGHTS_WHO");
  const char* seedsSetting = std::getenv("FIGHTS_SEEDS");
  const uint32_t seeds = seedsSetting != nullptr ? std::max(1, std::atoi(seedsSetting)) : kSeeds;
  BeginStoryRuns(root);
  for (const int boss : bosses) {
    if (boss < 0 || boss >= kFightBosses) continue;
    for (const bool alt : {false, true}) {
      const std::string world = alt ? "alt" : "normal";
      if (onlyWorld != nullptr && world != onlyWorld) continue;
      const Levels levels = TypicalLevels(boss, alt, content);
      std::printf("# fight_%d_%s %s: %s\n", boss, world.c_str(), BossRooms()[boss].name,
                  DescribeLevels(levels).c_str());
      for (const PlayStyle style : {PlayStyle::kPerson, PlayStyle::kBot}) {
        const std::string who = style == PlayStyle::kPerson ? "person" : "bot";
        if (onlyWho != nullptr && who != onlyWho) continue;
        int won = 0;
        std::string seedsWon, seedsLost;  // lost: fell or too slow, at the boss's life left
        std::vector<double> seconds, lifeLeft;
        for (uint32_t seed = 1; seed <= seeds; ++seed) {
          const FightOutcome outcome = PlayFight(BossRooms()[boss], levels, alt, style, seed,
                                                 kFairFightFrames + kAroundTheFight);
          if (!outcome.error.empty()) {
            std::fprintf(stderr, "fights: %s\n", outcome.error.c_str());
            return 1;
          }
          if (!outcome.Won()) {
            seedsLost += " " + std::to_string(seed) +
                         (outcome.result.gameOver ? ":fell@" : ":slow@") +
                         std::to_string(outcome.bossLife);
            continue;
          }
          ++won;
          seedsWon += " " + std::to_string(seed);
          seconds.push_back(outcome.result.fightReads / kFramesPerSecond);
          lifeLeft.push_back(outcome.result.lifeLeft);
        }
        const std::string name = "fight_" + std::to_string(boss) + "_" + world + "_" + who;
        std::printf("# %s seeds won:%s; lost:%s\n", name.c_str(), seedsWon.c_str(),
                    seedsLost.c_str());
        PrintLine(name + "_won", won);
        PrintLine(name + "_median_s", Median(seconds));
        PrintLine(name + "_life_left", Median(lifeLeft));
      }
    }
  }
  EndStoryRuns();
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return 0;
}
