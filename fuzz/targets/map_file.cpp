// Binary map files: whatever the reader accepts writes back to a file that reads the same.
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "world/map_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto map = std::make_unique<MapData>();
  if (DecodeMapFile(fuzz::Bytes(data, size), map.get()) != MapFileStatus::kOk) return 0;
  const std::string written = EncodeMapFile(*map);
  auto again = std::make_unique<MapData>();
  if (DecodeMapFile(written, again.get()) != MapFileStatus::kOk ||
      EncodeMapFile(*again) != written) {
    fuzz::Fail("an accepted map does not read back");
  }
  return 0;
}
