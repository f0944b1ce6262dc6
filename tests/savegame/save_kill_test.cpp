// Saves cut short by a kill: a child process saves in a loop and is killed at random moments.
// The slot must always read back as one whole save, never older than one already seen, and the
// temporary files the kills leave behind must be gone after the game's next start. The same for
// the alternative mode's slots, config.ini and the best scores.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>

#include "items/progress.h"
#include "savegame/high_scores.h"
#include "scenes/title.h"
#include "shell/input.h"
#include "shell/settings.h"
#include "savegame/save_file.h"
#include "tests/scenes/scene_fixture.h"
#include "world/map_file.h"
#include "world/world_state.h"

namespace scene_test {
namespace {

constexpr int kKills = 250;
// Every tenth child is killed only after it has finished a save, however slow the machine, so
// that new saves are seen for sure; the others at any moment.
constexpr int kKillAfterASaveEvery = 10;
constexpr long kSaveWaitUs = 30L * 1000 * 1000;
constexpr int kMaxSavesPerChild = 100000;  // a child whose parent died stops by itself

class SaveKillTest : public SceneTest {
 protected:
  int TemporaryFiles() const {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "save")) {
      count += entry.path().filename().string().find(".tmp") != std::string::npos;
    }
    return count;
  }
};

// The child: coins count up with every save, so a slot that reads back lower went backwards.
[[noreturn]] void SaveForever(int firstCoins) {
  for (int i = 0; i < kMaxSavesPerChild; ++i) {
    progress.coins = firstCoins + i;
    SaveGame(1);
  }
  _exit(0);
}

TEST_F(SaveKillTest, KilledSavesLeaveOneWholeSaveAndTheNextStartCleansUp) {
  SaveMap("Main_1-1", MapBuilder());
  mapNames.currentMapName = "Main_1-1";
  progress.coins = 0;
  ASSERT_EQ(SaveGame(1), 1);
  const unsigned seed = static_cast<unsigned>(time(nullptr)) ^ static_cast<unsigned>(getpid());
  std::printf("kill test seed %u\n", seed);
  std::mt19937 random(seed);
  // A save takes a few milliseconds (it is flushed to the disk); kills land before, inside and
  // between saves.
  std::uniform_int_distribution<int> delayUs(0, 40000);
  int seenCoins = 0;
  for (int round = 0; round < kKills; ++round) {
    const int firstCoins = (round + 1) * kMaxSavesPerChild;
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) SaveForever(firstCoins);
    if (round % kKillAfterASaveEvery == kKillAfterASaveEvery - 1) {
      SaveContents seen;
      for (long waited = 0; waited < kSaveWaitUs; waited += 1000) {
        if (ReadSaveFile(1, &seen) == SaveFileStatus::kOk && seen.coins >= firstCoins) break;
        usleep(1000);
      }
    }
    usleep(static_cast<useconds_t>(delayUs(random)));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    SaveContents contents;
    ASSERT_EQ(ReadSaveFile(1, &contents), SaveFileStatus::kOk)
        << "kill " << round << ", seed " << seed;
    ASSERT_GE(contents.coins, seenCoins) << "kill " << round << ", seed " << seed;
    ASSERT_EQ(contents.mapName, "Main_1-1");
    seenCoins = contents.coins;
  }
  EXPECT_GT(seenCoins, 0) << "no child ever finished a save";
  std::printf("temporary files left by %d kills: %d\n", kKills, TemporaryFiles());

  // The next start, as a player would make it: the game itself, for one frame.
  const std::string command = std::string(ENGINE_BINARY_DIR) + "/engine --headless --root '" +
                              dir_.string() + "' --frames 1 >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(TemporaryFiles(), 0);
  SaveContents contents;
  ASSERT_EQ(ReadSaveFile(1, &contents), SaveFileStatus::kOk);
  EXPECT_EQ(contents.coins, seenCoins);
}

// The other files the game replaces while it runs. Each writer stamps its file with a counter;
// reading it back must give one whole write (never a mixture of two, never nothing), and for the
// counters that only grow, never an older one than already seen.
struct KilledWriter {
  const char* name;
  void (*write)(int counter);
  int (*read)();  // the counter of the whole write found, or -1 for none or a mixture
  bool grows;     // the counter read back can only grow
};

void SaveAltSlot(int counter) {
  title.altMode = 1;  // slot 1 of the alternative mode is SaveData04
  progress.coins = counter;
  SaveGame(1);
}
int ReadAltSlot() {
  title.altMode = 1;
  SaveContents contents;
  return ReadSaveFile(1, &contents) == SaveFileStatus::kOk ? contents.coins : -1;
}

// Every key of one write holds the same digit: keys from two writes would disagree.
void WriteSettings(int counter) {
  const int digit = counter % 10;
  for (int i = 0; i < kActionCount; ++i) keyConfig.*kKeyConfigFields[i] = digit;
  settings.musicVolume = digit;
  WriteConfigKeys();
}
int ReadSettings() {
  keyConfig = KeyConfig{};
  settings.musicVolume = -1;
  ReadConfigFile();
  for (int i = 0; i < kActionCount; ++i) {
    if (keyConfig.*kKeyConfigFields[i] != settings.musicVolume) return -1;
  }
  return settings.musicVolume;
}

void WriteBestScores(int counter) {
  highScores.bestRating = {counter, counter};
  WriteHighScores();
}
int ReadBestScores() {
  ReadHighScores();
  const auto& best = highScores.bestRating;
  return best[0] == best[1] ? best[0] : -1;
}

constexpr int kKillsPerWriter = 80;

TEST_F(SaveKillTest, KilledWritesOfTheOtherFilesLeaveTheOldOrTheNewFile) {
  SaveMap("Main_1-1", MapBuilder());
  SaveMap("[U]Main_1-1", MapBuilder());  // a save must name a map that loads in its mode
  mapNames.currentMapName = "Main_1-1";
  const KilledWriter writers[] = {
      {"alternative mode slot", SaveAltSlot, ReadAltSlot, true},
      {"config.ini", WriteSettings, ReadSettings, false},
      {"best scores", WriteBestScores, ReadBestScores, true},
  };
  const unsigned seed = static_cast<unsigned>(time(nullptr)) ^ static_cast<unsigned>(getpid());
  std::printf("kill test seed %u\n", seed);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayUs(0, 40000);
  for (const KilledWriter& writer : writers) {
    SCOPED_TRACE(writer.name);
    writer.write(0);
    ASSERT_EQ(writer.read(), 0);
    int seen = 0;
    for (int round = 0; round < kKillsPerWriter; ++round) {
      const int first = (round + 1) * kMaxSavesPerChild;
      std::fflush(nullptr);
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        for (int i = 0; i < kMaxSavesPerChild; ++i) writer.write(first + i);
        _exit(0);
      }
      usleep(static_cast<useconds_t>(delayUs(random)));
      ASSERT_EQ(kill(child, SIGKILL), 0);
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      const int found = writer.read();
      ASSERT_GE(found, 0) << "kill " << round << ", seed " << seed;
      if (writer.grows) ASSERT_GE(found, seen) << "kill " << round << ", seed " << seed;
      seen = found;
    }
    RemoveStaleTemporaryFiles(GamePath("\\save").c_str());
    EXPECT_EQ(TemporaryFiles(), 0);
  }
  title.altMode = 0;
  SaveContents slot1;
  EXPECT_EQ(ReadSaveFile(1, &slot1), SaveFileStatus::kMissing) << "the normal slots untouched";
}

}  // namespace
}  // namespace scene_test
