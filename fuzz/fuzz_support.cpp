// The fuzz targets' start directory and headless kit.
#include "fuzz_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/kit.h"
#include "platform/runner.h"
#include "shell/shell_state.h"
#include "world/map_file.h"

namespace fuzz {
namespace {

std::string MakeStartFolder() {
  // Memory-backed where there is one: the loaders' writes flush to the disk.
  const std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string pattern = base + "/engine-fuzz-XXXXXX";
  // mkdtemp replaces the X's in the string's own buffer, so the pattern becomes the folder's name.
  if (mkdtemp(pattern.data()) == nullptr) Fail("cannot make the start folder");
  for (const char* folder : {"save", "map", "data", "sound", "text"}) {
    std::filesystem::create_directories(pattern + "/" + folder);
  }
  // The headless backend and the start directory must be set before ReadStartDirectory reads the
  // game's directory from the kit.
  platform::UseHeadlessBackend(true);
  platform::SetStartDirectory(pattern);
  if (ReadStartDirectory() != 1) Fail("the start folder is not usable");
  // StartFolder already holds its pointer by the time exit runs, so this removal finds the name.
  // Errors are swallowed.
  std::atexit([] {
    std::error_code error;
    std::filesystem::remove_all(StartFolder(), error);
  });
  return pattern;
}

}  // namespace

const std::string& StartFolder() {
  // Never destroyed: the clean-up at exit still needs the name.
  static const std::string* folder = new std::string(MakeStartFolder());
  return *folder;
}

void PutFile(const std::string& relative, std::string_view bytes) {
  std::ofstream out(StartFolder() + "/" + relative, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Fail(const char* what) {
  std::fprintf(stderr, "fuzz: %s\n", what);
  std::abort();
}

bool StartOnFlatMap() {
  StartFolder();
  PutFile("map/Fuzz_1-1.map", MapBuilder().Fill(0, 45, 75, 46, 5).Attr(5, 11).Bytes());
  // The map file is written before PlatformInit.
  return PlatformInit() == 0;
}

std::string RelativeName(std::string_view gamePath) {
  std::string name(gamePath);
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  // Backslashes become '/' and the leading separator is dropped: "\\text\\a" becomes "text/a". An
  // empty path stays empty.
  return name.empty() ? name : name.substr(1);
}

std::vector<platform::InputLine> PressingInput(long pairs) {
  std::vector<platform::InputLine> lines;
  for (long i = 0; i < pairs; ++i) {
    // A line with no buttons comes before each pressing line, so the buttons are released and
    // pressed again on every other frame.
    lines.push_back({1, {}});
    platform::InputLine press{1, {}};
    press.frame.padBits = 0x3FF0;
    lines.push_back(press);
  }
  return lines;
}

}  // namespace fuzz
