// Kept apart from the other helpers: a program links this file only if it calls it, so programs
// without the map tool's text form still link.
#include "tests/support/compile_content.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/mapc/map_text.h"
#include "tools/mapc/script_text.h"
#include "world/map_file.h"

namespace testsupport {
namespace {

std::string ReadSource(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

void CompileMapsAndScripts(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  const fs::path content = fs::path(ENGINE_SOURCE_DIR) / "content";
  for (const char* folder : {"map", "text", "save"}) fs::create_directories(root / folder);
  TileCatalogue tiles;
  std::string error;
  ASSERT_TRUE(ParseTileCatalogue(ReadSource(content / "tiles.txt"), "tiles.txt", &tiles, &error))
      << error;
  for (const auto& entry : fs::directory_iterator(content / "maps")) {
    if (entry.path().extension() != ".txt") continue;
    MapData map;
    ASSERT_TRUE(ParseMapText(ReadSource(entry.path()), entry.path().filename().string(), &tiles,
                             &map, &error))
        << error;
    std::ofstream(root / "map" / (entry.path().stem().string() + ".map"), std::ios::binary)
        << EncodeMapFile(map);
  }
  // The Japanese scripts, then their English versions beside them in text/en.
  for (const char* language : {"", "en"}) {
    std::vector<ScriptFile> scripts;
    for (const auto& entry : fs::directory_iterator(content / "text" / language)) {
      if (entry.path().extension() != ".txt") continue;
      ASSERT_TRUE(ParseScriptSource(ReadSource(entry.path()), entry.path().filename().string(),
                                    entry.path().stem().string(), &scripts, &error))
          << error;
    }
    fs::create_directories(root / "text" / language);
    for (const ScriptFile& script : scripts) {
      std::ofstream(root / "text" / language / script.fileName, std::ios::binary) << script.bytes;
    }
  }
}

}  // namespace testsupport
