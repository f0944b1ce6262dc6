// The opening of a new game: three pages of two pictures each, turned with Decide, handing over
// to the tutorial map.
#pragma once

constexpr int kOpeningPages = 3;
constexpr int kTutorialStartX = 96;    // pixels
constexpr int kTutorialStartY = 1376;
constexpr const char* kTutorialMap = "Practice_1-1";

// From StartGame: the first picture fades in from black, the second is queued to fade over it,
// and the opening becomes the current scene.
void StartOpening();
// The frame function of the opening scene.
void SceneOpening();
