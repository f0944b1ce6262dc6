// mapc: the map tool. Compiles map sources to binary map files and back, and turns the script
// sources into the game's Shift-JIS script files.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/mapc/alt_world.h"
#include "tools/mapc/map_render.h"
#include "tools/mapc/map_shape.h"
#include "tools/mapc/map_text.h"
#include "tools/mapc/script_text.h"
#include "tools/mapc/world_gen.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMaxSheetSide = 4096;  // the largest picture side the kit writes

constexpr const char* kUsage =
    "usage: mapc [--tiles TILES.txt] compile SOURCE.txt OUT.map\n"
    "       mapc [--tiles TILES.txt] decompile IN.map OUT.txt   (OUT '-' writes to stdout)\n"
    "       mapc [--tiles TILES.txt] build MAP_SOURCE_DIR OUT_DIR\n"
    "       mapc texts SCRIPT_SOURCE_DIR OUT_DIR\n"
    "       mapc [--tiles TILES.txt] world PLAN_DIR RUN_DIR   (generated maps and their scripts)\n"
    "       mapc [--tiles TILES.txt] world-sources PLAN_DIR OUT_DIR   (the generated map sources)\n"
    "       mapc [--tiles TILES.txt] alt CONTENT_DIR RUN_DIR   (the alternative world's [U] maps)\n"
    "       mapc [--tiles TILES.txt] render MAP.map OUT.png [--scale N]   (a map's overview)\n"
    "       mapc [--tiles TILES.txt] sheet MAP_DIR OUT_DIR [--alt] [--scale N]   (one per area)\n"
    "       mapc shapes MAP_DIR [--alt]   (each area's shape figures)\n";

// Reads the file in binary mode so the bytes arrive unchanged. It answers false only when the file
// cannot be opened or the stream reports an error other than reaching its end. On a false return,
// *out may still have been overwritten.
bool ReadWhole(const fs::path& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  *out = text.str();
  // The copy through rdbuf reads until end of file, so an eof state alone still counts as success.
  return static_cast<bool>(in) || in.eof();
}

// Writes only when the bytes differ, so unchanged outputs keep their times.
bool WriteWhole(const fs::path& path, const std::string& bytes) {
  // A file that is missing or unreadable just compares as different, and is then written.
  std::string old;
  if (ReadWhole(path, &old) && old == bytes) return true;
  // Truncation replaces the whole old file, so a shorter output leaves no stale tail.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Prints the message with the tool's prefix and returns exit status 1, so a command function can
// end with `return Fail(...)`.
int Fail(const std::string& message) {
  std::cerr << "mapc: " << message << "\n";
  return 1;
}

// Fail for functions that answer true or false.
bool Refuse(const std::string& message) {
  Fail(message);
  return false;
}

// Only regular *.txt files directly in dir are taken, not those in subfolders. The error code is
// ignored, so a missing or unreadable directory yields an empty list. Sorting fixes the processing
// order, and so which error is met first.
std::vector<fs::path> SourcesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, ignored)) {
    if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Read, parse and encode. ParseMapText fills *error with its own "file:line: why", and only a read
// failure is worded here. *bytes is set only on success.
bool CompileFile(const fs::path& source, const TileCatalogue* tiles, std::string* bytes,
                 std::string* error) {
  std::string text;
  if (!ReadWhole(source, &text)) {
    *error = source.string() + ": cannot be read";
    return false;
  }
  MapData map;
  if (!ParseMapText(text, source.string(), tiles, &map, error)) return false;
  *bytes = EncodeMapFile(map);
  return true;
}

// Exit status 0 on success, 1 on a parse or write failure.
int Compile(const fs::path& source, const fs::path& target, const TileCatalogue* tiles) {
  std::string bytes;
  std::string error;
  if (!CompileFile(source, tiles, &bytes, &error)) return Fail(error);
  if (!WriteWhole(target, bytes)) return Fail(target.string() + ": cannot be written");
  return 0;
}

// A map that decodes with any status other than kOk is refused. A target of "-" sends the text to
// standard output instead of a file.
int Decompile(const fs::path& source, const std::string& target, const TileCatalogue* tiles) {
  std::string bytes;
  if (!ReadWhole(source, &bytes)) return Fail(source.string() + ": cannot be read");
  MapData map;
  const MapFileStatus status = DecodeMapFile(bytes, &map);
  if (status != MapFileStatus::kOk) {
    return Fail(source.string() + ": not a map file the game accepts (" +
                MapFileStatusText(status) + ")");
  }
  // Re-encoding the decoded map and comparing it with the input shows whether the file held bytes
  // the decoder dropped. This is only a warning, and the text is still written.
  if (EncodeMapFile(map) != bytes) {
    // Bytes after a name's zero or after the last field mean nothing to the game and are lost.
    std::cerr << "mapc: " << source.string()
              << ": the file holds bytes the map format ignores; the text keeps what the game reads\n";
  }
  const std::string text = FormatMapText(map, tiles);
  if (target == "-") {
    std::cout << text;
    return 0;
  }
  if (!WriteWhole(target, text)) return Fail(target + ": cannot be written");
  return 0;
}

// Unlike the other commands, Build keeps going past a bad source so that every failure is
// reported. It returns 1 if any source failed to compile or write.
int Build(const fs::path& sourceDir, const fs::path& targetDir, const TileCatalogue* tiles) {
  std::error_code made;
  fs::create_directories(targetDir, made);
  const std::vector<fs::path> sources = SourcesIn(sourceDir);
  if (sources.empty()) return Fail(sourceDir.string() + ": no map sources (*.txt)");
  int failures = 0;
  for (const fs::path& source : sources) {
    // A hand-written alternative map is built with the rest of the alternative world (`alt`).
    if (source.stem().string().rfind(kAltMapPrefix, 0) == 0) continue;
    std::string bytes;
    std::string error;
    if (!CompileFile(source, tiles, &bytes, &error)) {
      std::cerr << "mapc: " << error << "\n";
      ++failures;
      continue;
    }
    const fs::path target = targetDir / (source.stem().string() + ".map");
    if (!WriteWhole(target, bytes)) {
      std::cerr << "mapc: " << target.string() << ": cannot be written\n";
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}

// Every source is parsed, with ParseScriptSource appending to scripts, before anything is written.
// A parse error in any source therefore leaves the output directory unchanged. Write failures stop
// at the first one.
int Texts(const fs::path& sourceDir, const fs::path& targetDir) {
  std::error_code made;
  fs::create_directories(targetDir, made);
  std::vector<ScriptFile> scripts;
  for (const fs::path& source : SourcesIn(sourceDir)) {
    std::string text;
    if (!ReadWhole(source, &text)) return Fail(source.string() + ": cannot be read");
    std::string error;
    if (!ParseScriptSource(text, source.string(), source.stem().string(), &scripts, &error)) {
      return Fail(error);
    }
  }
  for (const ScriptFile& script : scripts) {
    if (!WriteWhole(targetDir / script.fileName, script.bytes)) {
      return Fail((targetDir / script.fileName).string() + ": cannot be written");
    }
  }
  return 0;
}

// PLAN_DIR/../en/signs.txt (content/en: the plans' own folder holds plans only): pairs of
// "ja LINES" and "en LINES" lines, the sign's lines joined by '|'.
std::map<std::string, std::string> ReadSignTranslations(const fs::path& path) {
  // A missing file gives an empty map, because getline fails at once. Each "en" line pairs with
  // the most recent "ja" line, and an "en" line before any "ja" line is ignored. A later "en" line
  // for the same Japanese text overwrites the earlier one.
  std::map<std::string, std::string> english;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  std::string japanese;
  while (std::getline(in, line)) {
    // Strips the carriage return of CRLF files so the keys match the script lines exactly.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("ja ", 0) == 0) japanese = line.substr(3);
    if (line.rfind("en ", 0) == 0 && !japanese.empty()) english[japanese] = line.substr(3);
  }
  return english;
}

// The [MSG] blocks of a generated script source whose lines have an English version, as a script
// source in English; empty when none has.
std::string EnglishScriptSource(const std::string& source,
                                const std::map<std::string, std::string>& english) {
  // A block is a line starting with '[' plus its following non-blank, non-'#' lines. Those lines
  // are joined with '|' and the block ends at a blank line, the next header or the end of the
  // text. For example, "[MSG] x" followed by "A" and "B" gives the key "A|B". If english["A|B"] is
  // "C|D", the output is "[MSG] x\nC\nD\n\n".
  std::istringstream in(source);
  std::string out;
  std::string line;
  std::string header;
  std::string joined;
  const auto flush = [&] {
    const auto found = english.find(joined);
    // Blocks whose header is not [MSG], and [MSG] blocks with no translation, are dropped
    // entirely.
    if (header.rfind("[MSG] ", 0) == 0 && found != english.end()) {
      std::string lines = found->second;
      std::replace(lines.begin(), lines.end(), '|', '\n');
      out += header + "\n" + lines + "\n\n";
    }
    header.clear();
    joined.clear();
  };
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '[') {
      flush();
      header = line;
    } else if (!header.empty() && !line.empty() && line[0] != '#') {
      joined += (joined.empty() ? "" : "|") + line;
    } else if (line.empty()) {
      flush();
    }
  }
  flush();
  return out;
}

// Every plan of the directory laid out; the maps compiled into RUN_DIR/map and their scripts into
// RUN_DIR/text (with English versions of the signs PLAN_DIR/../en/signs.txt translates in
// RUN_DIR/text/en), or (sourcesOnly) the map and script sources written into RUN_DIR as they are.
int World(const fs::path& planDir, const fs::path& runDir, const TileCatalogue* tiles, bool sourcesOnly) {
  // In sources-only mode the map sources go straight into RUN_DIR. Scripts go to RUN_DIR/text in
  // both modes.
  const fs::path mapDir = sourcesOnly ? runDir : runDir / "map";
  const fs::path textDir = runDir / "text";
  std::error_code made;
  fs::create_directories(mapDir, made);
  fs::create_directories(textDir, made);
  const std::map<std::string, std::string> english =
      ReadSignTranslations(planDir / ".." / "en" / "signs.txt");
  // The English folder is made only when compiling and some translation exists.
  if (!sourcesOnly && !english.empty()) fs::create_directories(textDir / "en", made);
  // Any failure stops the whole run, and outputs already written stay in place.
  for (const fs::path& planPath : SourcesIn(planDir)) {
    std::string plan;
    if (!ReadWhole(planPath, &plan)) return Fail(planPath.string() + ": cannot be read");
    GeneratedArea area;
    std::string error;
    if (!GenerateArea(plan, planPath.string(), &area, &error)) return Fail(error);
    for (const GeneratedText& map : area.maps) {
      // Starts as the source text, which is written as is in sources-only mode; when compiling it
      // is replaced by the encoded binary.
      std::string bytes = map.text;
      if (!sourcesOnly) {
        MapData data;
        // The " (generated)" suffix marks the name used in parse error messages, since the text
        // has no file on disk.
        if (!ParseMapText(map.text, map.name + " (generated)", tiles, &data, &error)) return Fail(error);
        bytes = EncodeMapFile(data);
      }
      const fs::path target = mapDir / (map.name + (sourcesOnly ? ".txt" : ".map"));
      if (!WriteWhole(target, bytes)) return Fail(target.string() + ": cannot be written");
    }
    for (const GeneratedText& source : area.scripts) {
      if (sourcesOnly) {
        if (!WriteWhole(textDir / (source.name + ".txt"), source.text)) return Fail("cannot write scripts");
        continue;
      }
      std::vector<ScriptFile> scripts;
      if (!ParseScriptSource(source.text, source.name + " (generated)", source.name, &scripts, &error)) {
        return Fail(error);
      }
      for (const ScriptFile& script : scripts) {
        if (!WriteWhole(textDir / script.fileName, script.bytes)) {
          return Fail((textDir / script.fileName).string() + ": cannot be written");
        }
      }
      // The English scripts are parsed under the same source.name, so their file names match the
      // Japanese ones and differ only by the en folder.
      const std::string englishSource = EnglishScriptSource(source.text, english);
      if (englishSource.empty()) continue;
      std::vector<ScriptFile> englishScripts;
      if (!ParseScriptSource(englishSource, source.name + " (generated, English)", source.name,
                             &englishScripts, &error)) {
        return Fail(error);
      }
      for (const ScriptFile& script : englishScripts) {
        if (!WriteWhole(textDir / "en" / script.fileName, script.bytes)) {
          return Fail((textDir / "en" / script.fileName).string() + ": cannot be written");
        }
      }
    }
  }
  return 0;
}

// Every map of the world again as the alternative world has it: RUN_DIR/map/[U]<name>.map.
int AltWorld(const fs::path& contentDir, const fs::path& runDir, const TileCatalogue* tiles) {
  // BuildAltWorld produces the data; here each map is only encoded and written with kAltMapPrefix
  // in front of its name.
  std::vector<NamedMap> maps;
  std::string error;
  if (!BuildAltWorld(contentDir, tiles, &maps, &error)) return Fail(error);
  std::error_code made;
  fs::create_directories(runDir / "map", made);
  for (const NamedMap& map : maps) {
    const fs::path target = runDir / "map" / (kAltMapPrefix + map.name + ".map");
    if (!WriteWhole(target, EncodeMapFile(map.data))) return Fail(target.string() + ": cannot be written");
  }
  return 0;
}

// The options after a command's paths: --scale N (1 to 32) and --alt. False on anything else.
struct ViewOptions {
  int scale = 0;  // 0: the command's own
  // Set by --alt; main rejects it for render, which detects the alternative world from the file
  // name instead.
  bool alt = false;
};
// first is the index just after the command's paths. A repeated option keeps the last value. A
// trailing --scale with no value falls through to the final branch and fails.
bool ParseViewOptions(const std::vector<std::string>& args, size_t first, ViewOptions* out) {
  for (size_t i = first; i < args.size(); ++i) {
    if (args[i] == "--alt") {
      out->alt = true;
    } else if (args[i] == "--scale" && i + 1 < args.size()) {
      const std::string& value = args[++i];
      // At most two digits, checked before stoi, so stoi never sees text it would throw on.
      if (value.empty() || value.size() > 2 || value.find_first_not_of("0123456789") != std::string::npos) return false;
      out->scale = std::stoi(value);
      if (out->scale < 1 || out->scale > kRenderScaleMax) return false;
    } else {
      return false;
    }
  }
  return true;
}

// On failure the message is already printed and *map may be partly filled.
bool ReadMap(const fs::path& path, MapData* map) {
  std::string bytes;
  if (!ReadWhole(path, &bytes)) return Refuse(path.string() + ": cannot be read");
  const MapFileStatus status = DecodeMapFile(bytes, map);
  if (status != MapFileStatus::kOk) {
    return Refuse(path.string() + ": not a map file the game accepts (" + MapFileStatusText(status) + ")");
  }
  return true;
}

int Render(const fs::path& source, const fs::path& target, const ViewOptions& view, const TileCatalogue* tiles) {
  MapData map;
  if (!ReadMap(source, &map)) return 1;
  const std::string name = source.stem().string();
  RenderOptions options;
  options.scale = view.scale > 0 ? view.scale : kRenderScaleDefault;
  // The world is judged from the file name's prefix.
  options.alt = name.rfind(kAltMapPrefix, 0) == 0;
  options.tiles = tiles;
  if (!WritePicture(target.string(), RenderMap(map, name, options))) {
    return Fail(target.string() + ": cannot be written");
  }
  return 0;
}

// The maps of one world in MAP_DIR by area prefix ("Blue_", or "[U]Blue_" for the alternative
// world); names without a grid place are left out.
bool MapsByArea(const fs::path& mapDir, bool alt, std::map<std::string, std::vector<SheetMap>>* areas) {
  // The iteration error is checked only after the loop, where an unreadable directory reports
  // itself.
  std::vector<fs::path> files;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(mapDir, error)) {
    if (entry.is_regular_file() && entry.path().extension() == ".map") files.push_back(entry.path());
  }
  if (error) return Refuse(mapDir.string() + ": cannot be read");
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::string name = file.stem().string();
    AreaCell cell;
    // Skips maps of the other world and names that SplitMapName cannot place on the grid. An
    // unreadable map, by contrast, aborts the whole command.
    if ((name.rfind(kAltMapPrefix, 0) == 0) != alt || !SplitMapName(name, &cell)) continue;
    SheetMap map{name, {}};
    if (!ReadMap(file, &map.data)) return false;
    (*areas)[cell.prefix].push_back(std::move(map));
  }
  if (areas->empty()) return Refuse(mapDir.string() + ": no maps of the form Prefix_X-Y.map");
  return true;
}

// Each area is drawn as one PNG, in prefix order, with its maps in file-name order as MapsByArea
// collected them.
int Sheets(const fs::path& mapDir, const fs::path& outDir, const ViewOptions& view, const TileCatalogue* tiles) {
  std::map<std::string, std::vector<SheetMap>> areas;
  if (!MapsByArea(mapDir, view.alt, &areas)) return 1;
  std::error_code made;
  fs::create_directories(outDir, made);
  for (const auto& [prefix, maps] : areas) {
    RenderOptions options;
    options.alt = view.alt;
    options.tiles = tiles;
    // The largest scale up to the one asked for whose sheet a PNG of the kit can hold.
    options.scale = view.scale > 0 ? view.scale : kSheetScaleDefault;
    // The scale drops by one until both sides of the sheet fit within kMaxSheetSide, or scale 1 is
    // reached. For example, if scale 4 gives a 6000-pixel side, 3 gives 4500 and 2 gives 3000, the
    // sheet is drawn at scale 2. At scale 1 it is drawn even if it is still too large.
    for (int width = 0, height = 0;; --options.scale) {
      SheetSize(maps, options.scale, &width, &height);
      if ((width <= kMaxSheetSide && height <= kMaxSheetSide) || options.scale == 1) break;
    }
    // The shrink is reported only when the user asked for a scale explicitly.
    if (view.scale > 0 && options.scale != view.scale) {
      std::cerr << "mapc: " << prefix << " drawn at scale " << options.scale << " to fit\n";
    }
    // The trailing '_' is cut, so the prefix "Blue_" is written as Blue.png.
    const std::string title = prefix.substr(0, prefix.size() - 1);  // without the '_'
    const fs::path target = outDir / (title + ".png");
    if (!WritePicture(target.string(), RenderSheet(title, maps, options))) {
      return Fail(target.string() + ": cannot be written");
    }
  }
  return 0;
}

// Writes the figures of every map in every area to standard output as a single batch.
int Shapes(const fs::path& mapDir, const ViewOptions& view) {
  std::map<std::string, std::vector<SheetMap>> areas;
  if (!MapsByArea(mapDir, view.alt, &areas)) return 1;
  std::vector<NamedShape> shapes;
  for (const auto& [prefix, maps] : areas) {
    for (const SheetMap& map : maps) shapes.push_back({map.name, ShapeOfMap(map.data)});
  }
  for (const std::string& line : ShapeFigures(shapes)) std::cout << line << "\n";
  return 0;
}

// Any error is printed here, so the caller only needs to return 1.
bool LoadTiles(const fs::path& path, TileCatalogue* tiles) {
  std::string text;
  if (!ReadWhole(path, &text)) {
    Fail(path.string() + ": cannot be read");
    return false;
  }
  std::string error;
  if (!ParseTileCatalogue(text, path.string(), tiles, &error)) {
    Fail(error);
    return false;
  }
  return true;
}

}  // namespace

// Exit status 0 means success, 1 means a failure while working, and 2 means a malformed command
// line.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  TileCatalogue catalogue;
  const TileCatalogue* tiles = nullptr;
  // --tiles is recognised only as the first argument. It is then erased so the command word is
  // always args[0].
  if (args.size() >= 2 && args[0] == "--tiles") {
    if (!LoadTiles(args[1], &catalogue)) return 1;
    tiles = &catalogue;
    args.erase(args.begin(), args.begin() + 2);
  }
  // The views take options after their paths.
  ViewOptions view;
  if (!args.empty() && (args[0] == "render" || args[0] == "sheet" || args[0] == "shapes")) {
    // The count includes the command word: shapes has one path after it, render and sheet have
    // two, and the options start at that index.
    const size_t paths = args[0] == "shapes" ? 2 : 3;
    if (args.size() < paths || !ParseViewOptions(args, paths, &view) || (args[0] == "render" && view.alt)) {
      std::cerr << kUsage;
      return 2;
    }
    if (args[0] == "render") return Render(args[1], args[2], view, tiles);
    if (args[0] == "sheet") return Sheets(args[1], args[2], view, tiles);
    return Shapes(args[1], view);
  }
  // Every other command takes exactly two paths and no options.
  if (args.size() != 3) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string& command = args[0];
  if (command == "compile") return Compile(args[1], args[2], tiles);
  if (command == "decompile") return Decompile(args[1], args[2], tiles);
  if (command == "build") return Build(args[1], args[2], tiles);
  if (command == "texts") return Texts(args[1], args[2]);
  if (command == "world") return World(args[1], args[2], tiles, false);
  if (command == "world-sources") return World(args[1], args[2], tiles, true);
  if (command == "alt") return AltWorld(args[1], args[2], tiles);
  std::cerr << kUsage;
  return 2;
}
