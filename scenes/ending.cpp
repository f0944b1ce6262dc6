// The ending (scene 6): eight pictures, each faded out to black and the next faded in, two and
// the last turned with Decide and five that turn by themselves, then the score screen, left with
// Decide for the title; only that way out writes the best scores.
#include "scenes/ending.h"

#include <algorithm>

#include "platform/kit.h"
#include "savegame/high_scores.h"
#include "savegame/new_game.h"
#include "scenes/title.h"
#include "scenes/windows.h"
#include "shell/cross_fade.h"
#include "shell/input.h"
#include "shell/language.h"
#include "shell/shell_state.h"

EndingState ending;

namespace {

constexpr int kPictureCount = 8;

// How a picture is left, and the picture that follows it.
struct EndingPicture {
  bool turnedByDecide;
  const char* next;
};

constexpr EndingPicture kPictures[kPictureCount] = {
    {true, "\\data\\bg_ending_02.png"},  {true, "\\data\\bg_ending_03.png"},
    {false, "\\data\\bg_ending_04.png"}, {false, "\\data\\bg_ending_05.png"},
    {false, "\\data\\bg_ending_06.png"}, {false, "\\data\\bg_ending_07.png"},
    {false, "\\data\\bg_ending_08.png"}, {true, nullptr},  // the score picture, by mode
};

void CaptureInto(int image) { CaptureScreen(0, 0, kScreenW, kScreenH, image); }

bool PictureEnds(int phase) {
  if (kPictures[phase].turnedByDecide) {
    return actionFlags.decide == 1 && EndingFrame() > kEndingDecideAfter;
  }
  return EndingFrame() > kEndingAutoAfter;
}

const char* NextPictureOf(int phase) {
  if (kPictures[phase].next != nullptr) return kPictures[phase].next;
  return title.altMode == 1 ? "\\data\\bg_score_02.png" : "\\data\\bg_score_01.png";
}

// The old picture fades out to black (blocking); the new one fades in after the next frame.
void TurnPicture(int phase) {
  DeleteImage(title.pictures.sky);
  title.pictures.sky = LoadImage(ShownGamePath(NextPictureOf(phase)).c_str(), 0);
  EndingFrame() = 0;
  EndingPhase() += 1;
  // The play time stops as the score picture is chosen: the fade to it is not play.
  if (phase == kPictureCount - 1) {
    FoldPlayTime();
    ComputeScoreBase();
  }
  CaptureInto(shell.screenSnapshot);
  ClearScreen();
  CaptureInto(shell.fadeTarget);
  CrossFade(0);
  CaptureInto(shell.screenSnapshot);
  shell.pendingFade = 1;
  shell.skipFadeOnce = 1;
  SetEdgeLatches();
}

void LeaveScoreScreen() {
  DeleteImage(title.pictures.sky);
  title.pictures.sky = -1;
  shell.sceneScratch = SceneScratch{};
  WriteHighScores();
  ReturnToTitle();
}

}  // namespace

void SceneEnding() {
  SetBlendMode(kBlendOpaque, 0);
  DrawImage(0, 0, title.pictures.sky, 0);
  EndingFrame() = std::min(EndingFrame() + 1, kEndingFrameCeiling);
  const int phase = EndingPhase();
  if (phase >= 0 && phase < kPictureCount) {
    if (PictureEnds(phase)) TurnPicture(phase);
    return;
  }
  // The score screen (and any phase past it, which only a broken state could reach).
  DrawScoreScreen();
  if (actionFlags.decide == 1 && EndingFrame() > kEndingDecideAfter) LeaveScoreScreen();
}

void ResetEndingState() { ending = EndingState{}; }
