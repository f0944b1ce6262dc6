// Pictures (PNG, JPEG, BMP told apart by their first bytes): a decoded picture is within the
// size limits and has all its pixels.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::Image image;
  if (!platform::DecodePictureBytes(std::string(fuzz::Bytes(data, size)), &image)) return 0;
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
    fuzz::Fail("a decoded picture does not match its size");
  }
  return 0;
}
