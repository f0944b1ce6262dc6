// Drawing only what is seen: with it on, every frame read back (the shown frame, the back buffer,
// a capture) has exactly the pixels it has with every frame drawn, wherever the read comes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/internal.h"
#include "platform/kit.h"
#include "platform/runner.h"

namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

constexpr uint32_t kOpaque = 0xFF000000u;

int Picture(int width, int height, uint32_t seed, bool withKey) {
  platform::Image image;
  image.width = width;
  image.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool key = withKey && (x + y) % 3 == 0;
      image.pixels.push_back(key ? (kOpaque | 0x00FF00u)
                                 : (kOpaque | (seed * 2654435761u + x * 977u + y * 131u) % 0xFFFFFFu));
    }
  }
  return platform::StoreImage(std::move(image));
}

uint64_t Hash(const uint32_t* pixels) {
  uint64_t hash = 1469598103934665603ull;
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
    hash = (hash ^ (pixels[i] & 0xFFFFFFu)) * 1099511628211ull;
  }
  return hash;
}

// The pictures of one run of the scenario.
struct Pictures {
  int wide = -1;      // screen-sized, opaque: the background
  int sprite = -1;    // keyed
  int tile = -1;
  int capture = -1;   // receives a capture of the screen
  int doomed = -1;    // deleted while the shown frame still uses it
};

using Step = std::function<void(Pictures&)>;

void Frame(Pictures& p, int shift) {
  SetBlendMode(kBlendOpaque, 0);
  ClearScreen();
  DrawImage(-shift, 0, p.wide, 0);
  DrawImage(kScreenWidth - shift, 0, p.wide, 0);
  for (int i = 0; i < 12; ++i) DrawImageRegion(i * 40, 400, 8, 8, 32, 32, p.tile, 1, i % 2);
  SetBlendMode(kBlendAlpha, 100 + shift);
  DrawImage(100 + shift, 120, p.sprite, 1);
  DrawImageMirrored(300, 140, p.sprite, 1);
  SetBlendMode(kBlendAdd, 200);
  DrawImageRotated(320, 240, 1.5, 0.3 * shift, p.sprite, 1, 1);
  DrawImageStretched(10, 10, 90, 60, p.tile, 1);
  SetBlendMode(kBlendSubtract, 60);
  DrawRectangle(0, 0, 640, 480, RgbColor(40, 20, 10), 1);
  SetBlendMode(kBlendOpaque, 0);
  DrawCircleShape(500, 80, 30 + shift, RgbColor(250, 10, 10), shift % 2);
  DrawTriangleShape(20, 300, 120, 350, 60, 460, RgbColor(10, 250, 10), 1);
  SetTextSize(14 + shift);
  DrawTextString(40, 200, "TEXT 123", RgbColor(255, 255, 255), RgbColor(1, 2, 3));
}

// Every kind of draw, settings changed before and inside frames, a frame finished over the
// shown one without a clear, a capture drawn back, a picture deleted after the frame that drew
// it was handed over, a frame of more draws than are ever recorded, and a clear twice.
std::vector<Step> Scenario() {
  return {
      [](Pictures& p) { Frame(p, 0); },
      [](Pictures&) { FlipScreen(); },
      [](Pictures& p) { Frame(p, 3); },
      [](Pictures&) { FlipScreen(); },
      // The loop that finishes on its last frame: drawn over the shown frame, no clear.
      [](Pictures& p) { DrawImage(200, 200, p.tile, 0); },
      [](Pictures&) { FlipScreen(); },
      [](Pictures& p) {
        SetBlendMode(kBlendAlpha, 77);
        SetTransparentColor(1, 2, 3);
        ClearScreen();
        DrawImage(0, 0, p.doomed, 0);
        DrawImage(5, 5, p.sprite, 1);  // the key is not green any more: drawn whole
        SetTransparentColor(0, 255, 0);
      },
      [](Pictures&) { FlipScreen(); },
      [](Pictures& p) { Frame(p, 5); },
      [](Pictures& p) {
        DeleteImage(p.doomed);
        p.doomed = -1;
      },
      [](Pictures& p) { CaptureScreen(0, 0, 320, 240, p.capture); },
      [](Pictures& p) { DrawImage(320, 240, p.capture, 0); },
      [](Pictures&) { FlipScreen(); },
      [](Pictures& p) {
        ClearScreen();
        SetTextSize(20);
        DrawTextString(0, 0, "DROPPED", RgbColor(255, 0, 0), 0);
        ClearScreen();
        for (int i = 0; i < 40000; ++i) {
          DrawRectangle(i % 640, (i / 640) % 480, i % 640 + 3, (i / 640) % 480 + 2,
                        RgbColor(i % 256, (i / 7) % 256, 9), 1);
        }
        DrawImage(7, 7, p.wide, 1);
      },
      [](Pictures&) { FlipScreen(); },
      [](Pictures& p) { Frame(p, 1); },
  };
}

enum class Look { kNothing, kShown, kBack };

// Runs the scenario, looking once, after step `at`, at the shown frame or the back buffer;
// returns that look's hash and the shown frame's and back buffer's at the end.
std::vector<uint64_t> RunScenario(bool onlySeen, size_t at, Look look) {
  platform::UseHeadlessBackend(true);
  EXPECT_EQ(PlatformInit(), 0);
  platform::DrawOnlyWhatIsSeen(onlySeen);
  SetBlendMode(kBlendOpaque, 0);
  SetTransparentColor(0, 255, 0);
  SetTextSize(16);
  Pictures p;
  p.wide = Picture(kScreenWidth, kScreenHeight, 1, false);
  p.sprite = Picture(48, 40, 2, true);
  p.tile = Picture(64, 64, 3, true);
  p.capture = CreateBlankImage(320, 240);
  p.doomed = Picture(200, 100, 4, false);
  std::vector<uint64_t> seen;
  const std::vector<Step> steps = Scenario();
  for (size_t i = 0; i < steps.size(); ++i) {
    steps[i](p);
    if (i != at) continue;
    if (look == Look::kShown) seen.push_back(Hash(platform::LastPresentedFrame()));
    if (look == Look::kBack) seen.push_back(Hash(platform::BackBufferPixels()));
  }
  seen.push_back(Hash(platform::LastPresentedFrame()));
  seen.push_back(Hash(platform::BackBufferPixels()));
  platform::DrawOnlyWhatIsSeen(false);
  PlatformEnd();
  return seen;
}

TEST(DrawOnlyWhatIsSeen, EveryLookGivesThePixelsOfEveryFrameDrawn) {
  const size_t steps = Scenario().size();
  for (const Look look : {Look::kShown, Look::kBack}) {
    for (size_t at = 0; at < steps; ++at) {
      EXPECT_EQ(RunScenario(true, at, look), RunScenario(false, at, look))
          << "looking at the " << (look == Look::kShown ? "shown frame" : "back buffer")
          << " after step " << at;
    }
  }
  EXPECT_EQ(RunScenario(true, steps, Look::kNothing), RunScenario(false, steps, Look::kNothing))
      << "looking only at the end";
}

TEST(DrawOnlyWhatIsSeen, TurningItOffMakesTheOwedDrawsAndDrawsAtOnceAfter) {
  std::vector<uint64_t> hashes[2];
  for (const bool firstOn : {true, false}) {
    platform::UseHeadlessBackend(true);
    ASSERT_EQ(PlatformInit(), 0);
    platform::DrawOnlyWhatIsSeen(firstOn);
    Pictures p;
    p.wide = Picture(kScreenWidth, kScreenHeight, 1, false);
    p.sprite = Picture(48, 40, 2, true);
    p.tile = Picture(64, 64, 3, true);
    Frame(p, 2);
    FlipScreen();
    Frame(p, 4);
    platform::DrawOnlyWhatIsSeen(false);
    DeleteImage(p.sprite);  // deleted after the switch: nothing may still be owed
    FlipScreen();
    std::vector<uint64_t>& out = hashes[firstOn ? 0 : 1];
    out.push_back(Hash(platform::LastPresentedFrame()));
    PlatformEnd();
  }
  EXPECT_EQ(hashes[0], hashes[1]);
}

}  // namespace
