// An installed game: the pack found beside the program, and the player's files moved to the
// user's data folder while every pack file stays where it is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/runner.h"
#include "tests/platform/test_files.h"

namespace {

class PlayerDataFolderTest : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::SetPlayerDataFolder("");
    platform::SetStartDirectory("");
  }
  static std::string Start() {
    char buffer[260];
    const int length = GetCurrentDirectoryA(sizeof(buffer), buffer);
    return std::string(buffer, length > 0 ? length : 0);
  }
};

TEST_F(PlayerDataFolderTest, OnlyTheSaveFolderMovesToThePlayersDataFolder) {
  platform::SetStartDirectory("/usr/share/game");
  platform::SetPlayerDataFolder("/home/p/.local/share/game/");  // a trailing '/' is dropped
  struct Case {
    std::string relative;
    std::string native;
  };
  const std::vector<Case> cases = {
      {"\\save\\SaveData01.sav", "/home/p/.local/share/game/save/SaveData01.sav"},
      {"\\save\\config.ini", "/home/p/.local/share/game/save/config.ini"},
      {"\\save", "/home/p/.local/share/game/save"},
      {"/save/x.tmp", "/home/p/.local/share/game/save/x.tmp"},
      {"\\saved\\a", "/usr/share/game/saved/a"},  // only the folder itself, not a name beginning so
      {"\\data\\save.png", "/usr/share/game/data/save.png"},
      {"\\map\\Home_1-1.map", "/usr/share/game/map/Home_1-1.map"},
      {"", "/usr/share/game"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::NativePath(Start() + c.relative), c.native) << c.relative;
  }
  // A path outside the start directory is never redirected.
  EXPECT_EQ(platform::NativePath("/tmp\\save\\x"), "/tmp/save/x");
  // Without a data folder of its own the game keeps today's layout.
  platform::SetPlayerDataFolder("");
  EXPECT_EQ(platform::NativePath(Start() + "\\save\\SaveData01.sav"), "/usr/share/game/save/SaveData01.sav");
}

TEST_F(PlayerDataFolderTest, SavesWrittenAndReadThroughTheGameLandInThePlayersFolder) {
  const std::filesystem::path pack = testfiles::FreshFolder("pack");
  const std::filesystem::path mine = testfiles::FreshFolder("mine");
  platform::SetStartDirectory(pack.string());
  platform::SetPlayerDataFolder(mine.string());
  const std::string path = Start() + "\\save\\SaveData01.sav";
  const char bytes[4] = {1, 2, 3, 4};
  ASSERT_EQ(WriteBinaryFile(path.c_str(), bytes, sizeof bytes), 1);
  EXPECT_TRUE(std::filesystem::is_regular_file(mine / "save" / "SaveData01.sav"));
  EXPECT_FALSE(std::filesystem::exists(pack / "save"));
  char back[4] = {};
  EXPECT_EQ(ReadBinaryFile(path.c_str(), back, sizeof back), 4);
  EXPECT_EQ(back[3], 4);
}

// A start folder the player can no longer write still holds the saves made there: they are read
// while the player's folder has none of that name, and copied into it before its first write, so
// that no slot or best score turns into "NO DATA".
TEST_F(PlayerDataFolderTest, SavesLeftInTheStartFolderAreReadAndAdoptedOnTheFirstWrite) {
  const std::filesystem::path pack = testfiles::FreshFolder("pack");
  const std::filesystem::path mine = testfiles::FreshFolder("mine");
  std::filesystem::create_directories(pack / "save");
  std::filesystem::create_directories(mine / "save");
  testfiles::WriteBytes(pack / "save" / "SaveData01.sav", {1, 1});
  testfiles::WriteBytes(pack / "save" / "SaveData04.sav", {4, 4});
  testfiles::WriteBytes(pack / "save" / "HighScore.dat", {9});
  testfiles::WriteBytes(pack / "save" / "SaveData02.sav.tmpAbC123", {7});  // a kill's leftover
  std::filesystem::create_symlink("/etc/hostname", pack / "save" / "SaveData03.sav");
  testfiles::WriteBytes(mine / "save" / "SaveData04.sav", {5, 5});  // the player's own is newer
  platform::SetStartDirectory(pack.string());
  platform::SetPlayerDataFolder(mine.string());
  const auto read = [](const char* name) {
    char bytes[8] = {};
    const int got = ReadBinaryFile((Start() + "\\save\\" + name).c_str(), bytes, sizeof bytes);
    return got < 0 ? std::vector<uint8_t>{} : std::vector<uint8_t>(bytes, bytes + got);
  };
  EXPECT_EQ(read("SaveData01.sav"), (std::vector<uint8_t>{1, 1})) << "read from the start folder";
  EXPECT_EQ(read("SaveData04.sav"), (std::vector<uint8_t>{5, 5})) << "the player's folder first";
  EXPECT_EQ(read("HighScore.dat"), (std::vector<uint8_t>{9}));

  const char two[2] = {2, 2};
  ASSERT_EQ(WriteBinaryFile((Start() + "\\save\\SaveData02.sav").c_str(), two, 2), 1);
  struct Expected {
    const char* name;
    std::vector<uint8_t> bytes;  // empty: not in the player's folder
  };
  const Expected expected[] = {
      {"SaveData01.sav", {1, 1}}, {"SaveData02.sav", {2, 2}}, {"SaveData04.sav", {5, 5}},
      {"HighScore.dat", {9}},     {"SaveData03.sav", {}},     {"SaveData02.sav.tmpAbC123", {}},
  };
  for (const Expected& e : expected) {
    const std::filesystem::path file = mine / "save" / e.name;
    EXPECT_EQ(std::filesystem::exists(file), !e.bytes.empty()) << e.name;
    if (!e.bytes.empty()) EXPECT_EQ(testfiles::ReadBytes(file), e.bytes) << e.name;
  }
  EXPECT_EQ(testfiles::ReadBytes(pack / "save" / "SaveData01.sav"), (std::vector<uint8_t>{1, 1}))
      << "the start folder is only read";
}

// Where the player's folder cannot hold files, writing fails (the game says so) and nothing is
// lost: the start folder's saves still read.
TEST_F(PlayerDataFolderTest, APlayersFolderThatIsAFileOrADanglingLinkFailsWritesOnly) {
  const std::filesystem::path pack = testfiles::FreshFolder("pack");
  const std::filesystem::path places = testfiles::FreshFolder("places");
  std::filesystem::create_directories(pack / "save");
  testfiles::WriteBytes(pack / "save" / "SaveData01.sav", {1, 1});
  testfiles::WriteBytes(places / "a file", {0});
  std::filesystem::create_symlink(places / "gone", places / "dangling");
  platform::SetStartDirectory(pack.string());
  for (const char* name : {"a file", "dangling"}) {
    SCOPED_TRACE(name);
    platform::SetPlayerDataFolder((places / name).string());
    const char bytes[2] = {3, 3};
    EXPECT_EQ(WriteBinaryFile((Start() + "\\save\\SaveData01.sav").c_str(), bytes, 2), 0);
    EXPECT_EQ(WritePrivateProfileStringA("Config", "k", "v", (Start() + "\\save\\config.ini").c_str()), 0);
    char back[2] = {};
    EXPECT_EQ(ReadBinaryFile((Start() + "\\save\\SaveData01.sav").c_str(), back, 2), 2);
    EXPECT_EQ(back[0], 1);
    EXPECT_EQ(RemoveStaleTemporaryFiles((Start() + "\\save").c_str()), 0);
  }
  EXPECT_FALSE(std::filesystem::exists(places / "gone"));
  EXPECT_EQ(testfiles::ReadBytes(pack / "save" / "SaveData01.sav"), (std::vector<uint8_t>{1, 1}));
}

TEST_F(PlayerDataFolderTest, AWritableStartKeepsItsSavesAndAnInstalledPackNever) {
  const std::filesystem::path start = testfiles::FreshFolder("start");
  const std::filesystem::path home = testfiles::FreshFolder("xdg");
  const char* old = std::getenv("XDG_DATA_HOME");
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  EXPECT_EQ(platform::PlayerDataFolderFor(start.string(), false), "");
  // The installed pack is never the player's, even for a user who could write there.
  const std::string mine = platform::PlayerDataFolderFor(start.string(), true);
  EXPECT_EQ(std::filesystem::path(mine).parent_path(), home);
  EXPECT_TRUE(std::filesystem::is_directory(mine));
  // A start directory that does not exist cannot be written.
  EXPECT_EQ(platform::PlayerDataFolderFor((start / "missing").string(), false), mine);
  if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
}

TEST(InstalledPack, AFolderHoldsAPackWhenItHasItsDataAndMaps) {
  const std::filesystem::path folder = testfiles::FreshFolder("pack");
  EXPECT_FALSE(platform::FolderHoldsPack(folder.string()));
  std::filesystem::create_directories(folder / "data");
  EXPECT_FALSE(platform::FolderHoldsPack(folder.string()));
  testfiles::WriteBytes(folder / "map", {0});  // a file named map is not the maps' folder
  EXPECT_FALSE(platform::FolderHoldsPack(folder.string()));
  std::filesystem::remove(folder / "map");
  std::filesystem::create_directories(folder / "map");
  EXPECT_TRUE(platform::FolderHoldsPack(folder.string()));
  EXPECT_FALSE(platform::FolderHoldsPack(""));
  // The test program is not installed: nothing lies beside it.
  EXPECT_EQ(platform::InstalledPackFolder(), "");
}

}  // namespace
