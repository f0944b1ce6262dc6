// The game executable run headless from start-up: same root, script and seed give the same
// dumps and frames bit for bit; the stop, the dumps and the error exits behave as documented.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/runner.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each test gets its own folder, named after the test, under the test temp directory, and it is
// emptied first. A game root with data and save folders is built there, plus an input script. The
// engine runs as a separate process through Run, so tests can run side by side without sharing
// files.
class HeadlessRun : public testing::Test {
 protected:
  void SetUp() override {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(testing::TempDir()) / (std::string("headless_") + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "root" / "data");
    fs::create_directories(dir_ / "root" / "save");
    // A logo so that the fade in and out shows on the frames.
    std::vector<uint32_t> logo(640 * 480);
    for (int y = 0; y < 480; ++y) {
      // A checkerboard of 40-pixel squares: the parity of x / 40 + y / 40 picks the colour. For
      // example, pixel (45, 10) gives 1 + 0 = 1, which is odd, so it takes 0xFFE0C040.
      for (int x = 0; x < 640; ++x) logo[y * 640 + x] = ((x / 40 + y / 40) % 2) ? 0xFFE0C040 : 0xFF2040A0;
    }
    ASSERT_TRUE(platform::WritePngFile((dir_ / "root" / "data" / "circle_logo.png").string(),
                                       logo.data(), 640, 480));
    // Each line is a frame count and then what is held for those frames. Here that is 20 frames of
    // "-", 5 of "R+B0" and 10 of "U", with a "#" comment line between them.
    std::ofstream(dir_ / "input.txt") << "20 -\n5 R+B0\n# a comment\n10 U\n";
  }

  // Standard output and standard error both go to stdout.txt, which each run overwrites. The
  // caller must read it before the next Run. A process that did not exit normally, such as one
  // killed by a signal, gives -1.
  int Run(const std::string& args) {
    const std::string command = std::string(ENGINE_BINARY_DIR) + "/engine --headless --root " +
                                (dir_ / "root").string() + " " + args + " > " +
                                (dir_ / "stdout.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // A named pipe that a background writer fills with the file, once.
  std::string Pipe(const std::string& file) {
    // A pipe left by an earlier call would make mkfifo fail, so it is removed first. The
    // background cat blocks until the engine opens the pipe, and it writes the file only once, so
    // each pipe can be read only once.
    const fs::path pipe = dir_ / (file + ".pipe");
    fs::remove(pipe);
    EXPECT_EQ(std::system(("mkfifo " + pipe.string()).c_str()), 0);
    EXPECT_EQ(std::system(("cat " + (dir_ / file).string() + " > " + pipe.string() + " &").c_str()), 0);
    return pipe.string();
  }

  fs::path dir_;
};

TEST_F(HeadlessRun, SameInputsGiveIdenticalDumpsAndFrames) {
  for (const char* run : {"a", "b"}) {
    const fs::path out = dir_ / run;
    fs::create_directories(out);
    ASSERT_EQ(Run("--input " + (dir_ / "input.txt").string() + " --seed 42 --frames 60" +
                  " --dump-state " + (out / "state.json").string() + " --dump-frame " +
                  (out / "frame.png").string() + " --dump-every 10 " + (out / "frames").string() +
                  " --dump-state-every 20 " + (out / "states").string()),
              0)
        << ReadAll(dir_ / "stdout.txt");
  }
  // Run "a" and run "b" used the same arguments, so every dump must match byte for byte.
  const std::string state = ReadAll(dir_ / "a" / "state.json");
  EXPECT_NE(state.find("\"frame\": 60"), std::string::npos) << state;
  EXPECT_EQ(state, ReadAll(dir_ / "b" / "state.json"));
  EXPECT_EQ(ReadAll(dir_ / "a" / "frame.png"), ReadAll(dir_ / "b" / "frame.png"));
  int frames = 0;
  for (const auto& entry : fs::directory_iterator(dir_ / "a" / "frames")) {
    EXPECT_EQ(ReadAll(entry.path()), ReadAll(dir_ / "b" / "frames" / entry.path().filename()))
        << entry.path();
    ++frames;
  }
  // Dumping every 10 frames over 60 frames gives frames 10, 20, 30, 40, 50 and 60, so there are at
  // least 6 files.
  EXPECT_GE(frames, 6);
  // State dumps are named by their frame number, zero-padded to six digits.
  EXPECT_TRUE(fs::exists(dir_ / "a" / "states" / "000020.json"));
  EXPECT_TRUE(fs::exists(dir_ / "a" / "states" / "000060.json"));
  EXPECT_FALSE(fs::exists(dir_ / "a" / "states" / "000080.json")) << "the run stopped at 60";
}

TEST_F(HeadlessRun, FramesNobodyLooksAtChangeNoFrameThatIsLookedAt) {
  // Frame 1, a frame in the middle and the last frame are each checked with and without drawing
  // every frame. The final frame and state must not depend on the frames nobody looks at.
  for (const char* frames : {"1", "37", "60"}) {
    for (const char* draw : {"", " --draw-every-frame"}) {
      const fs::path out = dir_ / (std::string(frames) + (*draw ? "all" : "seen"));
      fs::create_directories(out);
      ASSERT_EQ(Run("--input " + (dir_ / "input.txt").string() + " --frames " + frames +
                    " --dump-state " + (out / "state.json").string() + " --dump-frame " +
                    (out / "frame.png").string() + draw),
                0)
          << ReadAll(dir_ / "stdout.txt");
    }
    const fs::path seen = dir_ / (std::string(frames) + "seen");
    const fs::path all = dir_ / (std::string(frames) + "all");
    EXPECT_EQ(ReadAll(seen / "frame.png"), ReadAll(all / "frame.png")) << "frame " << frames;
    EXPECT_EQ(ReadAll(seen / "state.json"), ReadAll(all / "state.json")) << "frame " << frames;
  }
}

TEST_F(HeadlessRun, StateAtReadKMatchesAStopAfterKMinusOneFrames) {
  // The periodic dump named 000015 is taken when frame 15 is read, before it plays. So it must
  // equal the state left by a run that stops after 14 frames.
  ASSERT_EQ(Run("--frames 30 --dump-state-every 15 " + (dir_ / "every").string()), 0);
  ASSERT_EQ(Run("--frames 14 --dump-state " + (dir_ / "stop14.json").string()), 0);
  EXPECT_EQ(ReadAll(dir_ / "every" / "000015.json"), ReadAll(dir_ / "stop14.json"));
}

TEST_F(HeadlessRun, AScriptFromAPipePlaysAsFromAFile) {
  const std::string input = (dir_ / "input.txt").string();
  // Both runs feed the same bytes, once from a regular file and once through a pipe. Their final
  // states must agree.
  ASSERT_EQ(Run("--input " + input + " --frames 50 --dump-state " + (dir_ / "s1.json").string()), 0);
  ASSERT_EQ(Run("--input " + Pipe("input.txt") + " --frames 50 --dump-state " + (dir_ / "s2.json").string()),
            0)
      << ReadAll(dir_ / "stdout.txt");
  EXPECT_EQ(ReadAll(dir_ / "s1.json"), ReadAll(dir_ / "s2.json"));
}

TEST_F(HeadlessRun, RecordedInputReplaysToTheSameState) {
  // The script is recorded while it plays, and the recording is then played back as a script. The
  // states must match, and the script's "5 R+B0" line must appear unchanged in the recording.
  ASSERT_EQ(Run("--input " + (dir_ / "input.txt").string() + " --frames 50 --record " +
                (dir_ / "rec.txt").string() + " --dump-state " + (dir_ / "s1.json").string()),
            0);
  ASSERT_EQ(Run("--input " + (dir_ / "rec.txt").string() + " --frames 50 --dump-state " +
                (dir_ / "s2.json").string()),
            0);
  EXPECT_EQ(ReadAll(dir_ / "s1.json"), ReadAll(dir_ / "s2.json"));
  EXPECT_NE(ReadAll(dir_ / "rec.txt").find("5 R+B0"), std::string::npos) << ReadAll(dir_ / "rec.txt");
}

TEST_F(HeadlessRun, BadCommandLinesAndScriptsExitWithAMessage) {
  std::ofstream(dir_ / "bad.txt") << "10 R\nten L\n";
  EXPECT_EQ(Run("--input " + (dir_ / "bad.txt").string() + " --frames 5"), 2);
  EXPECT_NE(ReadAll(dir_ / "stdout.txt").find("line 2"), std::string::npos);
  // A missing script, a --frames with no value and a root that does not exist all give status 2.
  EXPECT_EQ(Run("--input " + (dir_ / "missing.txt").string()), 2);
  EXPECT_EQ(Run("--frames"), 2);
  EXPECT_EQ(Run("--root " + (dir_ / "nowhere").string() + " --frames 1"), 2);
  // A folder is no script; a file without line ends is refused at its bound, not read whole.
  EXPECT_EQ(Run("--input " + dir_.string() + " --frames 5"), 2);
  EXPECT_NE(ReadAll(dir_ / "stdout.txt").find("is a folder"), std::string::npos);
  // /dev/zero never ends a line, so reading it must stop at the line-length bound.
  EXPECT_EQ(Run("--input /dev/zero --frames 5"), 2);
  EXPECT_NE(ReadAll(dir_ / "stdout.txt").find("longer than"), std::string::npos);
  // A pipe's bad line is met while playing: the game ends there.
  EXPECT_EQ(Run("--input " + Pipe("bad.txt") + " --frames 100"), 2);
  EXPECT_NE(ReadAll(dir_ / "stdout.txt").find("line 2"), std::string::npos);
  // A frame that cannot be written says so.
  EXPECT_EQ(Run("--frames 5 --dump-frame " + (dir_ / "nowhere" / "f.png").string()), 1);
  EXPECT_NE(ReadAll(dir_ / "stdout.txt").find("cannot write the frame"), std::string::npos);
}

TEST_F(HeadlessRun, TheTimerShowsOnTheFrameAndChangesNothingOfTheGame) {
  for (const char* run : {"plain", "timer"}) {
    const fs::path out = dir_ / run;
    fs::create_directories(out);
    ASSERT_EQ(Run("--input " + (dir_ / "input.txt").string() + " --frames 60 --dump-state " +
                  (out / "state.json").string() + " --dump-frame " + (out / "frame.png").string() +
                  (std::string(run) == "timer" ? " --timer" : "")),
              0)
        << ReadAll(dir_ / "stdout.txt");
  }
  // Turning the timer on changes the drawn frame but must leave the game state as it was.
  EXPECT_EQ(ReadAll(dir_ / "plain" / "state.json"), ReadAll(dir_ / "timer" / "state.json"));
  EXPECT_NE(ReadAll(dir_ / "plain" / "frame.png"), ReadAll(dir_ / "timer" / "frame.png"));
}

TEST_F(HeadlessRun, ARecordingThatFailsSaysSoAndKeepsTheOlderOne) {
  const fs::path target = dir_ / "rec.replay";
  std::ofstream(target) << "older\n";
  // The file being written cannot be made: a folder stands in its place.
  fs::create_directories(dir_ / "rec.replay.part");
  EXPECT_NE(Run("--input " + (dir_ / "input.txt").string() + " --frames 30 --record " + target.string()), 0);
  EXPECT_NE(ReadAll(dir_ / "stdout.txt").find("rec.replay.part"), std::string::npos);
  EXPECT_EQ(ReadAll(target), "older\n");
  // A full disk: every write fails.
  fs::remove_all(dir_ / "rec.replay.part");
  // Writes to /dev/full fail as if the disk were full.
  fs::create_symlink("/dev/full", dir_ / "rec.replay.part");
  EXPECT_NE(Run("--input " + (dir_ / "input.txt").string() + " --frames 30 --record " + target.string()), 0);
  EXPECT_NE(ReadAll(dir_ / "stdout.txt").find("cannot be written"), std::string::npos);
  EXPECT_EQ(ReadAll(target), "older\n");
}

TEST_F(HeadlessRun, AKilledRecordingKeepsTheFramesPlayed) {
  const fs::path target = dir_ / "killed.replay";
  // The run is set for far more frames than 3 seconds can play, so KILL always ends it. A killed
  // run never gives its part file the target name.
  const std::string command = "timeout -s KILL 3 " + std::string(ENGINE_BINARY_DIR) +
                              "/engine --headless --root " + (dir_ / "root").string() +
                              " --frames 100000000 --record " + target.string() + " 2>/dev/null";
  std::system(command.c_str());
  ASSERT_FALSE(fs::exists(target)) << "only a finished recording takes the name";
  std::vector<platform::InputLine> lines;
  std::string error;
  // What was written before the kill must still parse as an input script with at least one frame.
  ASSERT_TRUE(platform::ParseInputScript(ReadAll(dir_ / "killed.replay.part"), &lines, &error)) << error;
  long frames = 0;
  for (const platform::InputLine& line : lines) frames += line.count;
  EXPECT_GT(frames, 0);
}

TEST_F(HeadlessRun, WindowCloseEndsTheGameByItself) {
  // No keys for 40 frames, then a window close on frame 41.
  std::ofstream(dir_ / "close.txt") << "40 -\n1 CLOSE\n";
  ASSERT_EQ(Run("--input " + (dir_ / "close.txt").string() + " --frames 100000 --dump-state " +
                (dir_ / "s.json").string()),
            0);
  // Closing is seen at the scene loop's next check, after the start-up fades have run.
  const std::string state = ReadAll(dir_ / "s.json");
  const size_t at = state.find("\"frame\": ");
  ASSERT_NE(at, std::string::npos) << state;
  // The offset 9 skips the 9 characters of "\"frame\": ", leaving the frame number for stol.
  const long frame = std::stol(state.substr(at + 9));
  EXPECT_GE(frame, 41);
  EXPECT_LT(frame, 200);
}

}  // namespace
