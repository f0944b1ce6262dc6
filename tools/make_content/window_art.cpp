// Windows and cursors: every window is a gold frame (drawn with the transparent colour) over a
// deep-blue body (drawn translucent by the engine); some files hold both, frame above body.
#include <cmath>

#include "tools/make_content/art.h"
#include "tools/make_content/pack.h"

namespace content {
namespace {

// The body fills its whole rectangle, so it looks right whether or not the engine keys it.
Canvas WindowBody(int w, int h) {
  const Ramp& b = Pal("ui_body");
  Canvas c(w, h);
  for (int y = 0; y < h; ++y) {
    const double t = static_cast<double>(y) / std::max(1, h - 1);
    const Colour row = t < 0.5 ? Mix(b[3], b[2], t * 2) : Mix(b[2], b[1], (t - 0.5) * 2);
    for (int x = 0; x < w; ++x) {
      const bool stripe = ((x + y) % 8) == 0;
      c.Set(x, y, stripe ? Mix(row, b[4], 0.12) : row);
    }
  }
  return c;
}

void Gemstone(Canvas& c, double cx, double cy, double r) {
  Poly(c, {{cx, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}}, Pal("cyan"), kBevel);
  Dot(c, cx - r * 0.3, cy - r * 0.3, Rgb(255, 255, 255));
}

// A frame band three pixels wide inside a dark line on both sides, with a gem on each corner.
Canvas WindowFrame(int w, int h) {
  const Ramp& f = Pal("ui_frame");
  Canvas c(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int d = std::min({x, y, w - 1 - x, h - 1 - y});
      if (d == 0 || d == 4) c.Set(x, y, f[0]);
      else if (d == 1) c.Set(x, y, f[3]);
      else if (d == 2) c.Set(x, y, f[2]);
      else if (d == 3) c.Set(x, y, f[1]);
    }
  }
  const int corners[4][2] = {{0, 0}, {w - 12, 0}, {0, h - 12}, {w - 12, h - 12}};
  for (const auto& k : corners) {
    Box(c, k[0], k[1], 12, 12, f, kBevel);
    Gemstone(c, k[0] + 6, k[1] + 6, 4);
  }
  return c;
}

Canvas Stacked(const Canvas& frame, const Canvas& body) {
  Canvas both(frame.width(), frame.height() * 2);
  both.Paste(frame, 0, 0);
  both.Paste(body, 0, frame.height());
  return both;
}

// A thin gold rule across a frame, splitting the window into parts.
void Rule(Canvas& frame, int y, int x0, int x1) {
  const Ramp& f = Pal("ui_frame");
  for (int x = x0; x < x1; ++x) {
    frame.Set(x, y - 1, f[0]);
    frame.Set(x, y, f[3]);
    frame.Set(x, y + 1, f[1]);
    frame.Set(x, y + 2, f[0]);
  }
  Gemstone(frame, x0, y + 0.5, 3);
  Gemstone(frame, x1, y + 0.5, 3);
}

Canvas ChangeWindow() {
  Canvas frame = WindowFrame(192, 192);
  const Ramp& f = Pal("ui_frame");
  Shape ring(192, 192);
  ring.Ring(96, 96, 84, 80);
  ring.Paint(frame, f, kBevel);
  // Sockets where the five shot icons sit (their top-left corners are 16 px apart from here).
  const int sockets[5][2] = {{80, 80}, {16, 80}, {144, 80}, {80, 16}, {80, 144}};
  for (const auto& s : sockets) {
    Shape socket(192, 192);
    socket.Ring(s[0] + 16, s[1] + 16, 21, 18);
    socket.Paint(frame, f, kBevel);
  }
  return Stacked(frame, WindowBody(192, 192));
}

// Menu cursor: an arrow of light pointing at the row, its tip 8 px before the text.
Canvas ArrowCursor() {
  Canvas c(48, 12);
  Poly(c, {{6, 4}, {32, 4}, {32, 0.5}, {45, 6}, {32, 11.5}, {32, 8}, {6, 8}}, Pal("gold"), kBevel);
  Gemstone(c, 6, 6, 4.5);
  return c;
}

// Grid cursor: four corner brackets around a 32 x 32 icon placed 8 px in.
Canvas BracketCursor() {
  Canvas c(48, 48);
  const Ramp& g = Pal("gold");
  for (int k = 0; k < 4; ++k) {
    const int x = (k % 2) ? 47 : 0, y = (k / 2) ? 47 : 0;
    const int sx = (k % 2) ? -1 : 1, sy = (k / 2) ? -1 : 1;
    Shape b(48, 48);
    b.Rect(std::min(x, x + sx * 14), std::min(y, y + sy * 4), 15, 5);
    b.Rect(std::min(x, x + sx * 4), std::min(y, y + sy * 14), 5, 15);
    b.Paint(c, g, kBevel);
  }
  return c;
}

Canvas GameOver() {
  Canvas c(340, 80);
  const TextInk text = RenderText("GAME OVER", 52);
  const int x = (340 - text.width) / 2, y = (80 - text.height) / 2;
  const Ramp& r = Pal("red");
  // Outline and drop shadow, then a vertical gradient fill.
  for (int ty = -3; ty < text.height + 4; ++ty) {
    for (int tx = -3; tx < text.width + 4; ++tx) {
      if (text.Has(tx, ty)) continue;
      bool near = false, shadow = false;
      for (int dy = -2; dy <= 2 && !near; ++dy) {
        for (int dx = -2; dx <= 2 && !near; ++dx) near = text.Has(tx + dx, ty + dy);
      }
      shadow = text.Has(tx - 3, ty - 3);
      if (near) c.Set(x + tx, y + ty, r[0]);
      else if (shadow) c.Set(x + tx, y + ty, Rgb(20, 8, 16));
    }
  }
  for (int ty = 0; ty < text.height; ++ty) {
    const double t = static_cast<double>(ty) / text.height;
    const Colour fill = t < 0.3 ? r[4] : (t < 0.55 ? r[3] : (t < 0.8 ? r[2] : r[1]));
    for (int tx = 0; tx < text.width; ++tx) {
      if (text.Has(tx, ty)) c.Set(x + tx, y + ty, fill);
    }
  }
  return c;
}

}  // namespace

void AddWindowJobs(std::vector<Job>& jobs) {
  jobs.push_back({"message windows", [](Pack& pack) {
                    pack.SavePicture("st_msg_window01.png", Stacked(WindowFrame(544, 160), WindowBody(544, 160)), Key::kGreen);
                    pack.SavePicture("st_msg_window02.png", Stacked(WindowFrame(480, 104), WindowBody(480, 104)), Key::kGreen);
                    pack.SavePicture("st_msg_window03.png", Stacked(WindowFrame(480, 104), WindowBody(480, 104)), Key::kGreen);
                    pack.SavePicture("st_config_window.png", Stacked(WindowFrame(480, 320), WindowBody(480, 320)), Key::kGreen);
                    pack.SavePicture("st_change_window.png", ChangeWindow(), Key::kGreen);
                  }});
  jobs.push_back({"menu windows", [](Pack& pack) {
                    // Title panel at (176, 280); home, shop and status windows at (16, 48),
                    // their help lines below the rule.
                    pack.SavePicture("st_title_window01.png", WindowFrame(288, 168), Key::kGreen);
                    pack.SavePicture("st_title_window02.png", WindowBody(288, 168), Key::kGreen);
                    Canvas big = WindowFrame(608, 416);
                    Rule(big, 320, 12, 596);
                    Canvas titled = big;
                    Rule(titled, 38, 12, 596);
                    pack.SavePicture("st_home_window01.png", titled, Key::kGreen);
                    pack.SavePicture("st_home_window02.png", WindowBody(608, 416), Key::kGreen);
                    pack.SavePicture("st_shop_window01.png", titled, Key::kGreen);
                    pack.SavePicture("st_shop_window02.png", WindowBody(608, 416), Key::kGreen);
                    pack.SavePicture("st_menu_window01.png", titled, Key::kGreen);
                    pack.SavePicture("st_menu_window02.png", WindowBody(608, 416), Key::kGreen);
                    pack.SavePicture("st_cursor1.png", ArrowCursor(), Key::kGreen);
                    pack.SavePicture("st_cursor2.png", BracketCursor(), Key::kGreen);
                  }});
  jobs.push_back({"game over", [](Pack& pack) {
                    pack.SavePicture("st_gameover.png", GameOver(), Key::kGreen);
                  }});
}

}  // namespace content
