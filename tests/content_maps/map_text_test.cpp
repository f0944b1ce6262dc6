// The map tool's text form: any map survives binary -> text -> binary unchanged, malformed
// sources are refused with the file and line, the ground legend picks its edges, and script
// sources turn into the files the game opens or are refused with the line.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "tools/mapc/map_text.h"
#include "tools/mapc/script_text.h"

namespace {

// Source text is UTF-8 while this file's plain literals are Shift-JIS: u8 literals keep it UTF-8.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// The smallest source the parser accepts: a grid of 48 empty rows after the given lines.
std::string Source(const std::string& lines, const std::vector<std::string>& rows = {}) {
  // The directive lines come first and the grid keyword follows them. Each grid row is one text
  // line, and any row the vector lacks is written as an empty line, which the parser reads as a
  // row of empty cells.
  std::string text = lines + "grid\n";
  // The loop always writes kMapRows lines, so any rows past kMapRows in the vector are dropped.
  // For example, {"#=", "", ".#"} gives three filled lines and then 45 empty ones.
  for (int r = 0; r < kMapRows; ++r) text += (r < static_cast<int>(rows.size()) ? rows[r] : "") + "\n";
  return text;
}

// Formats the map as text, parses it back and encodes the result, so that the caller can compare
// it with the original's bytes. If the parse fails, the expectation prints the error and the whole
// text, and the default map is encoded.
std::string Reencode(const MapData& map, const TileCatalogue* tiles) {
  const std::string text = FormatMapText(map, tiles);
  MapData again;
  std::string error;
  // The name "written.txt" only shows up in error messages.
  EXPECT_TRUE(ParseMapText(text, "written.txt", tiles, &again, &error)) << error << "\n" << text;
  return EncodeMapFile(again);
}

// A two-tile catalogue in the form 'id name attribute description'. The comment line and the blank
// line check that the parser skips both.
TileCatalogue SmallCatalogue() {
  TileCatalogue tiles;
  std::string error;
  EXPECT_TRUE(ParseTileCatalogue("# a comment\n\n1 block 14 the block\n9 floor 10 a floor\n", "t.txt",
                                 &tiles, &error))
      << error;
  return tiles;
}

// Extreme values check that no field is clamped or lost through text: tile ids INT_MAX, INT_MIN
// and negatives, attributes at ids 0 and 255, and negative object numbers.
TEST(MapTextRoundTrip, EveryFieldSurvivesBinaryToTextToBinary) {
  MapBuilder built;
  built.TileSet("chip_home.png").Background("bg home #1.png").Music("BGM_\x83\x5C.mp3");
  built.Tile(0, 0, 9).Tile(77, 47, -5).Tile(40, 20, INT_MAX).Tile(41, 20, INT_MIN);
  built.Attr(0, 3).Attr(9, 10).Attr(255, -7).Attr(1, 14);
  built.Enemy(-3, 99, 15).Enemy(5, 6, 0).RandomSpawn(0, 1).RandomSpawn(8, -2).EnemySet(12);
  // Both the three-number and the four-number forms of Gate are used.
  built.Box(1, 2, 37).Box(3, 4, 99).Gate(0, 17, 28).Gate(2, 5, 6, 7).Gate(3, 0, 0, 0);
  built.Platform(18, 29, 1).Platform(-1, 2, 9);
  built.Flag(1).Flag(5, 3);
  MapData map = built.Data();
  // The builder is given no header here, so the value is set on the data; the round trip must keep
  // it as well.
  map.header = 0x1234;
  const std::string bytes = EncodeMapFile(map);
  const TileCatalogue tiles = SmallCatalogue();
  // With the catalogue, the writer may give attributes as the catalogue's table plus differences.
  // Both forms must encode to identical bytes.
  EXPECT_EQ(Reencode(map, nullptr), bytes);
  EXPECT_EQ(Reencode(map, &tiles), bytes) << "the standard table plus differences";
}

// Ids come from a range of 300 values, more than there are key characters, so the writer has to
// fall back to cell lines for some of them.
TEST(MapTextRoundTrip, MoreTileIdsThanKeysBecomeCellLines) {
  // The fixed seed 7 makes the ids the same on every run.
  std::mt19937 random(7);
  MapBuilder built;
  for (int c = 0; c < kMapColumns; ++c) {
    // random() % 300 gives 0..299, and subtracting 20 gives -20..279.
    for (int r = 0; r < kMapRows; ++r) built.Tile(c, r, static_cast<int>(random() % 300) - 20);
  }
  const std::string bytes = built.Bytes();
  const std::string text = FormatMapText(built.Data(), nullptr);
  // The search starts at "\n", so "cell" only matches at the start of a line.
  EXPECT_NE(text.find("\ncell "), std::string::npos);
  EXPECT_EQ(Reencode(built.Data(), nullptr), bytes);
}

TEST(MapTextRoundTrip, NamesThatAreNotReadableTextAreWrittenAsEscapedBytes) {
  MapData map;
  map.tileSetName = "\x81";            // a lone lead byte: the reader refuses it
  map.musicName = "a\"b#c d.mp3";      // quote, '#' and space
  map.backgroundName = "\x82\xA0.png";  // a Shift-JIS character
  const std::string text = FormatMapText(map, nullptr);
  // The name must be written quoted and with its byte escaped.
  EXPECT_NE(text.find("tileset \"\\x81\""), std::string::npos) << text;
  MapData again;
  std::string error;
  EXPECT_FALSE(ParseMapText(text, "m.txt", nullptr, &again, &error));
  EXPECT_NE(error.find("m.txt:2:"), std::string::npos) << error;
  // With a readable tileset name, the quote, '#', space and Shift-JIS names must all come back
  // byte for byte.
  map.tileSetName = "chip.png";
  EXPECT_EQ(Reencode(map, nullptr), EncodeMapFile(map));
}

TEST(MapTextParse, ObjectsFlagsAndLegendReadAsWritten) {
  const std::string text = Source(
      "# comment\n"
      "tileset chip_slime.png   # a trailing comment\n"
      "music \"BGM Slime.mp3\"\n"
      "attr 8-10 10\n"
      "enemyset 1\n"
      "random 1 0 0 0 0 0 0 0 1\n"
      "enemy 48 33 4\n"
      "box 14 40 22\n"
      "gate 2 35 14\n"
      "platform 18 29 1\n"
      "flag dark\n"
      "flag slow-magic\n"
      "tile # 52\n"
      "tile = 9\n",
      {"#=", "", ".#"});
  MapData map;
  std::string error;
  ASSERT_TRUE(ParseMapText(text, "m.txt", nullptr, &map, &error)) << error;
  EXPECT_EQ(map.tileSetName, "chip_slime.png");
  EXPECT_EQ(map.musicName, "BGM Slime.mp3");
  // "attr 8-10 10" is inclusive at both ends: ids 8 and 10 are set and id 7 is left at 0.
  EXPECT_EQ(map.attrs.attr[7], 0);
  EXPECT_EQ(map.attrs.attr[8], 10);
  EXPECT_EQ(map.attrs.attr[10], 10);
  EXPECT_EQ(map.enemyCount, 1);
  EXPECT_EQ(map.enemies[0].templateSlot, 4);
  // The nine numbers of 'random' fill slots 0..8, so the final 1 lands in slot 8.
  EXPECT_EQ(map.randomSpawnAllowed[8], 1);
  EXPECT_EQ(map.boxes[0].contents, 22);
  // A listed gate reads as closed and an unlisted gate stays at 0.
  EXPECT_EQ(map.gates[2].closed, 1);
  EXPECT_EQ(map.gates[2].column, 35);
  EXPECT_EQ(map.gates[0].closed, 0);
  EXPECT_EQ(map.platforms[0].mode, 1);
  EXPECT_EQ(map.mapFlags[kMapFlagDark], 1);
  EXPECT_EQ(map.mapFlags[kMapFlagSlowMagic], 1);
  // Cells are stored column by column at c * kMapRows + r, so with 48 rows cell (1, 0) is
  // cells[48]. Row 0 "#=" gives 52 at column 0 and 9 at column 1.
  EXPECT_EQ(map.tiles.cells[0 * kMapRows + 0], 52);
  EXPECT_EQ(map.tiles.cells[1 * kMapRows + 0], 9);
  EXPECT_EQ(map.tiles.cells[1 * kMapRows + 2], 52);
  EXPECT_EQ(map.tiles.cells[77 * kMapRows + 47], 0) << "short rows and the rest are empty";
}

TEST(MapTextParse, MalformedSourcesNameTheFileAndLine) {
  // 79 dots, one more than the 78 cells a row may hold.
  const std::string forty = std::string(79, '.');
  struct Case {
    std::string text;
    std::string expected;  // "m.txt:LINE: " and part of the reason
  };
  // Errors are matched by substring, so some cases give only part of the reason.
  const std::vector<Case> cases = {
      {Source("colour red\n"), "m.txt:1: unknown directive 'colour'"},
      {Source("enemyset\n"), "m.txt:1: 'enemyset' takes 1 number"},
      {Source("enemy 1 2 x\n"), "m.txt:1: 'x' is not a whole number"},
      {Source("enemy 1 2 16\n"), "m.txt:1: an enemy's template slot is 0-15"},
      {Source("random 1 2\n"), "m.txt:1: 'random' takes 9 numbers"},
      {Source("enemy 1 2 99999999999\n"), "not a whole number"},
      {Source("gate 4 1 1\n"), "m.txt:1: a gate index is 0-3"},
      {Source("gate 1 1 1\ngate 1 2 2\n"), "m.txt:2: gate 1 is given twice"},
      {Source("attr 256 1\n"), "m.txt:1: 'attr' takes an id or a range"},
      {Source("attr 9-3 1\n"), "m.txt:1: 'attr' takes an id or a range"},
      {Source("attributes standard\n"), "m.txt:1: 'attributes standard' needs the tile catalogue"},
      {Source("flag bright\n"), "m.txt:1: unknown flag 'bright'"},
      {Source("tile . 3\n"), "m.txt:1: a key is one printable character other than '.'"},
      {Source("tile ab 3\n"), "m.txt:1: 'tile' takes one key character"},
      {Source("tile a 3\ntile a 4\n"), "m.txt:2: key 'a' is defined twice"},
      {Source("tile a grass\n"), "m.txt:1: 'grass' is neither a tile id nor 'ground'"},
      {Source("", {"..z"}), "m.txt:2: column 2: key 'z' is not in the legend"},
      {Source("", {"", forty}), "m.txt:3: a grid row has at most 78 cells"},
      {"tileset a.png\ngrid\n....\n", "m.txt:3: the grid has 1 rows; it needs 48"},
      {"tileset a.png\n", "m.txt:1: no grid"},
      {Source("tileset ../save/x.png\n"), "m.txt:1: a name may not hold"},
      {Source("music \"open\n"), "m.txt:1: a quoted name is not closed"},
      {Source("music \"a\\qb\"\n"), "m.txt:1: unknown escape"},
      {Source("tileset a.png\ntileset b.png\n"), "m.txt:2: 'tileset' is given twice"},
      {Source("tileset " + std::string(256, 'a') + "\n"), "m.txt:1: a name is at most 255 bytes"},
      {Source("cell 1 1 5\n"), "m.txt:1: 'cell' lines come after the grid"},
      {Source("") + "cell 78 0 5\n", "m.txt:50: a cell is column 0-77, row 0-47"},
      {Source("") + "tile a 3\n", "m.txt:50: legend lines come before the grid"},
      {Source("") + "grid\n", "m.txt:50: a second grid"},
  };
  // kMaxTreasureBoxes + 1 box lines; the 17th line is refused, which matches the "more than 16"
  // message.
  std::string tooMany;
  for (int i = 0; i <= kMaxTreasureBoxes; ++i) tooMany += "box 1 1 0\n";
  // Every case must fail and report its expected text. The overflowing 99999999999 is refused as
  // not a whole number, and that case's line is not checked.
  for (const Case& c : cases) {
    MapData map;
    std::string error;
    EXPECT_FALSE(ParseMapText(c.text, "m.txt", nullptr, &map, &error)) << c.text;
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
  }
  MapData map;
  std::string error;
  EXPECT_FALSE(ParseMapText(Source(tooMany), "m.txt", nullptr, &map, &error));
  EXPECT_NE(error.find("m.txt:17: more than 16 treasure boxes"), std::string::npos) << error;
}

TEST(MapTextParse, GroundKeysChooseTheirEdgesByNeighbours) {
  // A 4 x 3 block in open space, and ground that runs on past the grid's left edge.
  const std::string text = Source("tile # ground\n", {"", ".####", ".####", ".####", "", "#", "#"});
  MapData map;
  std::string error;
  ASSERT_TRUE(ParseMapText(text, "m.txt", nullptr, &map, &error)) << error;
  // Reads cells in the same column-major order that the parser writes them in.
  const auto at = [&map](int c, int r) { return map.tiles.cells[c * kMapRows + r]; };
  EXPECT_EQ(at(1, 1), 40) << "top-left corner";
  // Two ids are accepted here, so the test does not fix which of them the parser picks.
  EXPECT_TRUE(at(2, 1) == 41 || at(2, 1) == 42) << "top edge";
  EXPECT_EQ(at(4, 1), 43) << "top-right corner";
  EXPECT_EQ(at(1, 2), 48) << "left edge";
  EXPECT_TRUE(at(2, 2) == 49 || at(2, 2) == 50) << "inside";
  EXPECT_EQ(at(4, 2), 51) << "right edge";
  EXPECT_EQ(at(1, 3), 56);
  EXPECT_EQ(at(4, 3), 59);
  // This is the same id as the top-right corner at (4, 1). Above (0, 4) and to the right (1, 5)
  // are empty, and the off-grid left side counts as ground.
  EXPECT_EQ(at(0, 5), 43) << "off the grid counts as ground: the column is a right edge";
  // GroundTileFor is called directly with eight neighbour flags and two further numbers, both 0 in
  // these calls.
  EXPECT_EQ(GroundTileFor(true, true, true, true, false, true, true, true, 0, 0), 32);
  EXPECT_EQ(GroundTileFor(false, false, false, false, false, false, false, false, 0, 0), 39);
  EXPECT_EQ(GroundTileFor(false, false, true, true, false, false, false, false, 0, 0), 45);
  EXPECT_EQ(GroundTileFor(true, true, false, false, false, false, false, false, 0, 0), 37);
}

TEST(MapTextParse, TileCatalogueLinesAreCheckedToo) {
  TileCatalogue tiles;
  std::string error;
  EXPECT_FALSE(ParseTileCatalogue("1 block 14 x\n300 far 0 x\n", "tiles.txt", &tiles, &error));
  EXPECT_EQ(error, "tiles.txt:2: expected 'id name attribute description' with an id 0-255");
}

// ---- script sources ----------------------------------------------------------------------------

TEST(ScriptSource, BlocksBecomeTheFilesTheGameOpens) {
  // u8 literals keep the source UTF-8; the expected bytes below are plain literals and so
  // Shift-JIS.
  const std::string text = Utf8(
      u8"# comment\n"
      u8"\n"
      u8"[MSG] 05-43\n"
      u8"ようこそ\n"
      u8"\n"
      u8"三行目\n"
      u8"\n"
      u8"\n"
      u8"[MOVE] 70-43\n"
      u8"Practice_2-1\n"
      u8"3\n"
      u8"-1\n"
      u8"[BOSS] 00\n"
      u8"倒した！\n"
      u8"[MSG] 123-07\n"
      u8"x\n");
  std::vector<ScriptFile> files;
  std::string error;
  // The map name "Practice_1-1" goes into the names of the [MSG] and [MOVE] files.
  ASSERT_TRUE(ParseScriptSource(text, "Practice_1-1.txt", "Practice_1-1", &files, &error)) << error;
  // There are four headers and so four files. The comment and blank lines before the first header
  // make no file.
  ASSERT_EQ(files.size(), 4u);
  // A message file is named "[MSG] ", the map name, "_" and the header's CC-RR.
  EXPECT_EQ(files[0].fileName, "[MSG] Practice_1-1_05-43.txt");
  EXPECT_EQ(files[0].bytes, std::string("ようこそ\n\n三行目\n"))
      << "Shift-JIS lines; the empty middle line keeps its row, trailing ones are dropped";
  // The header "05-43" gives column 5 and row 43.
  EXPECT_EQ(files[0].column, 5);
  EXPECT_EQ(files[0].row, 43);
  EXPECT_EQ(files[1].fileName, "[MOVE] Practice_1-1_70-43.txt");
  EXPECT_EQ(files[1].bytes, "Practice_2-1\n3\n-1\n");
  // The boss file's name holds no map name.
  EXPECT_EQ(files[2].fileName, "[BOSS] 00.txt");
  // A three-digit column is accepted here, while the next test refuses a one-digit column and a
  // three-digit row.
  EXPECT_EQ(files[3].fileName, "[MSG] Practice_1-1_123-07.txt");
}

TEST(ScriptSource, MalformedBlocksNameTheFileAndLine) {
  const std::string shop18 = "[SHOP] 27-41\nhi\nbg.png\n-\nx\n8\n100\n-1\nx\n9\n100\n-1\nx\n11\n100\n-1\nx\n13\n100\n";
  struct Case {
    std::string text;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"hello\n", "s.txt:1: text before the first"},
      {"[NOTE] 01-02\nx\n", "s.txt:1: unknown header"},
      {"[MSG] 5-43\nx\n", "s.txt:1: a header is \"[MSG] CC-RR\""},
      {"[MSG] 05-043\nx\n", "s.txt:1: a header is"},
      {"[MSG] 05_43\nx\n", "s.txt:1: a header is"},
      {"[BOSS] 0\nx\n", "s.txt:1: a boss header is"},
      {"[MSG] 05-43\n", "s.txt:1: a message has 1 to 5 lines; this one has 0"},
      {"[MSG] 05-43\n1\n2\n3\n4\n5\n6\n", "s.txt:1: a message has 1 to 5 lines; this one has 6"},
      {"[MOVE] 05-43\nHome_1-1\n40\n", "s.txt:1: a move has 3 lines"},
      {"[MOVE] 05-43\nHome_1-1\nforty\n41\n", "s.txt:3: a move's column and row are whole numbers"},
      {shop18, "s.txt:1: a shop has 19 lines; this one has 18"},
      {shop18 + "x\n", "s.txt:20: a shop's article code, price and sold-out slot are whole numbers"},
      {"[MSG] 05-43\n" + std::string(256, 'a') + "\n", "s.txt:2: a line is at most 255 bytes"},
      {"[MSG] 05-43\n" + Utf8(u8"\U0001F600") + "\n", "s.txt:2: a character that Shift-JIS cannot hold"},
      {"[MSG] 05-43\nx\n[MSG] 05-43\ny\n", "s.txt:3: a second script named \"[MSG] Map_1-1_05-43.txt\""},
  };
  for (const Case& c : cases) {
    std::vector<ScriptFile> files;
    std::string error;
    EXPECT_FALSE(ParseScriptSource(c.text, "s.txt", "Map_1-1", &files, &error)) << c.text;
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
  }
}

}  // namespace
