// The pack's one palette: named colour ramps read from content/palette.txt.
#pragma once

#include <string>

#include "tools/make_content/canvas.h"

namespace content {

// Reads the palette file. Lines: `name #rrggbb` (a ramp made from one base colour) or
// `name #c0 #c1 #c2 #c3 #c4` (all five given); `#` at the start of a line is a comment.
bool LoadPalette(const std::string& path, std::string* error);
// The named ramp. An unknown name is a mistake in the generator: it is recorded (see
// PaletteErrors) and a loud magenta ramp is returned so the picture still gets made.
const Ramp& Pal(const char* name);
std::string PaletteErrors();
// Shadows lean to blue-violet and lights to yellow, as painters shade.
Ramp MakeRamp(Colour base);

}  // namespace content
