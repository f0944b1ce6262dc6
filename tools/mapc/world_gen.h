// The world generator: lays out the regular maps of an area from its plan (content/world/*.txt)
// as map sources and script sources, the same text a hand-written map would be. The same plan
// always gives the same text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct GeneratedText {
  std::string name;  // the map's name ("Main_2-3"); a script source's stem is the same name
  std::string text;
};

struct GeneratedArea {
  std::vector<GeneratedText> maps;     // map sources, for ParseMapText
  std::vector<GeneratedText> scripts;  // script sources, for ParseScriptSource (may be empty)
};

// Reads a plan and lays out every map of its grid that the plan does not leave to a hand-written
// source. On a mistake in the plan returns false with "file:line: why" in *error.
// With alt the maps are those of the alternative world's base: the same maps to the cell, with
// the plan's `altboxes` added on their floors (names stay without "[U]").
bool GenerateArea(std::string_view plan, const std::string& fileName, GeneratedArea* out,
                  std::string* error, bool alt = false);

// The floor rows of the three storeys of a generated map, bottom first. A hand-written map that
// joins a generated one at a side edge opens the four rows above one of these floors.
constexpr int kStoreyFloors[3] = {44, 30, 15};
