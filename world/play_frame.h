// The play scene's frame: the passes of one frame of play in their fixed order, and the world's
// own passes (camera, background, tiles, boxes and gates, darkness, banner, the locked door).
#pragma once

constexpr int kCameraMaxX = 1792;  // 2432 - 640
constexpr int kCameraMaxY = 1024;  // 1504 - 480
constexpr int kRecoveryPointEvent = 2;
constexpr int kLockedDoorEvent = 9;

// The frame function of the play scene.
void ScenePlay();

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
// Field events the world handles itself (the locked door); the others belong to their scenes.
void RunFieldEvent();
