// The best end-of-game ratings of the normal game and the alternative mode, kept in their own
// small file where each value is followed by a check word derived from it.
#pragma once

#include <array>

constexpr int kRatingModes = 2;  // index 0 the normal game, 1 altMode
constexpr int kNoRating = -1;
constexpr int kHighScoreFileBytes = 16;
constexpr const char* kHighScoreFile = "\\save\\SaveData99.sav";  // under the start directory

struct HighScores {
  std::array<int, kRatingModes> bestRating = {kNoRating, kNoRating};
};

extern HighScores highScores;

// The check word stored after a rating: a fixed linear function of the value.
int HighScoreCheckWord(int value);

// Both ratings from the file; a value whose check word does not match it, or that the file is
// too short to hold, reads as -1, as do both when there is no file.
void ReadHighScores();
// Writes both ratings with their check words (through a temporary file, like the saves).
// Returns 1 when written.
int WriteHighScores();
void ResetHighScores();
