// Map objects: moving and blinking platforms that carry the player, gates that open as the
// player walks up to them, and the fixed map edits that make the world remember progress.
#pragma once

// Blinking platform windows and the clock that drives them (frames).
constexpr int kPlatformClockPeriod = 240;
constexpr int kPlatformSpeed = 2;  // pixels per frame

// 1 when a blinking platform of that mode (4-7) is present at that clock value; moving modes
// are always present.
int PlatformPresentAt(int mode, int clock);

// Moves, blinks and draws every platform, advances the clock and lets the platforms carry the
// player. Does nothing at all on a map without platforms.
void UpdatePlatforms();
// The riding step alone. ground is the player's ground probe this frame (1 = standing on the
// tiles): a player on the ground is taken by a platform only when it already rides one.
void RidePlatforms(int ground);

// Opens the closed gate the player faces at close range, with a white flash.
void OpenGateAhead();
// The tile edit of an opened gate on its map (nothing for gates without one).
void ApplyGateEdit(int gate);
// When boss k is beaten and this is its map: opens its room and keeps it empty.
void ApplyBossClear(int k);
// The tiles that appear once certain bosses are beaten, areas reached or treasures held.
void ApplyProgressEdits();
