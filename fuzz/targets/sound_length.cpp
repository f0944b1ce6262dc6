// WAV and MP3 lengths from headers and frames: a measured length is never negative and never
// above the kit's limit.
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "platform/sound_length.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  int lengthMs = -1;
  if (!platform::MeasureSoundBytes(bytes, &lengthMs)) return 0;
  if (lengthMs < 0 || lengthMs > platform::kMaxSoundLengthMs) fuzz::Fail("length out of range");
  return 0;
}
