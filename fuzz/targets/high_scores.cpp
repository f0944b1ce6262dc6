// The best-score file, read through the kit from the save folder: any bytes give two ratings
// that are either none or checked.
#include <cstdint>

#include "fuzz_support.h"
#include "savegame/high_scores.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::PutFile("save/SaveData99.sav", fuzz::Bytes(data, size));
  ReadHighScores();
  for (int mode = 0; mode < kRatingModes; ++mode) {
    const size_t needed = static_cast<size_t>(mode + 1) * 8;
    if (highScores.bestRating[mode] != kNoRating && size < needed) {
      fuzz::Fail("a rating from too few bytes");
    }
  }
  return 0;
}
