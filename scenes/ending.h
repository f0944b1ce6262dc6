// The end of the story: the seal animation (scene 8), the ending pictures and the score screen
// (scene 6), the score itself and the best score it raises.
#pragma once

#include "shell/shell_state.h"
#include "scenes/windows.h"
#include "shell/text_buffer.h"

constexpr int kScoreStart = 8000;       // points before any penalty
constexpr int kNormalBoxTotal = 627;    // treasure boxes of the normal game
constexpr int kAltBoxTotal = 647;       // and of the alternative mode
constexpr int kUpgradeItemCount = 10;   // items 4-13
constexpr int kEndingFrameCeiling = 9999;
constexpr int kEndingDecideAfter = 40;  // frames a picture shows before Decide turns it
constexpr int kEndingAutoAfter = 300;   // frames the self-turning pictures show
constexpr int kSealPhaseFrames = 90;    // frames of each flight and each seal
constexpr int kSealStartFrame = 30;     // the frame of a phase on which its motion starts
constexpr int kSealHoldFrames = 30;     // phase 8: all sealed, before the closing fade
constexpr int kScorePhase = 8;

// The two ending scenes keep their phase and frame in the scene scratch, which every scene
// change clears.
inline int& EndingPhase() { return shell.sceneScratch.subState; }
inline int& EndingFrame() { return shell.sceneScratch.frame; }

// What the score screen shows; computed once as it opens.
struct EndingState {
  int scoreBase = 0;       // points after time and boxes, before the upgrade cost
  int scoreTotal = 0;      // the last total drawn
  TextBuffer playTimeLine;  // Shift-JIS
  TextBuffer boxRateLine;
};

extern EndingState ending;

// The frame function of scene 8: the four treasures fly to their places and are sealed.
void SceneSealEnding();
// The frame function of scene 6: the eight ending pictures, then the score screen.
void SceneEnding();

// scoreBase, playTimeLine and boxRateLine from the play time and the opened boxes.
void ComputeScoreBase();
// The upgrade cost U of the levels and upgrade items gained (-416 for a new game's values).
int UpgradeCost();
// The number of upgrade items (items 4-13) held.
int UpgradeItemsHeld();
// scoreBase - U, never below 0.
int ScoreTotal();
// The score rows over the score picture; raises the best score of the current mode in memory
// when the total beats it (leaving the screen with Decide writes it).
void DrawScoreScreen();

void ResetEndingState();
// The score screen's lines with the widest values they can show, each in its column.
ShownTexts ScoreShownTexts();
