// The save slot files: the layout byte for byte, the sum, the round trip, the paths of the two
// modes, failed saves that keep the previous one, and malformed files that change nothing.
#include <signal.h>
#include <sys/resource.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "items/hud.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "player/player_state.h"
#include "savegame/new_game.h"
#include "savegame/save_file.h"
#include "scenes/title.h"
#include "tests/scenes/scene_fixture.h"
#include "world/map_file.h"
#include "world/world_state.h"

namespace scene_test {
namespace {

// Reads a little-endian 32-bit int. The unsigned char cast stops bytes of 0x80 and above from
// being sign-extended. There is no bounds check, so at + 4 must not exceed bytes.size().
int IntAt(const std::string& bytes, size_t at) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return static_cast<int>(bits);
}

// The inverse of IntAt. It overwrites four bytes in place and does not grow the string.
void PutInt(std::string* bytes, size_t at, int value) {
  const uint32_t bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) (*bytes)[at + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

// Builds the 64 bits little-endian, then copies them into a double, so the value is reinterpreted
// rather than converted.
double DoubleAt(const std::string& bytes, size_t at) {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  double value = 0.0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Doubles are compared by their bits, so NaN, -0.0 and the last mantissa bit have to match
// exactly.
uint64_t BitsOf(double value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// A game well away from a new game's values in every saved field.
void PlayedGame() {
  for (int i = 0; i < kAreaFlagCount; ++i) progress.areaVisited[i] = i < 5 ? 1 : 0;
  progress.areaVisited[31] = 7;
  for (int s = 0; s < kStageCount; ++s) {
    for (int b = 0; b < kBoxesPerStage; ++b) progress.boxOpened[s][b] = (s * 7 + b) % 3 == 0;
    for (int g = 0; g < kGatesPerStage; ++g) progress.gateOpened[s][g] = (s + g) % 2;
  }
  progress.shopSoldOut[3] = 1;
  progress.shopSoldOut[31] = 1;
  progress.bossDefeated[0] = 1;
  progress.bossDefeated[15] = 1;
  progress.lifeMax = 216;
  progress.life = 97;
  progress.magicMax = 152;
  progress.magic = 77.5;
  progress.magicRecoveryLevel = 3;
  progress.defenseLevel = 4;
  progress.shotLevel = {5, 2, 0, 3, 1};
  progress.magicSwordLevel = 6;
  progress.coins = 4321;
  progress.pendingCoins = 40;
  progress.keys = 17;
  progress.items.fill(0);
  progress.items[LifePotion] = 1;
  progress.items[GoldCard] = 1;
  progress.items[EarthDiamond] = 1;
  mapNames.currentMapName = "Main_3-2";
  player.posX = 1234;
  player.posY = 567;
  player.exactX = 1234.75;
  player.exactY = 567.25;
  saveState.playTimeMs = 3600000;
}

// Compares field by field so a failure names the field, and compares magic bitwise through BitsOf.
void ExpectSameContents(const SaveContents& a, const SaveContents& b, const std::string& where) {
  EXPECT_EQ(a.areaVisited, b.areaVisited) << where;
  EXPECT_EQ(a.boxOpened, b.boxOpened) << where;
  EXPECT_EQ(a.gateOpened, b.gateOpened) << where;
  EXPECT_EQ(a.shopSoldOut, b.shopSoldOut) << where;
  EXPECT_EQ(a.bossDefeated, b.bossDefeated) << where;
  EXPECT_EQ(a.lifeMax, b.lifeMax) << where;
  EXPECT_EQ(a.magicMax, b.magicMax) << where;
  EXPECT_EQ(a.magicRecoveryLevel, b.magicRecoveryLevel) << where;
  EXPECT_EQ(a.defenseLevel, b.defenseLevel) << where;
  EXPECT_EQ(a.shotLevel, b.shotLevel) << where;
  EXPECT_EQ(a.magicSwordLevel, b.magicSwordLevel) << where;
  EXPECT_EQ(a.coins, b.coins) << where;
  EXPECT_EQ(a.keys, b.keys) << where;
  EXPECT_EQ(a.items, b.items) << where;
  EXPECT_EQ(a.mapName, b.mapName) << where;
  EXPECT_EQ(a.posX, b.posX) << where;
  EXPECT_EQ(a.posY, b.posY) << where;
  EXPECT_EQ(a.life, b.life) << where;
  EXPECT_EQ(BitsOf(a.magic), BitsOf(b.magic)) << where;
  EXPECT_EQ(a.playTimeMs, b.playTimeMs) << where;
}

// The maps the saves below name: a save whose map cannot be loaded is refused.
class SaveFileTest : public SceneTest {
 protected:
  // Creates an empty map file for each name a save may hold, because a load that cannot open its
  // map is refused.
  void SetUp() override {
    SceneTest::SetUp();
    for (const char* name : {"Main_3-2", "Main_12345", "Main_9-9", "Live_1-1", "[U]Main_3-2"}) {
      SaveMap(name, MapBuilder());
    }
    mapNames.currentMapName = "Main_3-2";
  }
  // The name is built as "SaveData0" plus the number, so only numbers 0 to 9 give the real file
  // names.
  std::string SlotFile(int number) const {
    return ReadFile("save/SaveData0" + std::to_string(number) + ".sav");
  }
  void WriteSlotFile(int number, const std::string& bytes) {
    WriteFile("save/SaveData0" + std::to_string(number) + ".sav", bytes);
  }
};

// After saving, the test waits five seconds and starts a new game before loading. This shows the
// load restores each field rather than leaving values behind, and that the play-time base is reset
// to the tick count at load. The life trail is set from the loaded life (97), and the exact
// position restarts on the whole saved pixel.
TEST_F(SaveFileTest, SaveThenLoadRestoresEverySavedFieldBitForBit) {
  PlayedGame();
  progress.magic = 77.123456789012345;  // a double with every mantissa bit in use
  ASSERT_EQ(SaveGame(1), 1);
  const SaveContents saved = CollectSaveContents();
  WaitMilliseconds(5000);
  // As the title does: a fresh game, then the slot.
  NewGame();
  player.exactX = 1.5;
  ASSERT_EQ(LoadGame(1), 1);
  ExpectSameContents(CollectSaveContents(), saved, "after load");
  EXPECT_EQ(progress.pendingCoins, 0);  // not part of the file
  EXPECT_EQ(hud.lifeTrail, 97);
  EXPECT_EQ(player.exactX, 1234.0);  // the exact position restarts on the saved pixel
  EXPECT_EQ(player.exactY, 567.0);
  EXPECT_EQ(saveState.playTimeBase, GetTickCount());
}

// The layout of the file, field by field, with a 10-byte map name.
TEST_F(SaveFileTest, WritesTheLayoutLittleEndianWithTheNameAndItsZero) {
  PlayedGame();
  mapNames.currentMapName = "Main_12345";
  ASSERT_EQ(SaveGame(3), 1);
  const std::string file = SlotFile(3);
  // 16483 is 16444 for the fixed tables and the name length, plus the 10-byte name and its zero,
  // plus 28 for x, y, life, the 8-byte magic, the play time and the sum. In general the size is
  // 16473 + name length.
  ASSERT_EQ(file.size(), 16483u);
  EXPECT_EQ(IntAt(file, 31 * 4), 7);                          // areaVisited[31]
  EXPECT_EQ(IntAt(file, 128 + (1 * 16 + 5) * 4), 1);          // boxOpened[1][5]: (7 + 5) % 3 == 0
  EXPECT_EQ(IntAt(file, 12928 + (199 * 4 + 2) * 4), 1);       // gateOpened[199][2]
  EXPECT_EQ(IntAt(file, 16128 + 31 * 4), 1);                  // shopSoldOut[31]
  EXPECT_EQ(IntAt(file, 16256 + 15 * 4), 1);                  // bossDefeated[15]
  EXPECT_EQ(IntAt(file, 16320), 216);
  EXPECT_EQ(IntAt(file, 16324), 152);
  EXPECT_EQ(IntAt(file, 16328), 3);
  EXPECT_EQ(IntAt(file, 16332), 4);
  EXPECT_EQ(IntAt(file, 16336 + 3 * 4), 3);                   // shotLevel[3]
  EXPECT_EQ(IntAt(file, 16356), 6);
  EXPECT_EQ(IntAt(file, 16360), 4321);
  EXPECT_EQ(IntAt(file, 16364), 17);
  EXPECT_EQ(IntAt(file, 16368 + 17 * 4), 1);                  // items[EarthDiamond]
  EXPECT_EQ(IntAt(file, 16440), 10);
  EXPECT_EQ(file.substr(16444, 11), std::string("Main_12345\0", 11));
  EXPECT_EQ(IntAt(file, 16455), 1234);
  EXPECT_EQ(IntAt(file, 16459), 567);
  EXPECT_EQ(IntAt(file, 16463), 97);
  EXPECT_EQ(DoubleAt(file, 16467), 77.5);
  EXPECT_EQ(IntAt(file, 16475), saveState.playTimeMs);
  // The sum: areaVisited values, the ones of the flag tables and items, the levels, n, the
  // position, life and magic truncated; not the play time.
  int boxes = 0;
  // The box pattern is counted here rather than written out, because (s * 7 + b) % 3 does not give
  // a round total over 200 stages of 16 boxes.
  for (const auto& row : progress.boxOpened) {
    for (const int flag : row) boxes += flag;
  }
  const int areas = 5 + 7;
  const int gates = 400;
  const int others = 2 + 2 + 3;  // shops, bosses, items
  const int values = 216 + 152 + 3 + 4 + (5 + 2 + 0 + 3 + 1) + 6 + 4321 + 17;
  // Magic enters the sum truncated (77.5 counts as 77), and the name length 10 is added as well.
  // The play time at 16475 is not part of the sum.
  const int sum = areas + boxes + gates + others + values + 10 + 1234 + 567 + 97 + 77;
  EXPECT_EQ(IntAt(file, 16479), sum);
}

// In alt mode slot 2 maps to file 5, that is slot + 3. With alt mode off the same slot reads
// SaveData02.sav, which does not exist, so the load fails.
TEST_F(SaveFileTest, AltModeUsesFilesFourToSix) {
  title.altMode = 1;
  ASSERT_EQ(SaveGame(2), 1);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "save" / "SaveData05.sav"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "save" / "SaveData02.sav"));
  EXPECT_EQ(LoadGame(2), 1);
  title.altMode = 0;
  EXPECT_EQ(LoadGame(2), 0);
}

// Out-of-range slots fail before any file work, so not even the save folder is created.
TEST_F(SaveFileTest, OnlySlotsOneToThreeAreSaved) {
  for (const int slot : {-1, 0, 4, 99}) {
    EXPECT_EQ(SaveGame(slot), 0) << slot;
    EXPECT_EQ(LoadGame(slot), 0) << slot;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "save"));
}

TEST_F(SaveFileTest, PlayTimeGrowsBetweenSaves) {
  ASSERT_EQ(SaveGame(1), 1);
  // 16444 + 8 for "Main_3-2" + 1 for its zero + 20 for x, y, life and magic gives the play time's
  // offset. The 16 ms allowance covers timer granularity.
  const int first = IntAt(SlotFile(1), 16444 + 8 + 1 + 20);  // after "Main_3-2"
  WaitMilliseconds(1000);
  ASSERT_EQ(SaveGame(1), 1);
  const int second = IntAt(SlotFile(1), 16444 + 8 + 1 + 20);
  EXPECT_NEAR(second - first, 1000, 16);
}

// One changed byte in each field: the sum sees it, the load fails and leaves a new game.
// The play time is not summed: changing it still loads.
TEST_F(SaveFileTest, AChangedByteInAnySummedFieldFailsIntoANewGame) {
  // The low bit of one byte is flipped in each field. Before each bad load, slot 1 is loaded
  // again, so the new-game values that a failed load leaves behind (lifeMax 128, keys 5, empty map
  // name, cleared boxes) are visible every time.
  PlayedGame();
  ASSERT_EQ(SaveGame(1), 1);
  const std::string good = SlotFile(1);
  const size_t tail = 16444 + 8 + 1;  // "Main_3-2" and its zero
  const struct {
    const char* field;
    size_t offset;
  } cases[] = {
      {"areaVisited[0]", 0},           {"areaVisited[31]", 124},
      {"boxOpened[0][0]", 128},        {"boxOpened[199][15]", 12924},
      {"gateOpened[0][0]", 12928},     {"gateOpened[199][3]", 16124},
      {"shopSoldOut[0]", 16128},       {"bossDefeated[15]", 16316},
      {"lifeMax", 16320},              {"magicMax", 16324},
      {"magicRecoveryLevel", 16328},   {"defenseLevel", 16332},
      {"shotLevel[0]", 16336},         {"shotLevel[4]", 16352},
      {"magicSwordLevel", 16356},      {"coins", 16360},
      {"keys", 16364},                 {"items[0]", 16368},
      {"items[17]", 16436},            {"x", tail},
      {"y", tail + 4},                 {"life", tail + 8},
      {"magic (integer part)", tail + 12 + 6},  // 77.5 becomes 73.5
      {"sum", tail + 24},              {"sum, high byte", tail + 27},
  };
  for (const auto& c : cases) {
    std::string bad = good;
    bad[c.offset] = static_cast<char>(bad[c.offset] ^ 0x01);
    WriteSlotFile(2, bad);
    ASSERT_EQ(LoadGame(1), 1);  // the played game is live again
    EXPECT_EQ(LoadGame(2), 0) << c.field;
    EXPECT_EQ(progress.lifeMax, 128) << c.field;
    EXPECT_EQ(progress.keys, 5) << c.field;
    EXPECT_EQ(mapNames.currentMapName, "") << c.field;
    EXPECT_EQ(progress.boxOpened[0][0], 0) << c.field;
  }
  // Flipping bit 0x40 of the play time's lowest byte still loads, because the time is not summed.
  // The loaded time is the changed value.
  std::string timeChanged = good;
  timeChanged[tail + 20] = static_cast<char>(timeChanged[tail + 20] ^ 0x40);
  WriteSlotFile(2, timeChanged);
  ASSERT_EQ(LoadGame(2), 1);
  EXPECT_EQ(saveState.playTimeMs, IntAt(timeChanged, tail + 20));
}

// Files that are not save files at all: refused before anything is used, nothing changes.
TEST_F(SaveFileTest, MalformedFilesChangeNothing) {
  PlayedGame();
  ASSERT_EQ(SaveGame(1), 1);
  const std::string good = SlotFile(1);
  // Writes only the name-length field and leaves the name bytes and everything after them as
  // saved, so the length no longer fits the file.
  auto withLength = [&good](int length) {
    std::string bytes = good;
    PutInt(&bytes, 16440, length);
    return bytes;
  };
  // Goes through EncodeSaveFile so the size and sum stay right, which leaves the name as the only
  // thing at fault.
  auto encoded = [](const std::string& name) {
    SaveContents contents = CollectSaveContents();
    contents.mapName = name;
    return EncodeSaveFile(contents);
  };
  // Replaces the zero that should follow the 8-character name.
  std::string zeroMissing = good;
  zeroMissing[16444 + 8] = 'x';
  const struct {
    const char* name;
    std::string bytes;
    SaveFileStatus status;
  } cases[] = {
      {"negative name length", withLength(-1), SaveFileStatus::kBadNameLength},
      {"most negative name length", withLength(std::numeric_limits<int>::min()), SaveFileStatus::kBadNameLength},
      {"name length 129", withLength(129), SaveFileStatus::kBadNameLength},
      {"name length 256", withLength(256), SaveFileStatus::kBadNameLength},
      {"huge name length", withLength(0x7FFFFFFF), SaveFileStatus::kBadNameLength},
      {"name past the end", withLength(100), SaveFileStatus::kTruncated},
      {"longest name past the end", withLength(128).substr(0, 16444 + 100),
       SaveFileStatus::kTruncated},
      {"empty file", "", SaveFileStatus::kTruncated},
      {"cut in the flag tables", good.substr(0, 5000), SaveFileStatus::kTruncated},
      {"cut before the name length", good.substr(0, 16442), SaveFileStatus::kTruncated},
      {"cut inside the name", good.substr(0, 16448), SaveFileStatus::kTruncated},
      {"cut inside magic", good.substr(0, good.size() - 12), SaveFileStatus::kTruncated},
      {"cut inside the sum", good.substr(0, good.size() - 1), SaveFileStatus::kTruncated},
      {"no zero after the name", zeroMissing, SaveFileStatus::kBadMapName},
      {"parent folder", encoded("..\\..\\save\\x"), SaveFileStatus::kBadMapName},
      {"slash", encoded("a/b"), SaveFileStatus::kBadMapName},
      {"drive", encoded("C:x"), SaveFileStatus::kBadMapName},
      {"control byte", encoded("Main\n1-1"), SaveFileStatus::kBadMapName},
      {"zero inside", encoded(std::string("Main\0_1-1", 9)), SaveFileStatus::kBadMapName},
      {"name longer than the map loader takes", encoded(std::string(129, 'a')),
       SaveFileStatus::kBadNameLength},
      {"a byte after the sum", good + '\0', SaveFileStatus::kBadSize},
      {"a save's worth of bytes after the sum", good + good, SaveFileStatus::kBadSize},
      {"zeros, the size of a save", std::string(16473, '\0'), SaveFileStatus::kZeroFilled},
      {"zeros, the size of the largest save", std::string(SaveFileSize(kMaxSavedMapName), '\0'),
       SaveFileStatus::kZeroFilled},
      {"zeros, longer than any save", std::string(40000, '\0'), SaveFileStatus::kZeroFilled},
      {"a map that is not there", encoded("Main_8-8"), SaveFileStatus::kMapUnloadable},
      {"a map file that is damaged", encoded("Broken_1-1"), SaveFileStatus::kMapUnloadable},
      {"the empty map name", encoded(""), SaveFileStatus::kMapUnloadable},
  };
  // The first 100 bytes of a valid map, so the file exists but cannot be loaded.
  WriteFile("map/Broken_1-1.map", MapBuilder().Bytes().substr(0, 100));
  // The live game: the saved state with changes, so a load of anything would show.
  progress.lifeMax = 999;
  progress.pendingCoins = 12;
  mapNames.currentMapName = "Live_1-1";
  const SaveContents before = CollectSaveContents();
  // Each case checks the reader's status and also checks that LoadGame fails and leaves every
  // field and pendingCoins unchanged.
  for (const auto& c : cases) {
    WriteSlotFile(2, c.bytes);
    SaveContents out;
    EXPECT_EQ(ReadSaveFile(2, &out), c.status) << c.name;
    EXPECT_EQ(LoadGame(2), 0) << c.name;
    ExpectSameContents(CollectSaveContents(), before, c.name);
    EXPECT_EQ(progress.pendingCoins, 12) << c.name;
  }
}

// A name the reader would refuse is never written over a good save.
TEST_F(SaveFileTest, RefusesToSaveWhatCouldNotBeLoadedBack) {
  PlayedGame();
  ASSERT_EQ(SaveGame(1), 1);
  const std::string good = SlotFile(1);
  for (const std::string& name : {std::string("..\\x"), std::string(129, 'a')}) {
    mapNames.currentMapName = name;
    EXPECT_EQ(SaveGame(1), 0);
  }
  mapNames.currentMapName = "Main_3-2";
  progress.magic = std::nan("");
  EXPECT_EQ(SaveGame(1), 0);
  EXPECT_EQ(SlotFile(1), good);
}

// A damaged magic value (no integer to sum) counts as damage, not as a crash.
TEST_F(SaveFileTest, MagicWithoutAnIntegerFailsTheSum) {
  SaveContents contents = CollectSaveContents();
  for (const double magic : {std::nan(""), HUGE_VAL, 1e300, -3e9}) {
    contents.magic = magic;
    std::string bytes = EncodeSaveFile(contents);
    SaveContents out;
    EXPECT_EQ(DecodeSaveFile(bytes, &out), SaveFileStatus::kBadSum) << magic;
  }
}

// The load before any save fails because the folder does not exist. The first save then creates
// both the folder and the file.
TEST_F(SaveFileTest, MissingSaveFolderIsCreatedOnTheFirstSave) {
  ASSERT_FALSE(std::filesystem::exists(dir_ / "save"));
  EXPECT_EQ(LoadGame(1), 0);
  ASSERT_EQ(SaveGame(1), 1);
  EXPECT_TRUE(std::filesystem::is_regular_file(dir_ / "save" / "SaveData01.sav"));
}

// A save folder that cannot hold files (here a plain file in its place) reports failure.
TEST_F(SaveFileTest, AnUnwritableSaveFolderReportsFailure) {
  // A plain file named "save" takes the folder's place. The save fails and the file's contents are
  // left as they were.
  WriteFile("save", "not a folder");
  EXPECT_EQ(SaveGame(1), 0);
  EXPECT_EQ(ReadFile("save"), "not a folder");
}

// A write that stops half-way (the file-size limit plays a full disk) leaves the previous save
// whole and loadable, with no temporary file left behind.
TEST_F(SaveFileTest, ASaveThatFailsHalfWayKeepsThePreviousSave) {
  PlayedGame();
  ASSERT_EQ(SaveGame(1), 1);
  const std::string good = SlotFile(1);
  progress.lifeMax = 300;
  mapNames.currentMapName = "Main_9-9";
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 8000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const int result = SaveGame(1);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(SlotFile(1), good);
  // Only the slot file may remain in the folder, which shows no temporary file was left behind.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_ / "save")) {
    ++files;
    EXPECT_EQ(entry.path().filename(), "SaveData01.sav");
  }
  EXPECT_EQ(files, 1);
  ASSERT_EQ(LoadGame(1), 1);
  EXPECT_EQ(progress.lifeMax, 216);
  EXPECT_EQ(mapNames.currentMapName, "Main_3-2");
}

}  // namespace
}  // namespace scene_test
