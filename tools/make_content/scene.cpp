// Painting whole pictures: gradients, skies, ridges, text panels and the story texts.
#include "tools/make_content/scene.h"

#include <cmath>
#include <sstream>

namespace content {

// Example with 4 colours: t = 0.5 gives pos 1.5 and frac 0.5, so edge is 0 and colours[1] is flat.
// t = 0.6 gives pos 1.8 and edge 0.5, so pixels whose Bayer value is below 0.5 take colours[2]. t
// = 1 gives band 3 and returns the last colour.
Colour Banded(const std::vector<Colour>& colours, double t, int x, int y) {
  if (colours.empty()) return kClear;
  const double pos = std::clamp(t, 0.0, 1.0) * (colours.size() - 1);
  const int band = static_cast<int>(pos);
  const double frac = pos - band;
  if (band + 1 >= static_cast<int>(colours.size())) return colours.back();
  // Dither only near the border between two bands, so most of a band stays flat.
  const double edge = std::clamp((frac - 0.6) / 0.4, 0.0, 1.0);
  return edge > Bayer(x, y) ? colours[band + 1] : colours[band];
}

void Gradient(Canvas& c, const std::vector<Colour>& colours, int y0, int y1) {
  for (int y = std::max(0, y0); y < std::min(c.height(), y1); ++y) {
    // t runs from 0 at y0 to 1 at y1 - 1, and is measured from y0 even when rows are clipped, so a
    // gradient partly off the canvas keeps its colours. The max(1, ...) guards a one-row span.
    const double t = static_cast<double>(y - y0) / std::max(1, y1 - y0 - 1);
    for (int x = 0; x < c.width(); ++x) c.Set(x, y, Banded(colours, t, x, y));
  }
}

// Without wrapping there is one call with (0, 0). wrapX alone gives dx = -640, 0 and 640; both
// flags give nine calls.
void Wrapped(bool wrapX, bool wrapY, const std::function<void(double dx, double dy)>& draw) {
  for (int oy = wrapY ? -1 : 0; oy <= (wrapY ? 1 : 0); ++oy) {
    for (int ox = wrapX ? -1 : 0; ox <= (wrapX ? 1 : 0); ++ox) draw(ox * kScreenW, oy * kScreenH);
  }
}

// Unlike Wrapped, this tests both axes, and it skips every copy whose reach box misses the screen,
// the unshifted one too. Example: x = 630, reach 20 draws at dx 0 and at dx -640 (cx -10 + 20 >=
// 0), but not at +640.
void WrappedNear(double x, double y, double reach, const std::function<void(double dx, double dy)>& draw) {
  for (int oy = -1; oy <= 1; ++oy) {
    const double cy = y + oy * kScreenH;
    if (cy + reach < 0 || cy - reach >= kScreenH) continue;
    for (int ox = -1; ox <= 1; ++ox) {
      const double cx = x + ox * kScreenW;
      if (cx + reach < 0 || cx - reach >= kScreenW) continue;
      draw(ox * kScreenW, oy * kScreenH);
    }
  }
}

void Clouds(Canvas& c, uint32_t seed, int y0, int y1, double coverage, Colour light, Colour shade) {
  // The finer layer uses 32 cells of 20 px, also 640, so both layers tile across the width.
  const int periodX = 8;  // 640 / 80: the clouds repeat with the picture
  for (int y = std::max(0, y0); y < std::min(c.height(), y1); ++y) {
    // The sine is 0 at y0 and at y1 and 1 midway, so clouds thin out toward both edges of the
    // band.
    const double fade = std::sin(M_PI * (y - y0) / std::max(1, y1 - y0));
    for (int x = 0; x < c.width(); ++x) {
      const double n = PeriodicNoise(x / 80.0, y / 40.0, periodX, 64, seed) * 0.78 +
                       PeriodicNoise(x / 20.0, y / 12.0, periodX * 4, 256, seed + 5) * 0.22;
      const double v = n * fade;
      if (v > 1 - coverage) {
        // Samples the same noise 6 rows higher with this row's fade: where that point clears the
        // threshold by 0.05 more the pixel is light, otherwise shade.
        const double below = PeriodicNoise(x / 80.0, (y - 6) / 40.0, periodX, 64, seed) * 0.78 +
                             PeriodicNoise(x / 20.0, (y - 6) / 12.0, periodX * 4, 256, seed + 5) * 0.22;
        c.Set(x, y, below * fade > 1 - coverage + 0.05 ? light : shade);
      }
    }
  }
}

void StarField(Canvas& c, uint32_t seed, int count, int y0, int y1) {
  Random r(seed);
  for (int i = 0; i < count; ++i) {
    const int x = r.Below(c.width()), y = y0 + r.Below(std::max(1, y1 - y0));
    // kind 0 (one in ten) is a warm star with a plus of half-mixed neighbours; 1 and 2 are solid
    // cool stars; 3 to 9 are mixed half into the sky.
    const int kind = r.Below(10);
    const Colour bright = kind == 0 ? Rgb(255, 240, 200) : Rgb(230, 236, 255);
    c.Set(x, y, kind < 3 ? bright : Mix(bright, c.At(x, y), 0.5));
    if (kind == 0) {
      c.Set(x + 1, y, Mix(bright, c.At(x + 1, y), 0.5));
      c.Set(x - 1, y, Mix(bright, c.At(x - 1, y), 0.5));
      c.Set(x, y + 1, Mix(bright, c.At(x, y + 1), 0.5));
      c.Set(x, y - 1, Mix(bright, c.At(x, y - 1), 0.5));
    }
  }
}

void Ridge(Canvas& c, uint32_t seed, double base, double height, int waves, Colour fill,
           Colour edge) {
  for (int x = 0; x < c.width(); ++x) {
    const double u = static_cast<double>(x) / c.width();
    double h = 0;
    for (int k = 1; k <= 3; ++k) {
      // Harmonics k = 1 to 3 with amplitude 1/k. u * waves * k completes whole cycles across the
      // width, so the left and right ends meet.
      h += std::sin(2 * M_PI * (u * waves * k) + seed * 1.7 + k * 2.1) / k;
    }
    // Noise is centred on 0 by the - 0.5, and its period of width / 16 cells repeats with the
    // picture.
    h += (PeriodicNoise(x / 16.0, 0.5, c.width() / 16, 4, seed) - 0.5) * 0.6;
    const int top = static_cast<int>(base - h * height * 0.6);
    // The two top rows are edge and the rest fill down to the bottom. When top is negative the
    // loop starts at 0 and no edge row is drawn.
    for (int y = std::max(0, top); y < c.height(); ++y) c.Set(x, y, y == top || y == top + 1 ? edge : fill);
  }
}

void Fir(Canvas& c, double x, double baseY, double height, const Ramp& needles) {
  // The trunk is 0.12 height wide and a quarter of the height tall, standing on baseY.
  Box(c, x - height * 0.06, baseY - height * 0.25, height * 0.12, height * 0.25, Pal("darkwood"), kBevel);
  for (int k = 0; k < 3; ++k) {
    // Each of the three tiers is 0.42 height tall, 0.22 higher and narrower than the one before. k
    // = 0 has its apex at baseY - 0.57h and half-width 0.34h; k = 2 has its apex at baseY - 1.01h
    // and half-width 0.18h.
    const double top = baseY - height * (0.45 + k * 0.22) - height * 0.12;
    const double half = height * (0.34 - k * 0.08);
    Poly(c, {{x, top}, {x + half, top + height * 0.42}, {x - half, top + height * 0.42}}, needles, kBevel);
  }
}

void TextPanel(Canvas& c, const std::vector<std::string>& sjisLines, int y, int size) {
  const int lineHeight = size + 10;
  // With the default size 18 each line takes 28 px, plus 24 of padding; WithText uses the same
  // figure to place the panel.
  const int height = static_cast<int>(sjisLines.size()) * lineHeight + 24;
  const Ramp& b = Pal("ui_body");
  const Ramp& f = Pal("ui_frame");
  for (int py = y; py < y + height; ++py) {
    for (int px = 24; px < kScreenW - 24; ++px) {
      // A one-pixel frame spans x 24 to 615; the inside is blended over the picture, not painted
      // over it.
      const bool border = py == y || py == y + height - 1 || px == 24 || px == kScreenW - 25;
      if (border) c.Set(px, py, f[2]);
      else c.Blend(px, py, b[1], 0.78);
    }
  }
  for (size_t i = 0; i < sjisLines.size(); ++i) {
    const TextInk ink = RenderText(sjisLines[i], size);
    // Line i starts 14 px below the panel top, each centred on its own rendered width.
    DrawInk(c, ink, (kScreenW - ink.width) / 2, y + 14 + static_cast<int>(i) * lineHeight,
            Rgb(255, 255, 255), Rgb(16, 12, 32), 0);
  }
}

void BigText(Canvas& c, const std::string& sjis, int size, int centreX, int y, const Ramp& ramp,
             Colour outline) {
  const TextInk ink = RenderText(sjis, size);
  const int x = centreX - ink.width / 2;
  // The loops reach 3 px before and 5 px past the ink to cover the 2 px outline and the offset
  // shadow.
  for (int ty = -3; ty < ink.height + 5; ++ty) {
    for (int tx = -3; tx < ink.width + 5; ++tx) {
      if (ink.Has(tx, ty)) continue;
      bool near = false;
      for (int dy = -2; dy <= 2 && !near; ++dy) {
        for (int dx = -2; dx <= 2 && !near; ++dx) near = ink.Has(tx + dx, ty + dy);
      }
      if (near) c.Set(x + tx, y + ty, outline);
      else if (ink.Has(tx - 3, ty - 3) || ink.Has(tx - 2, ty - 3)) c.Set(x + tx, y + ty, Brighten(outline, 0.6));
    }
  }
  for (int ty = 0; ty < ink.height; ++ty) {
    const double t = static_cast<double>(ty) / std::max(1, ink.height - 1);
    // Bands from the top: rows with t < 0.22 take ramp[4], then [3] and [2], and the bottom 20%
    // [1]. At height 64, rows 0 to 13 take ramp[4].
    const Colour fill = t < 0.22 ? ramp[4] : (t < 0.5 ? ramp[3] : (t < 0.8 ? ramp[2] : ramp[1]));
    for (int tx = 0; tx < ink.width; ++tx) {
      if (ink.Has(tx, ty)) c.Set(x + tx, y + ty, fill);
    }
  }
}

// Sections start with "[name]" lines. Text before the first section is dropped, and blank lines or
// lines starting with '#' never reach the output.
std::map<std::string, std::vector<std::string>> ReadStory(Pack& pack, const std::string& source) {
  std::map<std::string, std::vector<std::string>> story;
  std::istringstream text(pack.ReadSource(source));
  std::string line, current;
  while (std::getline(text, line)) {
    // Strips the carriage return of CRLF files before the checks, which look at line.back().
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      current = line.substr(1, line.size() - 2);
      // Creates the entry, so a header with no lines still appears as an empty section.
      story[current];
      continue;
    }
    if (!current.empty()) story[current].push_back(Sjis(line));
  }
  return story;
}

}  // namespace content
