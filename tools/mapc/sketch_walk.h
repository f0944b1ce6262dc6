// A generated map before it is written out: its grid of legend characters, and the player's
// movement over it alone. The world generator lays a map out in rooms of many kinds and keeps
// only a layout on which every way in leads to every way out, every box and every icon, and no
// place is a dead end; otherwise it tries the next layout.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace worldgen {

constexpr int kColumns = 78;  // stored columns; 76 and 77 repeat column 75
constexpr int kRows = 48;     // stored rows; row 47 repeats row 46
constexpr int kLastColumn = 75;
constexpr int kLastRow = 46;

struct Sketch {
  std::array<std::array<char, kRows>, kColumns> grid{};

  char& At(int c, int r) { return grid[c][r]; }
  char At(int c, int r) const { return c < 0 || c >= kColumns || r < 0 || r >= kRows ? '#' : grid[c][r]; }
  bool Open(int c, int r) const { return At(c, r) == '.'; }
  bool Inside(int c, int r) const { return c >= 0 && c < kColumns && r >= 0 && r < kRows; }
  void Fill(int c0, int r0, int c1, int r1, char ch) {
    for (int c = c0; c <= c1; ++c) {
      for (int r = r0; r <= r1; ++r) {
        if (Inside(c, r)) grid[c][r] = ch;
      }
    }
  }
  // A one-way walkway from column `from` to `to` on row r.
  void Walkway(int from, int to, int r) {
    for (int c = from; c <= to; ++c) {
      if (Inside(c, r)) grid[c][r] = from == to ? '-' : (c == from ? '<' : (c == to ? '>' : '='));
    }
  }
};

// The tile attribute a legend character of the generator stands for (0 open, 9 a platform's
// turn, 10 one-way, 11 breakable, 12 spikes, 13 crumbling, 14 solid).
int SketchAttribute(char ch);

// The ways in and out of one map.
struct SketchDoor {
  enum Kind { kSide, kTop, kBottom } kind = kSide;
  int at = 0;          // side: the floor row; top and bottom: the first of the shaft's columns
  bool right = false;  // side: the right edge
};

struct SketchPlatform {
  int column = 0, row = 0, mode = 0;
};

// A cell that must be reached: a box (stood beside or under) or an icon (stood at).
struct SketchTarget {
  int column = 0, row = 0;
  bool box = false;
};

// The player's movement over the sketch as the world's content check follows it: walking,
// jumps of up to three rows and four columns, one-way floors, crumbling blocks, platforms along
// their paths, breakable walls as open. Returns "" when every door leads to every other door,
// every target is reached and every place reached leads back out; else the first fault. The
// standing places reached (column, floor row) go to *reached when it is given.
std::string CheckSketch(const Sketch& sketch, const std::vector<SketchDoor>& doors,
                        const std::vector<SketchPlatform>& platforms, const std::vector<SketchTarget>& targets,
                        std::vector<std::pair<int, int>>* reached = nullptr);

}  // namespace worldgen
