// The story runs' fixture: the game of tests/story/story_game.h in a temporary game folder, its
// failures reported as the test's.
#include "tests/story/story_fixture.h"

#include <unistd.h>

namespace fs = std::filesystem;

namespace story_test {

void StoryRun::SetUp() {
  std::string pattern = (fs::temp_directory_path() / "story_run_XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  root_ = pattern;
  std::string error;
  ASSERT_TRUE(CompileStoryContent(root_, &error)) << error;
  BeginStoryRuns(root_);
}

void StoryRun::TearDown() {
  EndStoryRuns();
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

void StoryRun::WriteSave(const SavePlace& place, const Levels& levels,
                         const std::function<void()>& prepare, bool alt) {
  std::string error;
  ASSERT_TRUE(WriteStorySave(place, levels, alt, prepare, &error)) << error;
}

long StoryRun::Play(uint32_t seed, long readLimit,
                    const std::function<platform::InputFrame(long read)>& bot) {
  long reads = 0;
  EXPECT_EQ(PlayStory(seed, readLimit, bot, &reads), 0);
  return reads;
}

}  // namespace story_test
