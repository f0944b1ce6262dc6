// Platforms, gates and the hand-placed map edits of opened gates, beaten bosses and progress.
#include "world/map_objects.h"

#include <cstdint>
#include <span>

#include "enemies/enemy.h"
#include "items/hud.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "player/player.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "shell/assets.h"
#include "shell/cross_fade.h"
#include "shell/shell_state.h"
#include "world/areas.h"
#include "world/tile_map.h"
#include "world/world_state.h"

namespace {

// Attribute thresholds of platform motion: 9 (platform reversers) and up turn a platform; a
// rising platform also turns when the cell two tiles above its top is solid or one-way floor.
constexpr int kAttrTurnsPlatform = 9;
constexpr int kAttrBlocksHeadroom = 10;
constexpr int kHeadroom = 64;      // pixels above a rising platform that must stay clear
constexpr int kPlatformSize = 32;  // pixels
constexpr int kPlayerHeight = 64;  // pixels
constexpr int kFeetBelowTop = 65;  // the player's feet line, from its top (pixels)
constexpr int kFeetCatch = 16;     // how far below a platform's top the feet still land
constexpr int kBodyLeft = 21;      // the player's standing width within its 64-pixel cell
constexpr int kBodyRight = 43;
constexpr int kGateFlashFade = 2;  // pendingFade value of fade type 1

struct CellRect {
  int column0;
  int row0;
  int column1;
  int row1;
};

struct GateEdit {
  const char* area;
  const char* map;
  int gate;
  CellRect cleared;
  int addsPlatform;  // 1: a moving platform appears as the wall opens
};

constexpr GateEdit kGateEdits[] = {
    {"チュートリアルダンジョン", "2-2", 0, {21, 24, 21, 28}, 1},
    {"スライムダンジョンR", "2-1", 0, {32, 15, 33, 15}, 0},
    {"スライムダンジョンR", "3-1", 0, {69, 45, 70, 45}, 0},
    {"はじまりの迷宮", "4-4", 0, {31, 45, 32, 45}, 0},
    {"蒼岩の迷宮", "1-3", 0, {14, 26, 15, 26}, 0},
    {"蒼岩の迷宮", "1-5", 0, {62, 42, 62, 44}, 0},
    {"忘却の遺跡", "5-3", 0, {57, 39, 57, 45}, 0},
    {"忘却の遺跡", "5-4", 0, {18, 22, 18, 28}, 0},
    {"忘却の遺跡", "1-4", 0, {65, 16, 65, 23}, 0},
    {"忘却の遺跡", "1-4", 1, {37, 5, 37, 12}, 0},
};
constexpr MovingPlatform kTutorialGatePlatform = {18 * kTilePixels, 29 * kTilePixels, 1, 1};

struct BossClear {
  const char* area;
  const char* map;
  CellRect cleared;
};

// Indexed by boss; bosses 14 and 15 have no room to open.
constexpr BossClear kBossClears[] = {
    {"スライムダンジョンR", "1-2", {21, 36, 21, 40}},
    {"蒼岩の迷宮", "1-4", {68, 34, 71, 34}},
    {"漆黒の迷窟", "1-1", {64, 29, 64, 32}},
    {"幻視の塔", "3-1", {56, 38, 56, 42}},
    {"忘却の遺跡", "5-1", {57, 41, 57, 44}},
    {"石の回廊R", "4-4", {59, 24, 59, 28}},
    {"幻想空間R", "3-3", {34, 21, 34, 25}},
    {"地中神殿R", "4-4", {49, 20, 49, 23}},
    {"深淵の大地R", "1-4", {68, 40, 68, 45}},
    {"はじまりの迷宮", "4-1", {21, 36, 21, 40}},
    {"封印の間", "2-1", {68, 34, 71, 34}},
    {"封印の間", "3-1", {64, 29, 64, 32}},
    {"封印の間", "4-1", {56, 38, 56, 42}},
    {"封印の間", "5-1", {57, 41, 57, 44}},
};

struct TileWrite {
  int column;
  int row;
  int id;
};

enum class EditCondition { kBossDefeated, kAreaVisited, kAllTreasures };

struct ProgressEdit {
  const char* area;
  const char* map;
  EditCondition condition;
  int index;  // the boss or area flag tested
  std::span<const TileWrite> tiles;
};

constexpr TileWrite kSurfaceEntrance[] = {{45, 45, 43}, {46, 45, 4}, {47, 45, 6}, {48, 45, 40},
                                          {45, 46, 51}, {46, 46, 0}, {47, 46, 0}, {48, 46, 48}};
constexpr TileWrite kBlueDoor[] = {{71, 8, 209}, {71, 9, 217}, {68, 8, 192}, {68, 9, 200}};
constexpr TileWrite kDarkDoor[] = {{72, 39, 209}, {72, 40, 217}, {70, 39, 192}, {70, 40, 200}};
constexpr TileWrite kTowerDoor[] = {{45, 28, 209}, {45, 29, 217}, {43, 28, 192}, {43, 29, 200}};
constexpr TileWrite kRuinsDoor[] = {{9, 20, 209}, {9, 21, 217}, {7, 20, 192}, {7, 21, 200}};
constexpr TileWrite kTutorialDoor[] = {{2, 43, 208}, {2, 44, 216}};
constexpr TileWrite kHallMark1[] = {{18, 16, 177}, {18, 17, 185}, {16, 16, 192}, {16, 17, 200}};
constexpr TileWrite kHallMark2[] = {{26, 16, 179}, {26, 17, 187}, {28, 16, 192}, {28, 17, 200}};
constexpr TileWrite kHallMark3[] = {{43, 16, 178}, {43, 17, 186}, {41, 16, 192}, {41, 17, 200}};
constexpr TileWrite kHallMark4[] = {{51, 16, 176}, {51, 17, 184}, {53, 16, 192}, {53, 17, 200}};
constexpr TileWrite kSealBridge[] = {{32, 19, 23},  {33, 19, 23}, {34, 19, 23},  {35, 19, 23},
                                     {36, 19, 23},  {37, 19, 23}, {36, 17, 209}, {36, 18, 217},
                                     {33, 17, 192}, {33, 18, 200}};

// In this order; every line whose condition holds on the current map applies.
constexpr ProgressEdit kProgressEdits[] = {
    {"地上", "1-1", EditCondition::kBossDefeated, 0, kSurfaceEntrance},
    {"蒼岩の迷宮", "2-1", EditCondition::kBossDefeated, 1, kBlueDoor},
    {"漆黒の迷窟", "1-2", EditCondition::kBossDefeated, 2, kDarkDoor},
    {"幻視の塔", "2-5", EditCondition::kBossDefeated, 3, kTowerDoor},
    {"忘却の遺跡", "1-5", EditCondition::kBossDefeated, 4, kRuinsDoor},
    {"チュートリアルダンジョン", "1-1", EditCondition::kAreaVisited, 0, kTutorialDoor},
    {"はじまりの迷宮", "4-4", EditCondition::kAreaVisited, 1, kHallMark1},
    {"はじまりの迷宮", "4-4", EditCondition::kAreaVisited, 2, kHallMark2},
    {"はじまりの迷宮", "4-4", EditCondition::kAreaVisited, 3, kHallMark3},
    {"はじまりの迷宮", "4-4", EditCondition::kAreaVisited, 4, kHallMark4},
    {"はじまりの迷宮", "4-4", EditCondition::kAllTreasures, 0, kSealBridge},
};

bool OnMap(const char* area, const char* map) {
  return areaState.displayName == area && MapCodeOf(mapNames.currentMapName) == map;
}

void ClearCells(const CellRect& rect) {
  for (int column = rect.column0; column <= rect.column1; ++column) {
    for (int row = rect.row0; row <= rect.row1; ++row) SetTileId(column, row, 0);
  }
}

bool ConditionHolds(const ProgressEdit& edit) {
  switch (edit.condition) {
    case EditCondition::kBossDefeated:
      return progress.bossDefeated[edit.index] == 1;
    case EditCondition::kAreaVisited:
      return progress.areaVisited[edit.index] == 1;
    case EditCondition::kAllTreasures:
      return progress.items[FireRuby] == 1 && progress.items[AquaSapphire] == 1 &&
             progress.items[WindEmerald] == 1 && progress.items[EarthDiamond] == 1;
  }
  return false;
}

// One platform's step: move and turn at walls, or blink by the clock of this frame.
void StepPlatform(MovingPlatform& platform, int clock) {
  switch (platform.mode) {
    case 0:
      platform.x -= kPlatformSpeed;
      if (TileAttrAt(platform.x, platform.y) >= kAttrTurnsPlatform) {
        platform.x += kPlatformSpeed;
        platform.mode = 1;
      }
      break;
    case 1:
      platform.x += kPlatformSpeed;
      if (TileAttrAt(platform.x + kPlatformSize - 1, platform.y) >= kAttrTurnsPlatform) {
        platform.x -= kPlatformSpeed;
        platform.mode = 0;
      }
      break;
    case 2:
      // A rising platform that meets a ceiling keeps this frame's position and turns.
      platform.y -= kPlatformSpeed;
      if (TileAttrAt(platform.x, platform.y) >= kAttrTurnsPlatform ||
          TileAttrAt(platform.x, platform.y - kHeadroom) >= kAttrBlocksHeadroom) {
        platform.mode = 3;
      }
      break;
    case 3:
      platform.y += kPlatformSpeed;
      if (TileAttrAt(platform.x, platform.y + kPlatformSize - 1) >= kAttrTurnsPlatform) {
        platform.mode = 2;
      }
      break;
    case 4:
    case 5:
    case 6:
    case 7:
      platform.visible = PlatformPresentAt(platform.mode, clock);
      break;
    default:
      platform.visible = 0;  // a mode no map should hold: inert, never drawn or ridden
      break;
  }
}

void DrawPlatform(const MovingPlatform& platform, int screenX, int screenY) {
  if (screenX <= -kPlatformSize || screenX >= kScreenW) return;
  if (platform.mode >= 0 && platform.mode <= 3) {
    DrawImage(screenX, screenY, mapRecord.tileHandles[kTileMovingPlatform], 1);
  } else if (platform.mode <= 7 && platform.visible == 1) {
    DrawImage(screenX, screenY, mapRecord.tileHandles[kTileBlinkingPlatform], 1);
  }
}

void CarryPlayer(int mode) {
  switch (mode) {
    case 0:
      player.exactX -= kPlatformSpeed;
      break;
    case 1:
      player.exactX += kPlatformSpeed;
      break;
    case 2:
      player.exactY -= kPlatformSpeed;
      break;
    case 3:
      player.exactY += kPlatformSpeed;
      break;
    default:
      break;
  }
}

bool UnderPlayer(const MovingPlatform& platform, int playerX, int feet) {
  return playerX + kBodyLeft <= platform.x + kPlatformSize && playerX + kBodyRight >= platform.x &&
         platform.y <= feet && feet <= platform.y + kFeetCatch;
}

// The gate the player faces: its column is a little ahead in the direction of motion, and its
// row any of three points down the player's body. -1 when there is none.
int GateAhead() {
  const int ahead = player.velX > 0 ? 48 : (player.velX < 0 ? 16 : 32);
  const int64_t x = player.posX;
  const int64_t y = player.posY;
  const int64_t column = (x + ahead) / kTilePixels;
  const int64_t rows[] = {(y + 8) / kTilePixels, (y + 32) / kTilePixels, (y + 56) / kTilePixels};
  for (int i = 0; i < kGateCount; ++i) {
    const Gate& gate = mapObjects.gates[i];
    if (gate.closed != 1 || gate.column != column) continue;
    for (const int64_t row : rows) {
      if (gate.row == row) return i;
    }
  }
  return -1;
}

void CaptureInto(int image) { CaptureScreen(0, 0, kScreenW, kScreenH, image); }

}  // namespace

int PlatformPresentAt(int mode, int clock) {
  switch (mode) {
    case 4:
      return clock < 120 ? 1 : 0;
    case 5:
      return (clock >= 60 && clock < 180) ? 1 : 0;
    case 6:
      return (clock >= 120 && clock < 240) ? 1 : 0;
    case 7:
      return (clock < 60 || clock >= 180) ? 1 : 0;
    default:
      return (mode >= 0 && mode <= 3) ? 1 : 0;
  }
}

void UpdatePlatforms() {
  if (mapObjects.platformCount == 0) return;
  for (int i = 0; i < mapObjects.platformCount; ++i) {
    MovingPlatform& platform = mapObjects.platforms[i];
    const int screenX = platform.x - camera.x;  // drawn where it was before this frame's move
    const int screenY = platform.y - camera.y;
    StepPlatform(platform, mapObjects.platformClock);
    DrawPlatform(platform, screenX, screenY);
  }
  mapObjects.platformClock = (mapObjects.platformClock + 1) % kPlatformClockPeriod;
  // Probed after the platforms moved: a player already standing on the tiles is not taken.
  RidePlatforms(PlayerQuery(kQueryGround));
}

void RidePlatforms(int ground) {
  const int wasRiding = player.ridingPlatform;
  bool found = false;
  if ((ground == 0 || wasRiding >= 0) && (player.velY > 0 || player.airborne == 0)) {
    const int playerX = TruncPixel(player.exactX);
    const int feet = TruncPixel(player.exactY) + kFeetBelowTop;
    for (int i = 0; i < mapObjects.platformCount && !found; ++i) {
      const MovingPlatform& platform = mapObjects.platforms[i];
      if (!UnderPlayer(platform, playerX, feet)) continue;
      if (platform.visible == 1) {
        player.velY = 0.0;
        player.airborne = 0;
        player.exactY = platform.y - kPlayerHeight;
        if (wasRiding == -1) PlaySoundEffect(se_jump02);
        player.ridingPlatform = i;
        found = true;
      }
      CarryPlayer(platform.mode);
    }
  }
  if (!found) player.ridingPlatform = -1;
}

void OpenGateAhead() {
  const int gate = GateAhead();
  if (gate < 0) return;
  Gate& record = mapObjects.gates[gate];
  if (CellAttr(record.column, record.row) >= kAttrSolid) return;
  record.closed = 0;
  enemyBarTimer = 0;  // the enemy life bar is hidden
  CaptureInto(shell.screenSnapshot);
  ClearScreen();
  DrawRectangle(0, 0, kScreenW, kScreenH, RgbColor(255, 255, 255), 1);
  ApplyGateEdit(gate);
  DrawHud();
  CaptureInto(shell.fadeTarget);
  CrossFade(1);  // play fades to white
  progress.gateOpened[areaState.stageIndex][gate] = 1;
  CaptureInto(shell.screenSnapshot);
  // The next frame draws the changed map first, then fades from white into it.
  shell.pendingFade = kGateFlashFade;
  shell.skipFadeOnce = 1;
}

void ApplyGateEdit(int gate) {
  for (const GateEdit& edit : kGateEdits) {
    if (edit.gate != gate || !OnMap(edit.area, edit.map)) continue;
    // The platform table is full only on a map no content should make; the wall still opens.
    if (edit.addsPlatform == 1 && mapObjects.platformCount < kMaxPlatforms) {
      mapObjects.platforms[mapObjects.platformCount++] = kTutorialGatePlatform;
    }
    ClearCells(edit.cleared);
  }
}

void ApplyBossClear(int k) {
  if (k < 0 || k >= static_cast<int>(std::size(kBossClears))) return;
  if (progress.bossDefeated[k] != 1) return;
  const BossClear& clear = kBossClears[k];
  if (!OnMap(clear.area, clear.map)) return;
  ClearCells(clear.cleared);
  // The room stays empty: no bullets, no enemies, no random spawns.
  for (EnemyBullet& bullet : pools.bullets) bullet.active = 0;
  pools.liveBullets = 0;
  ClearEnemyPool();
  mapRecord.randomSpawnAllowed.fill(0);
  spawnTimer = 0;
  enemyBarTimer = 0;
}

void ApplyProgressEdits() {
  for (const ProgressEdit& edit : kProgressEdits) {
    if (!OnMap(edit.area, edit.map) || !ConditionHolds(edit)) continue;
    for (const TileWrite& write : edit.tiles) SetTileId(write.column, write.row, write.id);
  }
}
