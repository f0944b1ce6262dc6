// Save slot files: the decoder checks every field; whatever it accepts must encode back to the
// very same bytes (a save has exactly one valid form), and must load without harm.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "savegame/save_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SaveContents contents;
  if (DecodeSaveFile(fuzz::Bytes(data, size), &contents) != SaveFileStatus::kOk) return 0;
  if (EncodeSaveFile(contents) != fuzz::Bytes(data, size)) {
    fuzz::Fail("a save reads back as other bytes");
  }
  ApplySaveContents(contents);
  return 0;
}
