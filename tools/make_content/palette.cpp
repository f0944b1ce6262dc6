// Reading the palette file and building hue-shifted ramps from base colours.
#include "tools/make_content/palette.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

namespace content {
namespace {

// Named ramps filled by LoadPalette and read by Pal. std::less<> lets find take a string_view
// without building a std::string. A name repeated in the file keeps the ramp from its last line.
std::map<std::string, Ramp, std::less<>> ramps;
std::mutex errorLock;
// Unknown names gathered by Pal, each led by a space. It is read or written only while errorLock
// is held.
std::string errors;

struct Hsv {
  double h, s, v;  // degrees, 0-1, 0-1
};

// HSV conversion keyed on the largest channel. Example (255, 0, 128): mx is r and d is 1, so
// fmod((0 - 0.502) + 6, 6) = 5.498 and h is about 330. The +6 keeps a red-sector hue from going
// negative.
Hsv ToHsv(Colour c) {
  const double r = RedOf(c) / 255.0, g = GreenOf(c) / 255.0, b = BlueOf(c) / 255.0;
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
  double h = 0;
  if (d > 0) {
    if (mx == r) h = 60 * std::fmod((g - b) / d + 6, 6);
    else if (mx == g) h = 60 * ((b - r) / d + 2);
    else h = 60 * ((r - g) / d + 4);
  }
  // Saturation is taken as 0 for black, so d / mx never divides by zero.
  return {h, mx > 0 ? d / mx : 0, mx};
}

Colour FromHsv(Hsv c) {
  // Wraps any hue, negative ones too, into sector units. For -30: fmod gives -30, +360 gives 330,
  // /60 gives 5.5, which is sector 5 with f = 0.5.
  const double h = std::fmod(std::fmod(c.h, 360) + 360, 360) / 60;
  const double s = std::clamp(c.s, 0.0, 1.0), v = std::clamp(c.v, 0.0, 1.0);
  const int i = static_cast<int>(h) % 6;
  const double f = h - std::floor(h), p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  // These starting values belong to sector 0; the switch replaces them for sectors 1 to 5.
  double r = v, g = t, b = p;
  switch (i) {
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    case 5: r = v; g = p; b = q; break;
    default: break;
  }
  return Rgb(static_cast<int>(std::lround(r * 255)), static_cast<int>(std::lround(g * 255)),
             static_cast<int>(std::lround(b * 255)));
}

// Moves a hue toward a target hue by at most `amount` degrees, the short way round.
double HueToward(double hue, double target, double amount) {
  // Signed shortest difference in [-180, 180). From hue 350 toward 10: fmod(200, 360) - 180 = 20,
  // so the hue moves forward across 360 instead of back 340. The result is left unwrapped; FromHsv
  // wraps it.
  double diff = std::fmod(target - hue + 540, 360) - 180;
  return hue + std::clamp(diff, -amount, amount);
}

bool ParseHex(const std::string& word, Colour* out) {
  unsigned value = 0;
  // Accepts only a '#' followed by six characters, read as hex by %6x.
  if (word.size() != 7 || word[0] != '#' || std::sscanf(word.c_str() + 1, "%6x", &value) != 1) {
    return false;
  }
  *out = 0xFF000000u | value;
  return true;
}

}  // namespace

Ramp MakeRamp(Colour base) {
  const Hsv b = ToHsv(base);
  const bool grey = b.s < 0.08;
  const auto shifted = [&](double toward, double amount, double ds, double v) {
    return FromHsv({grey ? b.h : HueToward(b.h, toward, amount), grey ? b.s : b.s + ds, v});
  };
  Ramp r;
  r.c[0] = FromHsv({grey ? 250 : HueToward(b.h, 250, 24), grey ? 0.35 : std::min(1.0, b.s + 0.2),
                    b.v * 0.26 + 0.04});
  r.c[1] = shifted(245, 12, 0.10, b.v * 0.70);
  r.c[2] = base;
  r.c[3] = shifted(60, 10, -0.12, b.v + (1 - b.v) * 0.55 + 0.06);
  r.c[4] = shifted(60, 16, -0.40, b.v + (1 - b.v) * 0.85 + 0.12);
  return r;
}

bool LoadPalette(const std::string& path, std::string* error) {
  std::ifstream file(path);
  if (!file) {
    *error = "cannot read the palette " + path;
    return false;
  }
  std::string line;
  int number = 0;
  // number counts every line, blanks and comments included, so error positions match the file.
  while (std::getline(file, line)) {
    ++number;
    std::istringstream words(line);
    std::string name;
    // A blank line fails the read, so name[0] is only read on a non-empty word.
    if (!(words >> name) || name[0] == '#') continue;
    std::vector<Colour> colours;
    std::string word;
    while (words >> word) {
      Colour c;
      if (!ParseHex(word, &c)) {
        *error = path + ":" + std::to_string(number) + ": not a colour: " + word;
        return false;
      }
      colours.push_back(c);
    }
    // One colour is expanded by MakeRamp and five are used as given. A name alone, or any other
    // count, stops the load; ramps from earlier lines stay in the map.
    if (colours.size() == 1) {
      ramps[name] = MakeRamp(colours[0]);
    } else if (colours.size() == 5) {
      Ramp r;
      std::copy(colours.begin(), colours.end(), r.c);
      ramps[name] = r;
    } else {
      *error = path + ":" + std::to_string(number) + ": a ramp has one or five colours";
      return false;
    }
  }
  return true;
}

// Returns a reference into ramps, or into the magenta ramp that is built once on the first miss.
const Ramp& Pal(const char* name) {
  const auto found = ramps.find(std::string_view(name));
  if (found != ramps.end()) return found->second;
  static const Ramp kMissing = MakeRamp(Rgb(255, 0, 255));
  std::lock_guard<std::mutex> hold(errorLock);
  // Duplicates are found by substring search in the joined names, so a name already contained in
  // the text is not added again.
  if (errors.find(name) == std::string::npos) errors += std::string(" ") + name;
  return kMissing;
}

std::string PaletteErrors() {
  std::lock_guard<std::mutex> hold(errorLock);
  return errors.empty() ? std::string() : "unknown palette ramps:" + errors;
}

}  // namespace content
