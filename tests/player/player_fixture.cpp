// Test scaffolding for the player and weapons tests.
#include "tests/player/player_fixture.h"
#include "app/reset_all_state.h"
#include "tests/support/test_support.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "enemies/enemy.h"
#include "items/hud.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "player/damage.h"
#include "player/player.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "player/shot_select.h"
#include "player/shots.h"
#include "savegame/new_game.h"
#include "scenes/title.h"
#include "shell/assets.h"
#include "shell/input.h"
#include "shell/shell_state.h"
#include "world/map_load.h"
#include "world/play_frame.h"
#include "world/world_state.h"

namespace player_test {
namespace {

using testsupport::WavBytes;

// A colour per sheet cell that is never the transparent green.
uint32_t CellColour(int cell, int salt) {
  // The green channel is taken mod 200, so it is always below 255 and no cell can come out as the
  // transparent 0x00FF00.
  const uint32_t r = (cell * 37 + salt * 71) % 256;
  const uint32_t g = (cell * 91 + 50 + salt * 13) % 200;
  const uint32_t b = (cell * 53 + 90 + salt * 29) % 256;
  return (r << 16) | (g << 8) | b;
}

// Each cell its own colour, a transparent corner and a dark right edge, so that a golden frame
// shows which cell landed where and which way round.
std::function<uint32_t(int, int)> SheetPattern(int cellW, int cellH, int columns, int salt) {
  // Cell size, column count and salt are captured by value, so the pattern outlives the call that
  // made it.
  return [=](int x, int y) -> uint32_t {
    const int cx = x % cellW;
    const int cy = y % cellH;
    // The top-left 4 x 4 corner of each cell is the colour set transparent in SetUp.
    if (cx < 4 && cy < 4) return 0x00FF00;
    if (cx >= cellW - 2) return 0x101010;
    // Cells are numbered row by row: in a 5-column sheet of 64-pixel cells, pixel (130, 70) lies
    // in cell 1 * 5 + 2 = 7.
    return CellColour((y / cellH) * columns + x / cellW, salt);
  };
}

}  // namespace

// Each test gets a fresh temporary start directory with headless output and no scripted input.
void PlayerTest::SetUp() {
  dir_ = testsupport::MakeTempDir("player_test");
  ASSERT_FALSE(dir_.empty());
  platform::UseHeadlessBackend(true);
  platform::SetStartDirectory(dir_.string());
  platform::SetScriptedInput({});
  // Every sound-effect file is written before PlatformInit and LoadSharedAssets, so those calls
  // find every file they try to load.
  for (const char* file : kSoundEffectFiles) WriteFile(std::string("sound/") + file, WavBytes(5));
  ASSERT_EQ(PlatformInit(), 0);
  ResetAllState();
  ReadStartDirectory();
  SetTransparentColor(0, 255, 0);
  SetBlendMode(kBlendOpaque, 0);
  LoadSharedAssets();
  // The pose id is set to -1 before SetPose(kPoseStand).
  player.poseId = -1;
  SetPose(kPoseStand);
}

// Teardown ends the platform, clears all global state and removes the temporary directory,
// ignoring any error from the removal.
void PlayerTest::TearDown() {
  PlatformEnd();
  ResetAllState();
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

// Block attributes are set first; a negative floor row gives a map with no floor, and otherwise
// the floor spans columns 0 to 75.
MapBuilder PlayerTest::BaseMap(int floorRow) {
  MapBuilder map;
  map.Attr(kBlockId, kSolidAttr)
      .Attr(kFloorId, kSolidAttr)
      .Attr(kOneWayId, 10)
      .Attr(kSpikesId, 12)
      .Attr(kCrumbleId, 13)
      .Attr(kBreakableId, 11)
      .Attr(kIconId, 3);
  if (floorRow >= 0) map.Fill(0, floorRow, 75, floorRow, kFloorId);
  return map;
}

void PlayerTest::LoadTestMap(const MapBuilder& map, const std::string& name) {
  // The map is written into the start directory under the given name, and LoadMap must then return
  // 1.
  WriteFile("map/" + name + ".map", map.Bytes());
  mapNames.currentMapName = name;
  ASSERT_EQ(LoadMap(), 1);
}

// The player is put down grounded, with no vertical speed and the same integer and exact position.
void PlayerTest::Place(int x, int y) {
  player.posX = x;
  player.posY = y;
  player.exactX = x;
  player.exactY = y;
  player.airborne = 0;
  player.velY = 0.0;
}

// The player is 64 pixels tall, so its top sits 64 pixels above the floor row: row 45 gives y
// 1376.
void PlayerTest::StandOnRow(int x, int floorRow) { Place(x, floorRow * 32 - 64); }

void PlayerTest::Hold(const Input& in) {
  // Raw pad bits come first, then each held action adds the bit of the button its key config
  // names.
  int bits = in.pad;
  const auto button = [&bits](int held, int number) {
    if (held != 0) bits |= PadButtonBit(number);
  };
  button(in.jump, keyConfig.jump);
  button(in.shot, keyConfig.shot);
  button(in.shotChange, keyConfig.shotChange);
  button(in.magicSword, keyConfig.magicSword);
  button(in.dash, keyConfig.dash);
  button(in.holdDown, keyConfig.holdDown);
  padBits = bits;
  actionFlags.jump = in.jump;
  actionFlags.shot = in.shot;
  actionFlags.shotChange = in.shotChange;
  actionFlags.magicSword = in.magicSword;
  actionFlags.dash = in.dash;
  actionFlags.holdDown = in.holdDown;
  // Decide and cancel set only action flags and add no pad bits.
  actionFlags.decide = in.decide;
  actionFlags.cancel = in.cancel;
}

// One frame runs update, camera, temporary blocks and shots before the three draw steps; tests
// that count timers in the draw depend on this order.
void PlayerTest::PlayFrame(const Input& input) {
  Hold(input);
  ClearScreen();
  UpdatePlayer();
  UpdateCamera();
  UpdateTempBlocks();
  UpdateShots();
  DrawPlayer();
  DrawHud();
  DrawEffects();
}

void PlayerTest::PlayFrames(int count, const Input& input) {
  for (int i = 0; i < count; ++i) PlayFrame(input);
}

int PlayerTest::SoundCount(const std::string& file) const {
  int count = 0;
  // Every sound played since the platform started is counted by exact file name.
  for (const platform::PlayedSound& sound : platform::PlayedSounds()) {
    if (sound.file == file) ++count;
  }
  return count;
}

void PlayerTest::WriteFile(const std::string& relative, const std::string& bytes) {
  // The relative path is converted from Shift-JIS to UTF-8, and missing parent directories are
  // created before writing.
  const std::filesystem::path target = dir_ / platform::SjisToUtf8(relative);
  std::filesystem::create_directories(target.parent_path());
  std::ofstream out(target, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void PlayerTest::WritePng(const std::string& relative, int width, int height,
                          const std::function<uint32_t(int, int)>& colour) {
  const std::filesystem::path target = dir_ / platform::SjisToUtf8(relative);
  std::filesystem::create_directories(target.parent_path());
  // The width is widened to size_t before multiplying, and every pixel is written with a fully
  // opaque alpha.
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels[y * width + x] = 0xFF000000u | colour(x, y);
  }
  ASSERT_TRUE(platform::WritePngFile(target.string(), pixels.data(), width, height));
}

// The player, weapon, bullet and status sheets are all written with patterns before the shared
// assets and weapon sheets are loaded again from them.
void PlayerTest::WriteSheets() {
  WritePng("data/pat_player.png", 320, 256, SheetPattern(64, 64, 5, 1));
  const char* shotSheets[6] = {"1a", "1b", "2a", "2b", "3a", "3b"};
  for (int i = 0; i < 6; ++i) {
    WritePng(std::string("data/pat_player_shot") + shotSheets[i] + ".png", 320, 256,
             SheetPattern(64, 64, 5, 10 + i));
  }
  WritePng("data/pat_player_dash.png", 256, 256, SheetPattern(64, 64, 4, 2));
  WritePng("data/pat_player_sword1.png", 256, 256, SheetPattern(128, 64, 2, 3));
  WritePng("data/pat_player_sword_jump1.png", 192, 256, SheetPattern(96, 64, 2, 4));
  WritePng("data/pat_player_sword_squats1.png", 192, 256, SheetPattern(96, 64, 2, 5));
  WritePng("data/st_field_icon.png", 256, 32, SheetPattern(32, 32, 8, 6));
  WritePng("data/st_bullet.png", 160, 32, SheetPattern(32, 32, 5, 7));
  WritePng("data/st_life_bar.png", 48, 18, SheetPattern(8, 18, 6, 8));
  WritePng("data/st_magic_bar.png", 56, 14, SheetPattern(8, 14, 7, 9));
  WritePng("data/st_enemy_bar.png", 48, 16, SheetPattern(8, 16, 6, 20));
  WritePng("data/st_item.png", 48, 24, SheetPattern(24, 24, 2, 21));
  WritePng("data/st_font.png", 132, 18, SheetPattern(12, 18, 11, 22));
  WritePng("data/pat_bullet01.png", 144, 168, SheetPattern(24, 24, 6, 23));
  WritePng("data/pat_bullet02.png", 288, 144, SheetPattern(24, 24, 12, 24));
  WritePng("data/st_itemicon.png", 512, 96, SheetPattern(32, 32, 16, 25));
  WritePng("data/st_change_window.png", 192, 384, SheetPattern(192, 192, 1, 26));
  WritePng("data/st_cursor2.png", 48, 48, SheetPattern(48, 48, 1, 27));
  LoadSharedAssets();
  LoadWeaponSheets();
}

void PlayerTest::ExpectMatchesGolden(const std::string& name) {
  // The current back buffer is compared with the golden frame of that name in the player group.
  testsupport::ExpectFrameMatchesGolden("player", name, platform::BackBufferPixels());
}

}  // namespace player_test
