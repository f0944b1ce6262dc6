// ReadHighScores and WriteHighScores.
#include "savegame/high_scores.h"

#include <cstdint>

#include "platform/kit.h"
#include "shell/shell_state.h"

HighScores highScores;

namespace {

// Any fixed pair does; these spread small changes of the value over the whole word.
constexpr uint32_t kCheckMultiplier = 2654435761u;
constexpr uint32_t kCheckAddend = 0x5A17C0DEu;

void PutInt(unsigned char* out, int value) {
  // Bytes go lowest first whatever the machine's byte order, and GetInt rebuilds them the same
  // way.
  const uint32_t bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>((bits >> (8 * i)) & 0xFF);
}

int GetInt(const unsigned char* in) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(in[i]) << (8 * i);
  return static_cast<int>(bits);
}

}  // namespace

// Reading and writing both use this, so changing it makes every existing file read as kNoRating.
int HighScoreCheckWord(int value) {
  // Unsigned arithmetic wraps, so every value has its word.
  return static_cast<int>(static_cast<uint32_t>(value) * kCheckMultiplier + kCheckAddend);
}

void ReadHighScores() {
  unsigned char bytes[kHighScoreFileBytes] = {};
  const int got = ReadBinaryFile(GamePath(kHighScoreFile).c_str(), bytes, kHighScoreFileBytes);
  for (int mode = 0; mode < kRatingModes; ++mode) {
    const int at = mode * 8;
    // Mode m takes bytes 8m to 8m+7: the value, then its word. A read that returned fewer bytes
    // than a pair needs leaves that mode unrated.
    const bool present = got >= at + 8;
    const int value = present ? GetInt(bytes + at) : kNoRating;
    const bool checked = present && GetInt(bytes + at + 4) == HighScoreCheckWord(value);
    highScores.bestRating[mode] = checked ? value : kNoRating;
  }
}

int WriteHighScores() {
  unsigned char bytes[kHighScoreFileBytes] = {};
  for (int mode = 0; mode < kRatingModes; ++mode) {
    // Unrated modes are written too, as -1 with a matching word, so the file always holds both
    // pairs.
    const int value = highScores.bestRating[mode];
    PutInt(bytes + mode * 8, value);
    PutInt(bytes + mode * 8 + 4, HighScoreCheckWord(value));
  }
  // Only a result of exactly 1 from WriteBinaryFile counts as written.
  return WriteBinaryFile(GamePath(kHighScoreFile).c_str(), bytes, kHighScoreFileBytes) == 1 ? 1 : 0;
}

void ResetHighScores() { highScores = HighScores{}; }
