// The play frame and the world's drawing passes. The order of the passes is the game's: later
// passes draw over earlier ones and read what earlier ones changed in the same frame.
#include "world/play_frame.h"

#include <algorithm>
#include <cstdint>

#include "enemies/boss.h"
#include "enemies/enemy_spawn.h"
#include "enemies/enemy_update.h"
#include "items/drops.h"
#include "items/hud.h"
#include "items/progress.h"
#include "items/treasure_box.h"
#include "platform/kit.h"
#include "player/damage.h"
#include "player/player.h"
#include "player/player_state.h"
#include "player/shot_select.h"
#include "player/shots.h"
#include "player/pools.h"
#include "scenes/windows.h"
#include "shell/assets.h"
#include "shell/input.h"
#include "shell/language.h"
#include "shell/settings.h"
#include "shell/shell_state.h"
#include "world/map_objects.h"
#include "world/tile_map.h"
#include "world/world_state.h"

std::array<FieldEventHandler, kFieldEventCount> fieldEventHandlers{};
FieldEventHandler gameMenuOpener = nullptr;

namespace {

constexpr Words kDemoCaption{"デモプレイ中につき主人公はランダムな動きしてますｗ",
                             "Demo play: the hero is just moving at random. lol"};

constexpr int kCameraOffsetX = 288;  // the player's top-left sits here on an unclamped view
constexpr int kCameraOffsetY = 208;
constexpr int kViewColumns = 21;
constexpr int kViewRows = 16;
constexpr int kObjectRows = 15;  // boxes and gates are looked for in one row fewer
constexpr int kOverlayAlpha = 160;
constexpr int kOverlayFrames = 6;
constexpr int kOverlayTicks = 6;
constexpr int kOverlayWaveSteps = 9;
constexpr int kFirstGlowAttr = 3;
constexpr int kLastGlowAttr = 5;
constexpr int kDarknessStrength = 236;
constexpr int kCandleOffset = 208;  // mask top-left relative to the player's top-left
constexpr int kCandleSize = 480;    // pixels, square
constexpr int kBannerRight = 624;
constexpr int kBannerTop = 440;
constexpr int kBannerLastClock = 319;  // frames
constexpr int kBoxCellClosed = 0;
constexpr int kBoxCellOpen = 3;
constexpr int kGateIconFirstCell = 38;  // gates 0-2 in the item icons; gate 3 is a field icon
// Screen offsets beyond this draw nothing anyway; keeping them here keeps the sums in range.
constexpr int64_t kScreenOffsetLimit = 1 << 16;

int ScreenOffset(int64_t value) {
  return static_cast<int>(std::clamp(value, -kScreenOffsetLimit, kScreenOffsetLimit));
}

struct ViewWindow {
  int column0;
  int row0;
  int offsetX;
  int offsetY;
};

ViewWindow CurrentView() {
  return {camera.x / kTilePixels, camera.y / kTilePixels, camera.x % kTilePixels,
          camera.y % kTilePixels};
}

bool InObjectWindow(const ViewWindow& view, int column, int row) {
  return column >= view.column0 && column <= view.column0 + kViewColumns - 1 && row >= view.row0 &&
         row <= view.row0 + kObjectRows - 1;
}

void DrawAtCell(const ViewWindow& view, int column, int row, int image) {
  DrawImage(kTilePixels * (column - view.column0) - view.offsetX,
            kTilePixels * (row - view.row0) - view.offsetY, image, 1);
}

void DrawTileGlow(int attribute, int x, int y) {
  if (attribute < kFirstGlowAttr || attribute > kLastGlowAttr) return;
  const int cell = kOverlayFrames * (attribute - kFirstGlowAttr) + overlayAnim.frame;
  if (cell < 0 || cell >= static_cast<int>(pictures.chipCube.size())) return;
  SetBlendMode(kBlendAlpha, kOverlayAlpha);
  DrawImage(x, y + overlayAnim.waveOffset, pictures.chipCube[cell], 1);
  SetBlendMode(kBlendOpaque, 0);
}

}  // namespace

void ScenePlay() {
  // 1. The player moves first; every later pass reads its new position.
  UpdatePlayer();
  // 2. The view follows the player, kept inside the field.
  UpdateCamera();
  // 3. The wrapping background at half the camera speed.
  DrawBackground();
  // 4. Created and crumbled blocks count down; expired ones empty their cells.
  UpdateTempBlocks();
  // 5. The tiles under the view and the glow over attributes 3-5.
  DrawTiles();
  // 6. The glow's frame and bob.
  AdvanceOverlayAnimation();
  // 7. Treasure boxes, closed or open.
  DrawTreasureBoxes();
  // 8. Closed gates.
  DrawGates();
  // 9. The random spawner may add an enemy beside the view.
  SpawnRandomEnemy(camera.x);
  // 10. Platforms move, blink and carry the player.
  UpdatePlatforms();
  // 11. Enemies move, attack, touch the player and are drawn.
  UpdateEnemies();
  // 12. Dropped items fall, wait and are picked up.
  UpdateDroppedItems();
  // 13. Shots, the magic-sword hit test, enemy bullets, the boss defeat sequence.
  UpdateShots();
  // 14. The player over the world.
  DrawPlayer();
  // 15. Dark maps: only the candle light around the player stays bright.
  DrawDarkness();
  // 16. Bars, keys, coins and the shot icon.
  DrawHud();
  // 17. Sparks, flashes and explosions.
  DrawEffects();
  // 18. The area name after an area change.
  DrawAreaBanner();
  // 19. A closed box in the player's way opens when a key is held.
  CheckTreasureBoxes();
  // 20. A gate the player faces opens with a white flash.
  OpenGateAhead();
  // 21. The game menu on Status (unless skipFadeOnce or gameOver are set); a Status held since
  // the menu closed waits for its release.
  if (actionFlags.status == 0) {
    playerLatches.status = 0;
  } else if (playerLatches.status == 0 && shell.skipFadeOnce == 0 && player.gameOver == 0 &&
             gameMenuOpener != nullptr) {
    gameMenuOpener();
  }
  // 22. The shot selection window on shotSelectRequest.
  if (player.shotSelectRequest == 1) OpenShotSelect();
  // 23. The field event the player asked for.
  RunFieldEvent();
  // 24. The demo-play caption while demoPlay is 1.
  if (settings.demoPlay == 1) DrawText(kDemoCaptionX, kDemoCaptionY, DemoCaption(), 0);
}

void UpdateCamera() {
  // In 64 bits: the player may be far outside the field for a frame before the map changes.
  const int64_t x = int64_t{player.posX} - kCameraOffsetX;
  const int64_t y = int64_t{player.posY} - kCameraOffsetY;
  camera.x = static_cast<int>(std::clamp<int64_t>(x, 0, kCameraMaxX));
  camera.y = static_cast<int>(std::clamp<int64_t>(y, 0, kCameraMaxY));
}

void DrawBackground() {
  const int picture = mapRecord.backgroundHandle;
  if (picture == -1) return;
  const bool flat = mapRecord.mapFlags[kMapFlagFlatBackground] == 1;
  const int u = (camera.x / 2) % kScreenW;
  const int v = flat ? 0 : (camera.y / 2) % kScreenH;
  DrawImageRegion(0, 0, u, v, kScreenW - u, kScreenH - v, picture, 0, 0);
  DrawImageRegion(kScreenW - u, 0, 0, v, u, kScreenH - v, picture, 0, 0);
  if (flat) return;
  DrawImageRegion(0, kScreenH - v, u, 0, kScreenW - u, v, picture, 0, 0);
  DrawImageRegion(kScreenW - u, kScreenH - v, 0, 0, u, v, picture, 0, 0);
}

void DrawTiles() {
  const ViewWindow view = CurrentView();
  for (int i = 0; i < kViewRows; ++i) {
    for (int j = 0; j < kViewColumns; ++j) {
      const int id = TileIdAt(view.column0 + j, view.row0 + i);
      const int x = kTilePixels * j - view.offsetX;
      const int y = kTilePixels * i - view.offsetY;
      if (TileIdHasPicture(id)) DrawImage(x, y, mapRecord.tileHandles[id], 1);
      DrawTileGlow(AttrOfTileId(id), x, y);
    }
  }
}

void AdvanceOverlayAnimation() {
  overlayAnim.tick += 1;
  if (overlayAnim.tick < kOverlayTicks) return;
  overlayAnim.tick = 0;
  overlayAnim.frame = (overlayAnim.frame + 1) % kOverlayFrames;
  overlayAnim.waveOffset += overlayAnim.waveDirection;
  overlayAnim.waveStep += 1;
  if (overlayAnim.waveStep >= kOverlayWaveSteps) {
    overlayAnim.waveStep = 0;
    overlayAnim.waveDirection = -overlayAnim.waveDirection;
  }
}

void DrawTreasureBoxes() {
  if (mapObjects.boxCount <= 0) return;
  const ViewWindow view = CurrentView();
  for (const TreasureBox& box : mapObjects.boxes) {
    // Column 0 or row 0 marks an unused box slot.
    if (box.column == 0 || box.row == 0) continue;
    if (!InObjectWindow(view, box.column, box.row)) continue;
    if (CellAttr(box.column, box.row) >= kAttrSolid) continue;
    const int cell = box.closed == 1 ? kBoxCellClosed : kBoxCellOpen;
    DrawAtCell(view, box.column, box.row, pictures.chipItemBox[cell]);
  }
}

void DrawGates() {
  const ViewWindow view = CurrentView();
  for (int i = 0; i < kGateCount; ++i) {
    const Gate& gate = mapObjects.gates[i];
    if (gate.closed != 1 || !InObjectWindow(view, gate.column, gate.row)) continue;
    if (CellAttr(gate.column, gate.row) >= kAttrSolid) continue;
    const int picture =
        i < 3 ? pictures.stItemIcon[kGateIconFirstCell + i] : pictures.stFieldIcon[0];
    DrawAtCell(view, gate.column, gate.row, picture);
  }
}

void DrawDarkness() {
  if (mapRecord.mapFlags[kMapFlagDark] != 1) return;
  SetBlendMode(kBlendSubtract, kDarknessStrength);
  const int a = ScreenOffset(int64_t{player.posX} - camera.x - kCandleOffset);
  const int b = ScreenOffset(int64_t{player.posY} - camera.y - kCandleOffset);
  DrawImage(a, b, pictures.maskCandle, 0);
  // The mask covers only its own square; the rest of the screen is darkened in full.
  const uint32_t white = RgbColor(255, 255, 255);
  if (a > 0) DrawRectangle(0, 0, a, kScreenH, white, 1);
  if (a < kScreenW - kCandleSize) DrawRectangle(a + kCandleSize, 0, kScreenW, kScreenH, white, 1);
  if (b > 0) DrawRectangle(0, 0, kScreenW, b, white, 1);
  if (b < 0) DrawRectangle(0, b + kCandleSize, kScreenW, kScreenH, white, 1);
  SetBlendMode(kBlendOpaque, 0);
}

void DrawAreaBanner() {
  if (areaBanner.clock < 0) return;
  areaBanner.clock += 1;
  const int clock = areaBanner.clock;
  // About 2 s in, 1 s full, 2 s out; the last frame is still drawn.
  const int alpha = clock < 128 ? 2 * clock : (clock < 192 ? 255 : 639 - 2 * clock);
  if (clock >= kBannerLastClock) areaBanner.clock = -1;
  SetBlendMode(kBlendAlpha, std::clamp(alpha, 0, 255));
  DrawImage(kBannerRight - areaBanner.width, kBannerTop, areaBanner.handle, 1);
  SetBlendMode(kBlendOpaque, 0);
}

void RunFieldEvent() {
  if (shell.skipFadeOnce != 0 || bossDefeat.bossDefeatTimer != 0) return;
  const int event = player.pendingEvent;
  if (event <= kNoEvent || event >= kFieldEventCount) return;
  if (fieldEventHandlers[event] != nullptr) fieldEventHandlers[event]();
}

const char* DemoCaption() { return Say(kDemoCaption); }
