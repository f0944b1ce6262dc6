// Files read through handles (lines, bytes, the end of the file, bad handles), the names the
// game's paths find on disk, and whole binary files with their replacing write.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/paths.h"
#include "platform/runner.h"

namespace {

// Exercises the game-facing file layer against a fresh temporary folder that SetUp makes the start
// directory. Game paths are GetCurrentDirectoryA's root plus backslash-separated Shift-JIS names,
// while the fixture writes and checks the same files natively with std streams. Text handles from
// OpenTextFile are read with ReadFileLine or ReadFileBytes, polled with IsEndOfFile and released
// with CloseFile. Whole files go through ReadBinaryFile and WriteBinaryFile. TearDown closes any
// handle a failed test left open and deletes the folder. Utf8 copies char8_t text byte for byte so
// u8 literals can be handed to char-based calls.
std::string Utf8(std::u8string_view text) { return std::string(text.begin(), text.end()); }

// A fresh folder as the start directory; paths are built the way the game builds them.
class FilesTest : public ::testing::Test {
 protected:
  // mkdtemp fills in the XXXXXX in place, so it needs the string's writable buffer. root_ is read
  // after SetStartDirectory, so game paths built from it land in folder_, as the ResolveGamePath
  // check further down confirms.
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "files-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    platform::SetStartDirectory(folder_);
    char root[260];
    ASSERT_GT(GetCurrentDirectoryA(sizeof(root), root), 0);
    root_ = root;
  }
  void TearDown() override {
    // Closes every handle up to 64, so one test's leaks cannot fill the table for the next.
    // Handles that were never open just return -1, which is ignored here.
    for (int handle = 1; handle <= 64; ++handle) CloseFile(handle);
    platform::SetStartDirectory("");
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }

  // relativeNative: UTF-8 or raw bytes, '/' separated, below the folder.
  void WriteNative(const std::string& relativeNative, const std::string& bytes) const {
    // Nothing checks that the open worked, so any parent folders must already exist.
    std::ofstream out(folder_ + "/" + relativeNative, std::ios::binary);
    out << bytes;
  }
  std::string ReadNative(const std::string& relativeNative) const {
    std::ifstream in(folder_ + "/" + relativeNative, std::ios::binary);
    // Reads to the end of the file; a missing file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // root_ has no trailing separator, so every relativeSjis starts with a backslash.
  std::string GamePath(const std::string& relativeSjis) const { return root_ + relativeSjis; }

  // Every line the way the game reads a file: until IsEndOfFile says nothing is left.
  std::vector<std::string> ReadAllLines(const std::string& bytes, int bufferSize) {
    WriteNative("lines.txt", bytes);
    const int file = OpenTextFile(GamePath("\\lines.txt").c_str(), 0);
    EXPECT_GT(file, 0);
    std::vector<std::string> lines;
    std::vector<char> buffer(bufferSize);
    // The guard caps the loop at 1000 lines, so a reader that never reports the end fails instead
    // of hanging. The largest case here yields 102 lines.
    for (int guard = 0; IsEndOfFile(file) == 0 && guard < 1000; ++guard) {
      const int length = ReadFileLine(buffer.data(), bufferSize, file);
      // The returned length must equal the text's strlen, so the line end is never counted.
      EXPECT_EQ(length, static_cast<int>(std::string(buffer.data()).size()));
      lines.push_back(buffer.data());
    }
    // Once the end has been reached, one more read must fail with -1.
    EXPECT_EQ(ReadFileLine(buffer.data(), bufferSize, file), -1);
    EXPECT_EQ(CloseFile(file), 0);
    return lines;
  }

  std::string folder_;  // native
  std::string root_;    // Shift-JIS, as GetCurrentDirectoryA gives it
};

using Lines = std::vector<std::string>;

TEST_F(FilesTest, ReadsLinesWithEveryLineEnd) {
  struct Case {
    std::string bytes;
    Lines lines;
  };
  // A lone CR ends a line just as LF and CRLF do. Consecutive line ends give empty lines, and an
  // empty file gives no lines at all because IsEndOfFile is already 1.
  const std::vector<Case> cases = {
      {"a\nbc\n", {"a", "bc"}},
      {"a\r\nbc\r\n", {"a", "bc"}},
      {"a\nbc", {"a", "bc"}},            // no line end on the last line
      {"a\rbc\r", {"a", "bc"}},          // lone CR
      {"a\n\nb\r\n\r\n", {"a", "", "b", ""}},
      {"\n", {""}},
      {"", {}},
      {"スライム\r\nソード表\n", {"スライム", "ソード表"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAllLines(c.bytes, 256), c.lines) << c.bytes;
}

TEST_F(FilesTest, OverlongLinesComeInPieces) {
  // A buffer of 4 holds 3 characters plus the terminator, so "abcdefghij" comes back as abc, def,
  // ghi, j. In the next two cases a line of exactly 3 characters must swallow its own line end
  // rather than produce an extra empty piece.
  EXPECT_EQ(ReadAllLines("abcdefghij\nxy\n", 4), (Lines{"abc", "def", "ghi", "j", "xy"}));
  EXPECT_EQ(ReadAllLines("abc\ndef\r\nghi", 4), (Lines{"abc", "def", "ghi"}));
  EXPECT_EQ(ReadAllLines("abcdef\r\n", 4), (Lines{"abc", "def"}));
  const std::string huge(100000, 'q');
  // Each piece holds at most 999 q's. 100 pieces of 999 take 99900 of them, piece 100 holds the
  // last 100, and "end" makes 102.
  const Lines pieces = ReadAllLines(huge + "\nend", 1000);
  ASSERT_EQ(pieces.size(), 102u);
  EXPECT_EQ(pieces[0], std::string(999, 'q'));
  EXPECT_EQ(pieces[100], std::string(100, 'q'));
  EXPECT_EQ(pieces[101], "end");
}

TEST_F(FilesTest, ReadsBytesUntilTheEnd) {
  WriteNative("bytes.bin", "0123456789");
  const int file = OpenTextFile(GamePath("\\bytes.bin").c_str(), 0);
  ASSERT_GT(file, 0);
  char buffer[8] = {};
  // The return is the count actually read: 6, then a short 4 at the end, then 0. A negative size
  // returns -1.
  EXPECT_EQ(ReadFileBytes(buffer, 6, file), 6);
  EXPECT_EQ(std::string(buffer, 6), "012345");
  EXPECT_EQ(IsEndOfFile(file), 0);
  EXPECT_EQ(ReadFileBytes(buffer, 8, file), 4);
  EXPECT_EQ(std::string(buffer, 4), "6789");
  EXPECT_EQ(IsEndOfFile(file), 1);
  EXPECT_EQ(ReadFileBytes(buffer, 8, file), 0);
  EXPECT_EQ(ReadFileBytes(buffer, -1, file), -1);
  EXPECT_EQ(CloseFile(file), 0);
}

TEST_F(FilesTest, EmptyFileIsAtItsEndAtOnce) {
  WriteNative("empty.txt", "");
  const int file = OpenTextFile(GamePath("\\empty.txt").c_str(), 0);
  ASSERT_GT(file, 0);
  EXPECT_EQ(IsEndOfFile(file), 1);
  char buffer[16] = "untouched";
  // Even while failing with -1, the read leaves an empty string in the buffer.
  EXPECT_EQ(ReadFileLine(buffer, sizeof(buffer), file), -1);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(CloseFile(file), 0);
}

TEST_F(FilesTest, MissingFilesAndFoldersDoNotOpen) {
  std::filesystem::create_directory(folder_ + "/data");
  EXPECT_EQ(OpenTextFile(GamePath("\\missing.txt").c_str(), 0), 0);
  EXPECT_EQ(OpenTextFile(GamePath("\\nofolder\\x.txt").c_str(), 0), 0);
  // A folder does not open as a file, and a null path is refused; 0 is the failure handle.
  EXPECT_EQ(OpenTextFile(GamePath("\\data").c_str(), 0), 0);
  EXPECT_EQ(OpenTextFile(nullptr, 0), 0);
}

TEST_F(FilesTest, BadHandlesDoNothing) {
  WriteNative("a.txt", "a\n");
  const int closed = OpenTextFile(GamePath("\\a.txt").c_str(), 0);
  ASSERT_GT(closed, 0);
  ASSERT_EQ(CloseFile(closed), 0);
  char buffer[8] = "keep";
  // Every kind of bad handle is refused: 0, negative, already closed, 33 (past the 32 slots shown
  // below) and huge. The buffer is left untouched.
  for (const int bad : {0, -1, closed, 33, 1000000}) {
    EXPECT_EQ(ReadFileLine(buffer, sizeof(buffer), bad), -1) << bad;
    EXPECT_EQ(ReadFileBytes(buffer, 4, bad), -1) << bad;
    EXPECT_EQ(IsEndOfFile(bad), -1) << bad;
    EXPECT_EQ(CloseFile(bad), -1) << bad;
  }
  EXPECT_STREQ(buffer, "keep");
}

TEST_F(FilesTest, TableOfOpenFilesIsBounded) {
  WriteNative("a.txt", "a\n");
  std::vector<int> handles;
  // 32 opens succeed and the 33rd returns 0; closing one handle frees a slot for the next open.
  for (int i = 0; i < 32; ++i) handles.push_back(OpenTextFile(GamePath("\\a.txt").c_str(), 0));
  for (const int handle : handles) EXPECT_GT(handle, 0);
  EXPECT_EQ(OpenTextFile(GamePath("\\a.txt").c_str(), 0), 0);
  ASSERT_EQ(CloseFile(handles[5]), 0);
  EXPECT_GT(OpenTextFile(GamePath("\\a.txt").c_str(), 0), 0);
}

TEST_F(FilesTest, FindsUtf8NamesFirstAndRawShiftJisNamesAfter) {
  std::filesystem::create_directory(folder_ + Utf8(u8"/ソード"));
  WriteNative(Utf8(u8"ソード/表.txt"), "utf8\n");
  // With both spellings on disk the UTF-8 name is taken; the raw Shift-JIS name is found only when
  // it is the only one there.
  WriteNative("\x94\x5C.txt", "raw\n");               // 能.txt, named in Shift-JIS bytes
  WriteNative(Utf8(u8"能.txt"), "utf8 wins\n");
  WriteNative("\x83\x5C\x83\x41.txt", "raw only\n");  // ソア.txt
  const auto firstLine = [&](const std::string& relativeSjis) {
    const int file = OpenTextFile(GamePath(relativeSjis).c_str(), 0);
    char buffer[32] = "";
    ReadFileLine(buffer, sizeof(buffer), file);
    CloseFile(file);
    return std::string(buffer);
  };
  EXPECT_EQ(firstLine("\\ソード\\表.txt"), "utf8");
  EXPECT_EQ(firstLine("\\能.txt"), "utf8 wins");
  EXPECT_EQ(firstLine("\\ソア.txt"), "raw only");
  // ResolveGamePath returns the native name that was actually found. A name with no file behind it
  // maps straight under the folder.
  EXPECT_EQ(platform::ResolveGamePath(GamePath("\\ソア.txt")), folder_ + "/\x83\x5C\x83\x41.txt");
  EXPECT_EQ(platform::ResolveGamePath(GamePath("\\new.sav")), folder_ + "/new.sav");
}

TEST_F(FilesTest, BinaryFilesRoundTrip) {
  std::string data;
  // i * 7 wraps as it is cast to char, so the data includes NUL and high bytes.
  for (int i = 0; i < 3000; ++i) data += static_cast<char>(i * 7);
  // The write has to create the missing folder, and it reports success as 1.
  const std::string path = GamePath("\\save\\SaveData01.sav");  // "save" does not exist yet
  ASSERT_EQ(WriteBinaryFile(path.c_str(), data.data(), static_cast<int>(data.size())), 1);
  std::vector<char> buffer(4000);
  // The return is the number of bytes read, capped by the size asked for: 3000 of 4000, then
  // exactly 10.
  ASSERT_EQ(ReadBinaryFile(path.c_str(), buffer.data(), 4000), 3000);
  EXPECT_EQ(std::string(buffer.data(), 3000), data);
  EXPECT_EQ(ReadBinaryFile(path.c_str(), buffer.data(), 10), 10);

  ASSERT_EQ(WriteBinaryFile(path.c_str(), "short", 5), 1);  // replaces, never appends
  EXPECT_EQ(ReadNative("save/SaveData01.sav"), "short");
  // Only the save remains in the folder, so no temporary file was left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_ + "/save"), {}), 1);
}

TEST_F(FilesTest, BinaryReadsRefuseWhatCannotBeOpened) {
  char buffer[4];
  std::filesystem::create_directory(folder_ + "/save");
  // A missing file, a folder and a negative size all give -1; a size of 0 gives 0.
  EXPECT_EQ(ReadBinaryFile(GamePath("\\save\\none.sav").c_str(), buffer, 4), -1);
  EXPECT_EQ(ReadBinaryFile(GamePath("\\save").c_str(), buffer, 4), -1);
  WriteNative("save/x.sav", "abc");
  EXPECT_EQ(ReadBinaryFile(GamePath("\\save\\x.sav").c_str(), buffer, -1), -1);
  EXPECT_EQ(ReadBinaryFile(GamePath("\\save\\x.sav").c_str(), buffer, 0), 0);
}

TEST_F(FilesTest, BinaryWriteFailsCleanlyWhenTheFolderCannotExist) {
  // A plain file named save blocks the folder, so the write returns 0 and leaves that file's text
  // unchanged. A null path, null data or negative size also return 0.
  WriteNative("save", "I am a file");
  const std::string path = GamePath("\\save\\SaveData01.sav");
  EXPECT_EQ(WriteBinaryFile(path.c_str(), "data", 4), 0);
  EXPECT_EQ(ReadNative("save"), "I am a file");
  EXPECT_EQ(WriteBinaryFile(nullptr, "data", 4), 0);
  EXPECT_EQ(WriteBinaryFile(GamePath("\\x.sav").c_str(), nullptr, 4), 0);
  EXPECT_EQ(WriteBinaryFile(GamePath("\\x.sav").c_str(), "data", -1), 0);
}

// A write that cannot finish (here: the file size limit) leaves the old save whole and no
// temporary file behind.
TEST_F(FilesTest, FailedBinaryWriteKeepsTheOldFile) {
  const std::string path = GamePath("\\SaveData99.sav");
  ASSERT_EQ(WriteBinaryFile(path.c_str(), "old save", 8), 1);
  const std::string big(64 * 1024, 'n');
  // Lowering RLIMIT_FSIZE to 4096 bytes makes the 64 KiB write fail partway. SIGXFSZ is ignored so
  // that the write returns an error instead of killing the process. Both are restored before the
  // results are checked.
  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const int result = WriteBinaryFile(path.c_str(), big.data(), static_cast<int>(big.size()));
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadNative("SaveData99.sav"), "old save");
  // The folder holds exactly one entry: the old save, with no temporary file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
}

// A FIFO without a writer blocks an ordinary open for good, and a device never ends: neither is
// a game file. The alarm turns a hang into a failure instead of a stuck test run.
TEST_F(FilesTest, NonRegularFilesAreRefusedWithoutWaiting) {
  std::filesystem::create_directories(folder_ + "/save");
  ASSERT_EQ(mkfifo((folder_ + "/save/fifo.ini").c_str(), 0644), 0);
  std::filesystem::create_symlink("/dev/zero", folder_ + "/save/zero.ini");
  std::filesystem::create_directory(folder_ + "/save/folder.ini");
  // If any call blocks, SIGALRM's default action ends the run after 30 seconds; alarm(0) cancels
  // it once the loop is done.
  alarm(30);
  for (const char* name : {"fifo.ini", "zero.ini", "folder.ini"}) {
    const std::string path = GamePath(std::string("\\save\\") + name);
    char buffer[16] = "";
    EXPECT_EQ(OpenTextFile(path.c_str(), 0), 0) << name;
    EXPECT_EQ(ReadBinaryFile(path.c_str(), buffer, sizeof buffer), -1) << name;
    // Every call refuses the path: the profile read falls back to "default" and returns its
    // length, 7.
    EXPECT_EQ(GetPrivateProfileStringA("Config", "k", "default", buffer, sizeof buffer,
                                       path.c_str()), 7) << name;
    EXPECT_STREQ(buffer, "default") << name;
    EXPECT_EQ(LoadImage(path.c_str(), 0), -1) << name;
    EXPECT_EQ(LoadSound(path.c_str(), 3, -1), -1) << name;
  }
  alarm(0);
}

// Only names of the form "<target>.tmp" + six letters or digits go, and only regular files.
TEST_F(FilesTest, StaleTemporaryFilesAreRemovedAndNothingElse) {
  // Two names are removed: SaveData01.sav.tmpAb12Cd and config.ini.tmp0a9Zq1. The folder, the
  // symlink, the bare ".tmp", the seven-letter suffix and the suffix of symbols all stay.
  std::filesystem::create_directories(folder_ + "/save/SaveData01.sav.tmpDIRECT");
  for (const char* name : {"SaveData01.sav", "SaveData01.sav.tmpAb12Cd", "config.ini.tmp0a9Zq1",
                           "SaveData02.sav.tmp", "notes.tmpABCDEFG", "a.tmp-_!..."}) {
    WriteNative(std::string("save/") + name, "x");
  }
  std::filesystem::create_symlink(folder_ + "/save/SaveData01.sav",
                                  folder_ + "/save/link.sav.tmpLINKED");
  EXPECT_EQ(RemoveStaleTemporaryFiles(GamePath("\\save").c_str()), 2);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder_ + "/save")) {
    left.push_back(entry.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"SaveData01.sav", "SaveData01.sav.tmpDIRECT",
                                            "SaveData02.sav.tmp", "a.tmp-_!...",
                                            "link.sav.tmpLINKED", "notes.tmpABCDEFG"}));
  // A missing folder or a null path removes nothing and returns 0.
  EXPECT_EQ(RemoveStaleTemporaryFiles(GamePath("\\missing").c_str()), 0);
  EXPECT_EQ(RemoveStaleTemporaryFiles(nullptr), 0);
}

}  // namespace
