// The play scene's frame: the passes of one frame of play in their fixed order, and the world's
// own passes (camera, background, tiles, boxes and gates, darkness, banner, the locked door).
#pragma once

#include <array>

constexpr int kCameraMaxX = 1792;  // 2432 - 640
constexpr int kCameraMaxY = 1024;  // 1504 - 480

// Field events (pendingEvent), set by Up on a field icon or by the game menu.
enum FieldEvent : int {
  kNoEvent = 0,
  kMessageEvent = 1,
  kRecoveryPointEvent = 2,
  kAskGroundEvent = 3,
  kGroundEvent = 4,
  kShopEvent = 5,
  kMoveEvent = 6,
  kHomeEvent = 7,
  kSavePointEvent = 8,
  kLockedDoorEvent = 9,
  kFieldEventCount = 10,
};

// The handler of each field event. The scenes they open sit above the world, so the game installs
// them (values without a handler do nothing); each handler clears pendingEvent when it is done.
using FieldEventHandler = void (*)();
extern std::array<FieldEventHandler, kFieldEventCount> fieldEventHandlers;
// The game menu the Status action opens, installed by the game like the field events.
extern FieldEventHandler gameMenuOpener;

// The frame function of the play scene.
void ScenePlay();
// The caption a demo play shows at kDemoCaptionX, kDemoCaptionY, in the shown language.
const char* DemoCaption();
constexpr int kDemoCaptionX = 58;
constexpr int kDemoCaptionY = 452;

// Centres the view on the player and keeps it inside the field.
void UpdateCamera();
// The wrapping background at half the camera speed.
void DrawBackground();
// The 21 x 16 tiles under the view and the glow over tiles with attributes 3-5.
void DrawTiles();
void AdvanceOverlayAnimation();
void DrawTreasureBoxes();
void DrawGates();
// On dark maps: everything darkened except the candle light around the player.
void DrawDarkness();
// The area name fading in and out after an area change.
void DrawAreaBanner();
// The field event the player asked for, unless a fade is held back for a frame.
void RunFieldEvent();
