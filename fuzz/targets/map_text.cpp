// Text map sources of the map compiler: an accepted source compiles to a map whose text form
// compiles to the same file.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "tools/mapc/map_text.h"

namespace {

const TileCatalogue* Catalogue() {
  // Parsed once per process and shared by every input. An unreadable or rejected catalogue aborts
  // through Fail with the parser's error.
  static const std::unique_ptr<TileCatalogue> catalogue = [] {
    auto tiles = std::make_unique<TileCatalogue>();
    std::ifstream in(std::string(ENGINE_SOURCE_DIR) + "/content/tiles.txt", std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    std::string error;
    if (!ParseTileCatalogue(text, "tiles.txt", tiles.get(), &error)) fuzz::Fail(error.c_str());
    return tiles;
  }();
  return catalogue.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto map = std::make_unique<MapData>();
  std::string error;
  // A refusal is fine only when it gives a reason.
  if (!ParseMapText(fuzz::Bytes(data, size), "fuzz.txt", Catalogue(), map.get(), &error)) {
    if (error.empty()) fuzz::Fail("a refused source without a reason");
    return 0;
  }
  const std::string bytes = EncodeMapFile(*map);
  auto again = std::make_unique<MapData>();
  // The map is written back as text, compiled again, and must encode to the same bytes as the
  // first compile.
  if (!ParseMapText(FormatMapText(*map, Catalogue()), "again.txt", Catalogue(), again.get(),
                    &error) ||
      EncodeMapFile(*again) != bytes) {
    fuzz::Fail("a map's text form compiles to another map");
  }
  return 0;
}
