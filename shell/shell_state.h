// The shell's global record: the start directory, the running scene and its transition request,
// the quit flag, the frame clock and the four full-screen work images. Also the path helpers
// every subsystem uses to reach the files beside the program.
#pragma once

#include "shell/text_buffer.h"

// Scene numbers (values of currentScene). The frame functions themselves carry the scene names
// (SceneTitle, ScenePlay, ...), so the numbers take a k prefix.
enum SceneNumber : int {
  kSceneTitle = 0,
  kScenePlay = 1,
  kSceneGameMenu = 2,
  kSceneShop = 3,
  kSceneHome = 4,
  kSceneOpening = 5,
  kSceneEnding = 6,
  kSceneShotSelect = 7,
  kSceneSealEnding = 8,
  kSceneCount = 9,
};

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;

// Progress counters a scene keeps for itself; a scene change resets the ones the new scene uses.
struct SceneScratch {
  int frame = 0;
  int subState = 0;
  int cursor = 0;
  int choice = 0;
};

struct ShellState {
  TextBuffer startDirectory;     // read once at start-up; every path begins with it
  int currentScene = kSceneTitle;
  int quitRequested = 0;         // 1 ends the scene loop at its next check
  int lastFrameTime = 0;         // ms, kit clock at the end of the previous WaitFrame
  int pendingFade = 0;           // 0 none, n > 0: CrossFade(n - 1) after this frame's scene
  int skipFadeOnce = 0;          // 1 holds the pending fade back for one frame
  // 640 x 480 work images; -1 until created.
  int screenSnapshot = -1;       // what a cross-fade starts from; backdrop of blocking windows
  int fadeTarget = -1;           // what a cross-fade ends on
  int sceneBackdrop = -1;
  int windowBackdrop = -1;
  SceneScratch sceneScratch;
};

extern ShellState shell;

// Puts every record the shell owns back to its start value: this one, the settings, the input,
// the asset handles and music, and the scene table. Kit objects are not freed here.
void ResetShellState();

// startDirectory = the kit's current directory, at most 259 bytes. Returns 1, or 0 (and an empty
// startDirectory) when it is unavailable or longer: the game must then not start.
int ReadStartDirectory();
// startDirectory + relative, where relative begins with a backslash ("\data\pat_item.png").
TextBuffer GamePath(const char* relative);
TextBuffer GamePath(const TextBuffer& relative);
// A file is present when the kit can open it for reading.
bool FileExists(const TextBuffer& fullPath);
// Frees an image slot (a -1 slot is left alone) and replaces it with a blank 640 x 480 image.
void RecreateScreenImage(int* slot);
