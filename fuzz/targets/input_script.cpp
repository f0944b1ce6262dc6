// Input scripts of the headless runner: parsed lines have positive counts and known bits only.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/runner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<platform::InputLine> lines;
  std::string error;
  if (!platform::ParseInputScript(fuzz::Bytes(data, size), &lines, &error)) {
    if (error.empty()) fuzz::Fail("a refused script without a reason");
    return 0;
  }
  for (const platform::InputLine& line : lines) {
    if (line.count < 0 || (line.frame.padBits & ~0x3FFF) != 0) fuzz::Fail("a line out of range");
  }
  // What --record writes must play back the same.
  std::vector<platform::InputLine> again;
  if (!platform::ParseInputScript(platform::FormatInputScript(lines), &again, &error) ||
      again.size() != lines.size()) {
    fuzz::Fail("a formatted script does not parse back");
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    const platform::InputFrame& a = lines[i].frame;
    const platform::InputFrame& b = again[i].frame;
    if (lines[i].count != again[i].count || a.padBits != b.padBits || a.escape != b.escape ||
        a.close != b.close) {
      fuzz::Fail("a formatted line plays back differently");
    }
  }
  return 0;
}
