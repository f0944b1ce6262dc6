// The whole play frame's processor cost (the player, enemies, bullets, effects, HUD, darkness and
// the compositor; no present) on scenes that stand for the world's worst, and the menu screens.
// Each scene's pools are refilled before every measured frame, outside the measurement, so that
// every frame is as heavy as the first. Per scene it prints
//   frame_<scene>_memcpy_eq N    median over the frames of the frame's time over a 640 x 480 x 4
//                                memcpy timed just before it (bench/yardstick.h)
//   frame_<scene>_budget_pct N   the same as a share of the 16 ms frame
// and last frame_worst_memcpy_eq N with the worst scene's name on the line before.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_game.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "items/progress.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "scenes/game_menu.h"
#include "scenes/home.h"
#include "scenes/shop.h"
#include "shell/input.h"
#include "world/map_load.h"
#include "world/play_frame.h"
#include "world/world_state.h"

namespace {

constexpr int kWarmFrames = 30;
constexpr int kMeasuredFrames = 300;
constexpr double kFrameBudgetSeconds = 0.016;

// Everything on screen is around the player, who stands still and cannot be hurt.
void KeepPlayerSafe() {
  player.invulnTimer = 1000;
  progress.life = progress.lifeMax;
  player.gameOver = 0;
}

void FillBullets() {
  for (int i = 0; i < kBulletPoolSize; ++i) {
    EnemyBullet& b = pools.bullets[i];
    if (b.active == 1) continue;
    b = EnemyBullet{};
    b.active = 1;
    b.x = camera.x + 16 + (i * 37) % 600;
    b.y = camera.y + 16 + (i * 53) % 440;
    b.velX = std::cos(i * 0.7) * 2.0;
    b.velY = std::sin(i * 0.7) * 2.0;
    b.life = 200;
    b.power = 1;
    b.colour = (i % 4) * 3;
    b.shape = i % 6;
    b.angle = i * 0.1;
    pools.liveBullets += 1;
  }
}

void FillEnemies(int wanted) {
  for (int i = 0; i < kEnemyPoolSize && enemyCount < wanted; ++i) {
    if (enemies[i].life > 0) continue;  // a slot with life is in use
    enemies[i].posX = camera.x + 40 + (i * 97) % 560;
    enemies[i].posY = camera.y + 40 + (i * 61) % 360;
    enemies[i].exactX = enemies[i].posX;
    enemies[i].exactY = enemies[i].posY;
    SpawnEnemy(i, i % 3);
    if (enemies[i].life > 0) enemyCount += 1;
  }
}

// The whole pool in the mix a fight leaves behind: mostly hit sparks, then explosions, blasts and
// broken blocks, at the scales the game spawns them with.
void FillEffects() {
  constexpr int kMix[] = {9, 9, 9, 9, 10, 10, 11, 12};
  for (int i = 0; pools.liveEffects < kEffectPoolSize && i < kEffectPoolSize; ++i) {
    EffectSpec spec;
    spec.kind = kMix[i % 8];
    spec.frameCount = 16;
    spec.angle = i * 0.3;
    spec.scale = 0.75 + (i % 3) * 0.25;
    spec.x = camera.x + 20 + (i * 41) % 600;
    spec.y = camera.y + 20 + (i * 29) % 440;
    if (SpawnEffect(spec) < 0) break;
  }
}

void FillDrops() {
  for (int i = 0; i < kItemPoolSize; ++i) {
    DroppedItem& item = pools.items[i];
    if (item.active == 1) continue;
    item = DroppedItem{};
    item.active = 1;
    item.x = camera.x + 20 + (i * 83) % 600;
    item.y = camera.y + 40 + (i * 47) % 400;
    item.kind = i % 6;  // keys would end the scene's box lessons; everything else is picked up
    item.life = 600;
    pools.liveItems += 1;
  }
}

struct Scene {
  const char* name;
  const char* map;
  int x, y;  // where the player stands
  void (*fill)();
  bool dark;
  int menu;  // 0 play, else the menu scene drawn instead
};

void BossFight() { FillBullets(); }
void DarkCrowd() { FillEnemies(40); }
void EffectsAndDrops() {
  FillEffects();
  FillDrops();
}
void Nothing() {}

const Scene kScenes[] = {
    {"boss_bullets", "Slime_1-2", 1100, 1376, BossFight, false, kScenePlay},
    {"dark_crowd", "Slime_2-1", 900, 1376, DarkCrowd, true, kScenePlay},
    {"effects_drops", "Practice_1-1", 600, 1376, EffectsAndDrops, false, kScenePlay},
    {"quiet_slime", "Slime_2-1", 900, 1376, Nothing, false, kScenePlay},
    {"home_menu", "Home_1-1", 298, 1312, Nothing, false, kSceneHome},
    {"shop", "Home_1-1", 842, 1312, Nothing, false, kSceneShop},  // the shop door at 27-41
    {"game_menu", "Slime_2-1", 900, 1376, Nothing, false, kSceneGameMenu},
};

void EnterScene(const Scene& scene) {
  ResetAllState();
  ReadStartDirectory();
  NewGame();
  LoadSharedAssets();
  LoadWeaponSheets();
  mapNames.currentMapName = scene.map;
  LoadMap();
  player.posX = scene.x;
  player.posY = scene.y;
  player.exactX = scene.x;
  player.exactY = scene.y;
  if (scene.dark) mapRecord.mapFlags[kMapFlagDark] = 1;
  shell.currentScene = kScenePlay;
  UpdateCamera();
  if (scene.menu == kSceneHome) EnterHome();
  if (scene.menu == kSceneShop) OpenShop();
  if (scene.menu == kSceneGameMenu) OpenGameMenu();
  shell.pendingFade = 0;
  shell.skipFadeOnce = 0;
}

void RunFrame(const Scene& scene) {
  ClearScreen();
  switch (scene.menu) {
    case kSceneHome: SceneHome(); break;
    case kSceneShop: SceneShop(); break;
    case kSceneGameMenu: GameMenuFrame(); break;
    default: ScenePlay(); break;
  }
}

// Each frame is paired with the yardstick timed just before it.
yardstick::Paired MeasureScene(const Scene& scene, yardstick::Memcpy* copy) {
  EnterScene(scene);
  return yardstick::MeasurePaired(
      copy, kWarmFrames, kMeasuredFrames,
      [&scene] {
        KeepPlayerSafe();
        scene.fill();
        ReadInput();  // nothing held
      },
      [&scene] { RunFrame(scene); });
}

}  // namespace

// With a scene name as argument only that scene runs (for profiling one of them).
int main(int argc, char** argv) {
  const std::string only = argc > 1 ? argv[1] : "";
  if (!bench_game::StartHeadless(bench_game::PackFolder())) {
    std::fprintf(stderr, "frame: the kit did not start\n");
    return 1;
  }
  yardstick::Memcpy copy;
  double worst = 0.0;
  std::string worstName;
  std::vector<double> memcpySeconds;
  for (const Scene& scene : kScenes) {
    if (!only.empty() && only != scene.name) continue;
    const yardstick::Paired paired = MeasureScene(scene, &copy);
    const double seconds = paired.workSeconds;
    const double eq = paired.memcpyEq;
    memcpySeconds.push_back(paired.memcpySeconds);
    bench_game::Print(std::string("frame_") + scene.name + "_memcpy_eq", eq);
    bench_game::Print(std::string("frame_") + scene.name + "_budget_pct",
                      100.0 * seconds / kFrameBudgetSeconds);
    if (eq > worst) {
      worst = eq;
      worstName = scene.name;
    }
  }
  bench_game::Print("memcpy_us", bench_game::Median(memcpySeconds) * 1e6);
  std::printf("frame_worst_scene %s\n", worstName.c_str());
  bench_game::Print("frame_worst_memcpy_eq", worst);
  PlatformEnd();
  return 0;
}
