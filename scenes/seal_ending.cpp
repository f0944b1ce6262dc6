// The seal ending (scene 8): on the first ending picture the four treasures fly from the centre
// to their places one by one and are then sealed one by one; then the fade to the ending.
#include "scenes/ending.h"

#include "platform/kit.h"
#include "scenes/title.h"
#include "shell/assets.h"
#include "shell/cross_fade.h"
#include "shell/language.h"
#include "shell/shell_state.h"

namespace {

constexpr int kTreasureCount = 4;
constexpr int kFirstTreasureIcon = 33;  // cells 33-36 of the item icons
constexpr int kFlightStartX = 304;      // the screen centre for a 32 x 32 icon
constexpr int kFlightStartY = 224;
constexpr int kSealGrowth = 16;         // the seal's half side shrinks 16 pixels a frame
constexpr int kSealHalf = 32;           // half side of a closed seal
constexpr int kLastSealPhase = 7;
constexpr int kHoldPhase = 8;

struct Point {
  int x;
  int y;
};

constexpr Point kTreasurePlaces[kTreasureCount] = {{62, 136}, {190, 168}, {414, 168}, {542, 136}};
// Each closed seal is centred 16 pixels right of and below its treasure's place.
constexpr Point kSealCentres[kTreasureCount] = {{78, 152}, {206, 184}, {430, 184}, {558, 152}};

// Pixels per frame of each flight; 60 frames of these take the icon (to within a pixel) from
// the centre to its place. dy counts upwards.
struct Flight {
  double dx;
  double dy;
};
constexpr Flight kFlights[kTreasureCount] = {
    {-4.033333, 1.466666}, {-1.9, 0.933333}, {1.83333, 0.933333}, {3.96666, 1.466666}};

void CaptureInto(int image) { CaptureScreen(0, 0, kScreenW, kScreenH, image); }

void DrawTreasure(int k, int x, int y) {
  DrawImage(x, y, pictures.stItemIcon[kFirstTreasureIcon + k], 1);
}

void DrawPlacedTreasures(int count) {
  for (int k = 0; k < count; ++k) DrawTreasure(k, kTreasurePlaces[k].x, kTreasurePlaces[k].y);
}

void DrawSeal(int k, int half) {
  const Point c = kSealCentres[k];
  DrawImageStretched(c.x - half, c.y - half, c.x + half, c.y + half, pictures.efSeal, 1);
}

void NextPhase() {
  EndingFrame() = 0;
  EndingPhase() += 1;
}

void FlightPhase(int k) {
  const int frame = EndingFrame();
  if (frame == kSealStartFrame) PlaySoundEffect(se_seal01);
  DrawPlacedTreasures(k);
  if (frame >= kSealStartFrame) {
    const int t = frame - kSealStartFrame;
    // Truncated toward zero, each coordinate on its own.
    const int x = static_cast<int>(kFlightStartX + t * kFlights[k].dx);
    const int y = static_cast<int>(kFlightStartY - t * kFlights[k].dy);
    DrawTreasure(k, x, y);
  }
  if (frame == kSealPhaseFrames) NextPhase();
}

void SealPhase(int k) {
  const int frame = EndingFrame();
  if (frame == kSealStartFrame) PlaySoundEffect(se_seal02);
  SetBlendMode(kBlendAdd, 255);
  for (int j = 0; j < k; ++j) DrawSeal(j, kSealHalf);
  if (frame >= kSealStartFrame) DrawSeal(k, (kSealPhaseFrames + 2 - frame) * kSealGrowth);
  SetBlendMode(kBlendOpaque, 0);
  DrawPlacedTreasures(kTreasureCount);
  if (frame == kSealPhaseFrames) NextPhase();
}

void HoldPhase() {
  SetBlendMode(kBlendAdd, 255);
  for (int j = 0; j < kTreasureCount; ++j) DrawSeal(j, kSealHalf);
  SetBlendMode(kBlendOpaque, 0);
  DrawPlacedTreasures(kTreasureCount);
  if (EndingFrame() == kSealHoldFrames) NextPhase();
}

void ScenePicture(const char* relative) {
  DeleteImage(title.pictures.sky);
  title.pictures.sky = LoadImage(ShownGamePath(relative).c_str(), 0);
}

// The sealed picture fades into the second demo picture; the ending's first picture fades in.
void LeaveForEnding() {
  CaptureInto(shell.screenSnapshot);
  DeleteImage(shell.fadeTarget);
  shell.fadeTarget = LoadImage(GamePath("\\data\\bg_ending_demo_2.png").c_str(), 0);
  // A missing picture fades to black rather than to nothing.
  if (shell.fadeTarget == -1) shell.fadeTarget = CreateBlankImage(kScreenW, kScreenH);
  CrossFade(0);
  CaptureInto(shell.screenSnapshot);
  shell.pendingFade = 1;
  shell.skipFadeOnce = 1;
  ScenePicture("\\data\\bg_ending_01.png");
  shell.currentScene = kSceneEnding;
  shell.sceneScratch = SceneScratch{};
}

}  // namespace

void SceneSealEnding() {
  SetBlendMode(kBlendOpaque, 0);
  DrawImage(0, 0, title.pictures.sky, 0);
  EndingFrame() += 1;
  const int phase = EndingPhase();
  if (phase >= 0 && phase < kTreasureCount) {
    FlightPhase(phase);
  } else if (phase >= kTreasureCount && phase <= kLastSealPhase) {
    SealPhase(phase - kTreasureCount);
  } else if (phase == kHoldPhase) {
    HoldPhase();
  } else {
    LeaveForEnding();
  }
}
