// Replay files read by --verify: any bytes get a verdict (read, or refused with one line saying
// why), and what is read back names a header, an end and frames within the bound.
#include <cstdint>
#include <string>

#include "app/replay_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::PutFile("replay.txt", fuzz::Bytes(data, size));
  ReplayFile replay;
  std::string error;
  if (!ReadReplayFile(fuzz::StartFolder() + "/replay.txt", &replay, &error)) {
    if (error.empty() || error.find('\n') != std::string::npos) fuzz::Fail("a refusal not in one line");
    return 0;
  }
  if (replay.header.engine.empty() || replay.header.pack.empty() ||
      replay.inputFrames > kMaxReplayFrames || replay.end.frame > kMaxReplayFrames ||
      replay.end.state.parts.empty()) {
    fuzz::Fail("a replay read without its header, end or bounds");
  }
  return 0;
}
