// Painting whole pictures (640 x 480 backgrounds and scenes): gradients, skies, hills, light and
// text boxes, and pictures that repeat seamlessly.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/make_content/art.h"
#include "tools/make_content/pack.h"

namespace content {

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;

// Picks one of `colours` (top to bottom) for t in [0, 1], dithering between neighbours.
Colour Banded(const std::vector<Colour>& colours, double t, int x, int y);
void Gradient(Canvas& c, const std::vector<Colour>& colours, int y0, int y1);
// Calls `draw` with the offsets that make a shape drawn near one edge reappear at the other,
// for pictures that repeat (wrapX, wrapY).
void Wrapped(bool wrapX, bool wrapY, const std::function<void(double dx, double dy)>& draw);
// The same for a shape within `reach` of (x, y): only the copies that can touch the picture.
void WrappedNear(double x, double y, double reach, const std::function<void(double dx, double dy)>& draw);
// Soft clouds from periodic noise, repeating across the width.
void Clouds(Canvas& c, uint32_t seed, int y0, int y1, double coverage, Colour light, Colour shade);
void StarField(Canvas& c, uint32_t seed, int count, int y0, int y1);
// A ridge of hills across the whole width (repeating), filled down to the bottom.
void Ridge(Canvas& c, uint32_t seed, double base, double height, int waves, Colour fill,
           Colour edge);
// A fir tree standing on (x, baseY), `height` tall.
void Fir(Canvas& c, double x, double baseY, double height, const Ramp& needles);
// A box of translucent night with the lines of text centred in it, in the game's font.
void TextPanel(Canvas& c, const std::vector<std::string>& sjisLines, int y, int size = 18);
// Text centred at y, large, with an outline and a gradient from `ramp`.
void BigText(Canvas& c, const std::string& sjis, int size, int centreX, int y, const Ramp& ramp,
             Colour outline);

// The title, opening, ending, score, home and shop pictures (scene_art.cpp).
void AddStoryJobs(std::vector<Job>& jobs, Pack& pack);

// The texts of content/story.txt, by picture name; every line already Shift-JIS.
// `source` is "story.txt" or its English version "en/story.txt".
std::map<std::string, std::vector<std::string>> ReadStory(Pack& pack,
                                                          const std::string& source = "story.txt");

}  // namespace content
