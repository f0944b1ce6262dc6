// Start-up, the scene loop and shutdown, in the order the game fixes.
#include "game/game_main.h"

#include <algorithm>
#include <cstdio>

#include "enemies/enemy_catalogue.h"
#include "game/field_events.h"
#include "game/practice_start.h"
#include "game/scene_loop.h"
#include "items/hud.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "player/player_state.h"
#include "savegame/new_game.h"
#include "scenes/title.h"
#include "shell/assets.h"
#include "shell/cross_fade.h"
#include "shell/input.h"
#include "shell/language.h"
#include "shell/settings.h"
#include "shell/shell_state.h"
#include "world/map_load.h"
#include "world/world_state.h"

namespace {

constexpr int kCellPixels = 32;
// Far outside any map, yet small enough that pixel arithmetic on the position cannot overflow.
constexpr int kMaxDebugCell = 100000;
constexpr int kLogoHoldMs = 400;
constexpr int kTitleFadeIn = 2;  // pendingFade value of fade type 1
constexpr int kMaxStartDirectoryBytes = 259;
constexpr const char* kStartDirectoryRefused =
    "The game cannot start: its folder path is unreadable or longer than %d bytes.\n"
    "Move the game to a folder with a shorter path and start it again.\n";

void PrepareKit() {
  SetWindowTitle("みつはね！2 体験版");
  if (ShowingEnglish()) SetPreferredCaptionFile("\\data\\en\\caption.txt");
  SetScreenMode(kScreenW, kScreenH, 32, 60);
  ChangeWindowMode(settings.windowed);
  SetLogOutput(0);
  SetWindowIcon(101);
  if (settings.no3D == 1) SetUseHardware3D(0);
}

void PrepareDrawing() {
  SetArchiveKey("pak");  // the game's files are plain; the key only satisfies the kit
  SetDrawTargetBack();
  SetTransparentColor(0, 255, 0);
  SetTextThickness(1);
  SetFontName("ＭＳ ゴシック");
  SetTextSize(18);
}

void CaptureInto(int image) { CaptureScreen(0, 0, kScreenW, kScreenH, image); }

// The logo fades in from black and stays on screen while the assets load.
void FadeInLogo() {
  shell.fadeTarget = LoadImage(ShownGamePath("\\data\\circle_logo.png").c_str(), 0);
  ClearScreen();
  shell.screenSnapshot = CreateBlankImage(kScreenW, kScreenH);
  shell.windowBackdrop = CreateBlankImage(kScreenW, kScreenH);
  CaptureInto(shell.screenSnapshot);
  CrossFade(0);
}

void FadeOutLogo() {
  CaptureInto(shell.screenSnapshot);
  ClearScreen();
  CaptureInto(shell.fadeTarget);
  CrossFade(0);
}

int DebugCellToPixels(int cells) {
  return std::clamp(cells, -kMaxDebugCell, kMaxDebugCell) * kCellPixels;
}

}  // namespace

void LoadSettingsAtStart() {
  // The defaults without a file differ from the per-key defaults of an existing file.
  settings.windowed = 1;
  keyConfig = KeyConfig{};
  ResetButtonKeys();
  settings.language = kJapanese;
  if (FileExists(GamePath("\\save\\config.ini"))) ReadConfigFile();
  if (CommandLineLanguage() >= 0) settings.language = CommandLineLanguage();  // --lang wins
}

int StartFromDebugFile() {
  if (!FileExists(GamePath("\\debug.ini"))) return 0;
  if (ReadDebugFile() != 1) return 0;
  // A start on a map that cannot load would drop the player into an empty field.
  const MapFileStatus status = MapLoadStatus(mapNames.currentMapName);
  if (status != MapFileStatus::kOk) {
    ReportProblem((TextBuffer("debug.ini: the map \"") + mapNames.currentMapName +
                   "\" cannot be loaded (" + MapFileStatusText(status) +
                   "); starting at the title")
                      .c_str());
    NewGame();  // undoes what the file set: its progress, the demo caption, the scene
    shell.currentScene = kSceneTitle;
    saveState.saveSlot = 0;
    return 0;
  }
  player.posX = DebugCellToPixels(player.posX);
  player.posY = DebugCellToPixels(player.posY);
  player.exactX = player.posX;
  player.exactY = player.posY;
  progress.life = progress.lifeMax;
  hud.lifeTrail = progress.lifeMax;
  progress.magic = progress.magicMax;
  LoadMap();
  return 1;
}

int RunGame() {
  if (ReadStartDirectory() != 1) {       // every path begins with it
    std::fprintf(stderr, kStartDirectoryRefused, kMaxStartDirectoryBytes);
    return -1;
  }
  RemoveStaleTemporaryFiles(GamePath("\\save").c_str());  // left by saves cut short
  LoadSettingsAtStart();                 // built-in defaults, then config.ini when present
  PrepareKit();                          // caption, 640 x 480 x 32, window mode, icon, 3D
  if (PlatformInit() == -1) return -1;   // nothing shown
  PrepareDrawing();                      // back buffer, transparent green, the one font
  SetReturnToTitleHandler(ReturnToTitle);  // Esc in any nested loop goes back to the title
  InstallFieldEvents();                  // the scenes behind the field icons
  shell.lastFrameTime = GetMilliseconds();
  FadeInLogo();
  LoadSharedAssets();
  SetupNeedleTraps();                    // the five fixed needle-trap templates
  title.altMode = 0;
  NewGame();
  shell.currentScene = kSceneTitle;
  saveState.saveSlot = 0;
  // A practice start from the command line comes before debug.ini.
  const int debugStart = practiceStart.active ? StartPractice() : StartFromDebugFile();
  WaitMilliseconds(kLogoHoldMs);         // the logo stays 0.4 s
  FadeOutLogo();
  CaptureInto(shell.screenSnapshot);     // black: a debug start fades into its first frame
  shell.pendingFade = kTitleFadeIn;
  shell.skipFadeOnce = 0;
  LoadWeaponSheets();
  if (debugStart != 1) ReturnToTitle();  // queues its own fade, replacing the one above
  RunSceneLoop();
  DeleteAllImages();
  PlatformEnd();
  return 0;
}
