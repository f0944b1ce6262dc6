// Script sources of the map compiler: any text parses or is refused with a reason.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "tools/mapc/script_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<ScriptFile> files;
  std::string error;
  if (!ParseScriptSource(fuzz::Bytes(data, size), "fuzz.txt", "Fuzz_1-1", &files, &error) &&
      error.empty()) {
    fuzz::Fail("a refused source without a reason");
  }
  return 0;
}
