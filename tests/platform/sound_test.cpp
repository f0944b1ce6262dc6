// Sound lengths from WAV and MP3 headers, and silent playback on the headless clock.
#include <gtest/gtest.h>

#include "platform/kit.h"
#include "platform/runner.h"
#include "platform/sound_length.h"
#include "tests/platform/test_files.h"

namespace {

// MPEG-1 layer III, 128 kbit/s, 44100 Hz: 417-byte frames of 1152 samples.
std::vector<uint8_t> Mp3Bytes(int frames, bool withId3) {
  std::vector<uint8_t> b;
  if (withId3) {
    b = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 20};
    b.resize(b.size() + 20, 0);
  }
  for (int i = 0; i < frames; ++i) {
    const size_t at = b.size();
    b.resize(at + 417, 0);
    b[at] = 0xFF;
    b[at + 1] = 0xFB;
    b[at + 2] = 0x90;
    b[at + 3] = 0x00;
  }
  return b;
}

TEST(SoundLength, ReadsWavAndMp3AndRefusesOthers) {
  int ms = -1;
  EXPECT_TRUE(platform::MeasureSoundBytes(testfiles::WavBytes(22050, 11025), &ms));
  EXPECT_EQ(ms, 500);
  EXPECT_TRUE(platform::MeasureSoundBytes(Mp3Bytes(100, false), &ms));
  EXPECT_EQ(ms, 2612);  // 100 x 1152 / 44100 s
  EXPECT_TRUE(platform::MeasureSoundBytes(Mp3Bytes(100, true), &ms));
  EXPECT_EQ(ms, 2612);

  std::vector<uint8_t> noRate = testfiles::WavBytes(22050, 100);
  // Bytes 28 to 31 of the header hold the byte rate, which every WAV length here is divided by.
  noRate[28] = noRate[29] = noRate[30] = noRate[31] = 0;  // byte rate 0
  // Refused in order: no bytes, a bare RIFF tag, 4000 bytes with no header, a WAV whose byte rate
  // is zero, and ten 0xFF bytes.
  const std::vector<std::vector<uint8_t>> refused = {
      {}, {'R', 'I', 'F', 'F'}, std::vector<uint8_t>(4000, 0x55), noRate,
      std::vector<uint8_t>(10, 0xFF)};
  // Only the result is checked; what a refused call leaves in ms is not.
  for (const auto& bytes : refused) EXPECT_FALSE(platform::MeasureSoundBytes(bytes, &ms));
}

// Overwrites four existing bytes little-endian, so at + 3 must already be inside the vector.
void PutLe32(std::vector<uint8_t>* bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) (*bytes)[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The mixer's loader believes a chunk's size and asks for that much memory: every chunk must end
// inside the file, or the sound is refused before the mixer sees it (and played as a missing one).
TEST(SoundLength, WavChunksThatRunPastTheFileAreRefused) {
  // The file is 244 bytes: a 44-byte header, then 200 data bytes ending exactly at the end.
  const std::vector<uint8_t> wav = testfiles::WavBytes(22050, 100);  // data: 200 bytes at 44
  // Both constants are offsets of size fields, not sizes: data's size follows its tag at 36, fmt's
  // follows its tag at 12.
  constexpr size_t kDataSize = 40;
  constexpr size_t kFmtSize = 16;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool accepted;
  };
  std::vector<Case> cases;
  cases.push_back({"whole", wav, true});
  auto withSize = [&wav](size_t at, uint32_t size) {
    std::vector<uint8_t> b = wav;
    PutLe32(&b, at, size);
    return b;
  };
  cases.push_back({"data claims 4 GiB", withSize(kDataSize, 0xFFFFFFFFu), false});
  // 44 + 201 = 245, one byte past the 244-byte file; 200 would end exactly at the end.
  cases.push_back({"data one byte past the end", withSize(kDataSize, 201), false});
  // A data chunk that claims less than the file holds is accepted, so trailing bytes are allowed.
  cases.push_back({"data shorter than the file", withSize(kDataSize, 150), true});
  cases.push_back({"fmt claims 4 GiB", withSize(kFmtSize, 0xFFFFFFFFu), false});
  std::vector<uint8_t> cut = wav;
  // 243 bytes remain while data still claims 44 + 200 = 244.
  cut.resize(cut.size() - 1);  // the header still claims 200 bytes
  cases.push_back({"cut short by one byte", cut, false});
  std::vector<uint8_t> listAfter = wav;
  // A chunk header with no body whose size reads 0x7FFFFFFF little-endian, appended after the data
  // chunk.
  const uint8_t list[8] = {'L', 'I', 'S', 'T', 0xFF, 0xFF, 0xFF, 0x7F};
  listAfter.insert(listAfter.end(), list, list + 8);
  cases.push_back({"a chunk after the data claims 2 GiB", listAfter, false});
  // The data size's last two bytes, at 42 and 43, are FF FF, so one more byte completes a sync
  // pattern. The test checks that a WAV refused for its size is not then measured as MP3.
  std::vector<uint8_t> syncInData = withSize(kDataSize, 0xFFFFFFFFu);
  syncInData[44] = 0x90;  // FF FF 90: an MP3 frame header by chance
  cases.push_back({"a refused WAV that holds an MP3 frame header", syncInData, false});
  for (const Case& c : cases) {
    int ms = -1;
    EXPECT_EQ(platform::MeasureSoundBytes(c.bytes, &ms), c.accepted) << c.name;
  }
}

// Takes the WAV by value, so each case changes only its own copy.
std::vector<uint8_t> WithByteRate(std::vector<uint8_t> wav, uint32_t rate) {
  for (int i = 0; i < 4; ++i) wav[28 + i] = static_cast<uint8_t>(rate >> (8 * i));
  return wav;
}

// A header may claim any length; a blocking sound would hold the game that long.
TEST(SoundLength, LengthsFromHeadersAreBounded) {
  // With 44100 data bytes, the length is 44100 × 1000 / byte rate: 441 gives 100000 ms and 73
  // gives 604109 ms.
  const std::vector<uint8_t> second = testfiles::WavBytes(22050, 22050);  // 44100 bytes of data
  struct Case {
    const char* name;
    uint32_t byteRate;
    bool accepted;
    int lengthMs;
  };
  const Case cases[] = {
      {"one second", 44100, true, 1000},
      {"exactly the limit", 441, true, 100000},
      {"just over the limit", 73, false, 0},   // 604 109 ms
      {"a byte a second", 1, false, 0},        // 44 100 000 ms
  };
  for (const Case& c : cases) {
    int ms = -1;
    EXPECT_EQ(platform::MeasureSoundBytes(WithByteRate(second, c.byteRate), &ms), c.accepted)
        << c.name;
    // A refused case's ms is not compared.
    if (c.accepted) EXPECT_EQ(ms, c.lengthMs) << c.name;
  }
  int ms = -1;
  // 88200 × 1000 / 147 is exactly 600000 ms, which must equal kMaxSoundLengthMs. So the bound is
  // inclusive, and a rate of 146 gives 604109 ms and is refused.
  const std::vector<uint8_t> limit = testfiles::WavBytes(22050, 22050 * 2);  // 88200 bytes
  EXPECT_TRUE(platform::MeasureSoundBytes(WithByteRate(limit, 147), &ms));  // 600 000 ms
  EXPECT_EQ(ms, platform::kMaxSoundLengthMs);
  EXPECT_FALSE(platform::MeasureSoundBytes(WithByteRate(limit, 146), &ms));
}

class SilentSound : public testing::Test {
 protected:
  // ASSERT inside SetUp stops the test when the headless platform fails to start. The three files
  // are a 500 ms sound, 100 bytes with no RIFF header, and a 20-byte data chunk that claims
  // 0xFFFFFFFF bytes.
  void SetUp() override {
    platform::UseHeadlessBackend(true);
    ASSERT_EQ(PlatformInit(), 0);
    dir_ = testfiles::FreshFolder("sound");
    testfiles::WriteBytes(dir_ / "se_jump01.wav", testfiles::WavBytes(22050, 11025));
    testfiles::WriteBytes(dir_ / "bad.wav", std::vector<uint8_t>(100, 7));
    std::vector<uint8_t> huge = testfiles::WavBytes(22050, 10);
    PutLe32(&huge, 40, 0xFFFFFFFFu);
    testfiles::WriteBytes(dir_ / "huge.wav", huge);
  }
  void TearDown() override { PlatformEnd(); }
  // Joins with a backslash, as the game writes paths; the tests expect LoadSound to find the file
  // written into dir_ through it.
  std::string GamePath(const char* name) const { return dir_.string() + "\\" + name; }
  std::filesystem::path dir_;
};

TEST_F(SilentSound, PlaysForItsLengthOnTheClock) {
  SetSoundLoadMode(kSoundLoadWhole);
  const int jump = LoadSound(GamePath("se_jump01.wav").c_str(), 3, -1);
  ASSERT_GE(jump, 0);
  EXPECT_EQ(IsSoundPlaying(jump), 0);
  PlaySound(jump, kPlayBackground, 1);
  EXPECT_EQ(IsSoundPlaying(jump), 1);
  // On the headless clock, 499 ms after the start the sound still plays, and at exactly 500 it has
  // ended.
  WaitMilliseconds(499);
  EXPECT_EQ(IsSoundPlaying(jump), 1);
  WaitMilliseconds(1);
  EXPECT_EQ(IsSoundPlaying(jump), 0);

  const int before = GetMilliseconds();
  // A blocking play advances the clock by the whole length instead of sleeping.
  PlaySound(jump, kPlayWait, 1);
  EXPECT_EQ(GetMilliseconds(), before + 500) << "a blocking sound waits for its length";

  PlaySound(jump, kPlayLoop, 1);
  // Ten times the length has passed; a looping sound plays until stopped.
  WaitMilliseconds(5000);
  EXPECT_EQ(IsSoundPlaying(jump), 1);
  StopSound(jump);
  EXPECT_EQ(IsSoundPlaying(jump), 0);

  const auto& log = platform::PlayedSounds();
  // Three PlaySound calls came before; the log keeps the file name without its folder.
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log.back().file, "se_jump01.wav");
  DeleteSound(jump);
  // A deleted handle answers -1, as one never loaded does.
  EXPECT_EQ(IsSoundPlaying(jump), -1);
  EXPECT_EQ(PlaySound(jump, kPlayWait, 1), -1);
}

TEST_F(SilentSound, MissingOrBrokenFilesGiveNoHandleAndBadHandlesDoNothing) {
  EXPECT_EQ(LoadSound(GamePath("missing.wav").c_str(), 3, -1), -1);
  EXPECT_EQ(LoadSound(GamePath("bad.wav").c_str(), 3, -1), -1);
  EXPECT_EQ(LoadSound(GamePath("huge.wav").c_str(), 3, -1), -1);
  // None of the failing calls below may move the clock; a refused blocking play must not wait.
  const int before = GetMilliseconds();
  EXPECT_EQ(PlaySound(-1, kPlayWait, 1), -1);
  EXPECT_EQ(PlayMusicFile(GamePath("missing.mp3").c_str(), 0), -1);
  EXPECT_EQ(GetMilliseconds(), before);
  EXPECT_EQ(SetSoundVolume(100, 12345), -1);
  EXPECT_EQ(StopSound(-1), -1);
  EXPECT_EQ(DeleteSound(-1), -1);
}

// The clock passes 2^31 ms while a sound plays: the start plus the length is made in 64 bits.
TEST_F(SilentSound, SoundsKeepTheirLengthAcrossTheClocksIntRange) {
  const int jump = LoadSound(GamePath("se_jump01.wav").c_str(), 3, -1);
  ASSERT_GE(jump, 0);
  // Starts the sound 200 ms before INT32_MAX, so its end at INT32_MAX + 300 lies past the int
  // range.
  WaitMilliseconds(INT32_MAX - GetMilliseconds() - 200);
  PlaySound(jump, kPlayBackground, 1);
  WaitMilliseconds(499);
  EXPECT_EQ(IsSoundPlaying(jump), 1);
  WaitMilliseconds(1);
  EXPECT_EQ(IsSoundPlaying(jump), 0);
  const int before = GetMilliseconds();
  PlaySound(jump, kPlayWait, 1);
  // The difference is taken in uint32_t, so it reads 500 even when GetMilliseconds has wrapped to
  // a negative value.
  EXPECT_EQ(static_cast<uint32_t>(GetMilliseconds()) - static_cast<uint32_t>(before), 500u);
}

TEST_F(SilentSound, PlayMusicFileBlocksForTheWholePiece) {
  const int before = GetMilliseconds();
  // A WAV also plays through PlayMusicFile, and the call blocks for its 500 ms.
  EXPECT_EQ(PlayMusicFile(GamePath("se_jump01.wav").c_str(), 0), 0);
  EXPECT_EQ(GetMilliseconds(), before + 500);
}

}  // namespace
