// The compositor's cost per frame: a typical play frame and a heavy one, drawn through the kit
// and, as the peer, through SDL2's own software renderer with the same draw lists. Each frame is
// reported as a multiple of one 640 x 480 x 4 memcpy timed in the same run, and the heavy frame
// also as how many times faster than SDL's software renderer it is (SDL's time over ours), all
// from median CPU times. The last three lines printed are
//   typical_memcpy_eq N / heavy_memcpy_eq N / heavy_vs_sdl_software N
// Every frame starts with ClearScreen, as the game's loop does. SDL2 has no subtractive blend;
// SDL_BLENDMODE_MOD stands in for it.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/internal.h"
#include "platform/kit.h"
#include "platform/runner.h"

namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kKeyGreen = 0x00FF00;
constexpr uint32_t kOpaque = 0xFF000000u;
constexpr int kTileCount = 8;
constexpr int kSpriteSizes[] = {32, 48, 64, 96, 128, 256};
constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;

// ---- pictures -----------------------------------------------------------------------------------

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, key pixels opaque green as a picture file gives
};

Picture Noise(int width, int height, std::mt19937* random) {
  Picture p{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  for (uint32_t& pixel : p.pixels) pixel = kOpaque | ((*random)() & 0xFFFFFF);
  return p;
}

// Noise inside an ellipse, key green outside: the shape of a sprite, a tile edge or a bullet.
Picture Keyed(int width, int height, std::mt19937* random) {
  Picture p = Noise(width, height, random);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double dx = (x + 0.5) / width - 0.5, dy = (y + 0.5) / height - 0.5;
      if (dx * dx + dy * dy > 0.25) p.pixels[y * width + x] = kOpaque | kKeyGreen;
    }
  }
  return p;
}

// A soft glow on black for the additive effects, and a dark vignette for the subtractive mask.
Picture Glow(int width, int height, bool inverted) {
  Picture p{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double dx = (x + 0.5) / width - 0.5, dy = (y + 0.5) / height - 0.5;
      double level = std::max(0.0, 1.0 - 2.0 * std::sqrt(dx * dx + dy * dy));
      if (inverted) level = 1.0 - level;
      const uint32_t v = static_cast<uint32_t>(level * 255.0);
      p.pixels[y * width + x] = kOpaque | (v << 16) | ((v * 3 / 4) << 8) | (v / 2);
    }
  }
  return p;
}

struct PictureSet {
  std::vector<Picture> pictures;
  int background = 0, tiles = 0, sprites = 0, bullet = 0, effect = 0, shade = 0, glyph = 0;
};

PictureSet MakePictures() {
  std::mt19937 random(7);
  PictureSet set;
  auto add = [&set](Picture p) {
    set.pictures.push_back(std::move(p));
    return static_cast<int>(set.pictures.size()) - 1;
  };
  set.background = add(Noise(kScreenWidth, kScreenHeight, &random));
  set.tiles = add(Keyed(32, 32, &random));
  for (int i = 1; i < kTileCount; ++i) add(Keyed(32, 32, &random));
  set.sprites = add(Keyed(kSpriteSizes[0], kSpriteSizes[0], &random));
  for (size_t i = 1; i < std::size(kSpriteSizes); ++i) {
    add(Keyed(kSpriteSizes[i], kSpriteSizes[i], &random));
  }
  set.bullet = add(Keyed(24, 24, &random));
  set.effect = add(Glow(80, 80, false));
  set.shade = add(Glow(kScreenWidth, kScreenHeight, true));
  Picture glyph{kGlyphWidth, kGlyphHeight, std::vector<uint32_t>(kGlyphWidth * kGlyphHeight)};
  for (int i = 0; i < kGlyphWidth * kGlyphHeight; ++i) glyph.pixels[i] = (i * 7) % 3 ? 1 : 0;
  set.glyph = add(std::move(glyph));
  return set;
}

// ---- draw lists ---------------------------------------------------------------------------------

enum class Op { Blend, Region, Image, Mirrored, Stretched, Rotated, Fill, Outline, Mask };

struct Draw {
  Op op = Op::Image;
  int picture = 0;
  int x = 0, y = 0, a = 0, b = 0, c = 0, d = 0;  // per op: position, size, source point
  double scale = 1.0, angle = 0.0;
  int transparent = 1;
  uint32_t colour = 0;
};

Draw Blend(int mode, int value) {
  Draw d;
  d.op = Op::Blend;
  d.a = mode;
  d.b = value;
  return d;
}

void AddRotatedBullets(std::vector<Draw>* list, int count, std::mt19937* random,
                       const PictureSet& set) {
  for (int i = 0; i < count; ++i) {
    Draw d;
    d.op = Op::Rotated;
    d.picture = set.bullet;
    d.x = static_cast<int>((*random)() % kScreenWidth);
    d.y = static_cast<int>((*random)() % kScreenHeight);
    d.angle = ((*random)() % 6283) / 1000.0;
    list->push_back(d);
  }
}

void AddEffects(std::vector<Draw>* list, int count, std::mt19937* random, const PictureSet& set) {
  list->push_back(Blend(kBlendAdd, 192));
  for (int i = 0; i < count; ++i) {
    Draw d;
    d.picture = set.effect;
    d.x = static_cast<int>((*random)() % (kScreenWidth + 40)) - 60;
    d.y = static_cast<int>((*random)() % (kScreenHeight + 40)) - 60;
    d.transparent = 0;
    list->push_back(d);
  }
  list->push_back(Blend(kBlendOpaque, 255));
}

void AddHud(std::vector<Draw>* list, const PictureSet& set) {
  auto rect = [list](Op op, int x1, int y1, int x2, int y2, uint32_t colour) {
    Draw d;
    d.op = op;
    d.x = x1, d.y = y1, d.a = x2, d.b = y2;
    d.colour = colour;
    list->push_back(d);
  };
  list->push_back(Blend(kBlendAlpha, 160));
  rect(Op::Fill, 8, 400, 632, 472, 0x102040);
  list->push_back(Blend(kBlendOpaque, 255));
  for (int bar = 0; bar < 3; ++bar) {
    const int top = 410 + bar * 20;
    rect(Op::Fill, 20, top, 220, top + 12, 0x303030);
    rect(Op::Fill, 20, top, 20 + 60 * (bar + 1), top + 12, 0xE04020 + bar * 0x2020);
    rect(Op::Outline, 19, top - 1, 221, top + 13, 0xFFFFFF);
  }
  for (int i = 0; i < 6; ++i) rect(Op::Outline, 260 + i * 60, 410, 300 + i * 60, 450, 0xC0C0C0);
  for (int i = 0; i < 30; ++i) {
    Draw d;
    d.op = Op::Mask;
    d.picture = set.glyph;
    d.x = 260 + i * 9;
    d.y = 452;
    d.colour = 0xFFFFFF;
    list->push_back(d);
  }
}

std::vector<Draw> TypicalFrame(const PictureSet& set) {
  std::mt19937 random(11);
  std::vector<Draw> list;
  list.push_back(Blend(kBlendOpaque, 255));
  for (int piece = 0; piece < 4; ++piece) {  // the background in four parts
    Draw d;
    d.op = Op::Region;
    d.picture = set.background;
    d.a = (piece % 2) * 320;
    d.b = (piece / 2) * 240;
    d.x = d.a, d.y = d.b, d.c = 320, d.d = 240;
    d.transparent = 0;
    list.push_back(d);
  }
  for (int row = 0; row < 16; ++row) {
    for (int column = 0; column < 21; ++column) {
      Draw d;
      d.picture = set.tiles + static_cast<int>(random() % kTileCount);
      d.x = column * 32 - 13;
      d.y = row * 32 - 7;
      list.push_back(d);
    }
  }
  for (int i = 0; i < 60; ++i) {
    const int kind = i % static_cast<int>(std::size(kSpriteSizes));
    const int size = kSpriteSizes[kind];
    Draw d;
    d.picture = set.sprites + kind;
    d.x = static_cast<int>(random() % (kScreenWidth + size)) - size / 2;
    d.y = static_cast<int>(random() % (kScreenHeight + size)) - size / 2;
    if (i % 5 == 0) {
      d.op = Op::Stretched;
      d.a = d.x + size * 3 / 2;
      d.b = d.y + size * 3 / 2;
    } else if (i % 3 == 0) {
      d.op = Op::Mirrored;
    }
    list.push_back(d);
  }
  AddRotatedBullets(&list, 100, &random, set);
  AddEffects(&list, 30, &random, set);
  AddHud(&list, set);
  return list;
}

std::vector<Draw> HeavyFrame(const PictureSet& set) {
  std::mt19937 random(13);
  std::vector<Draw> list = TypicalFrame(set);
  AddRotatedBullets(&list, 300, &random, set);
  AddEffects(&list, 256, &random, set);
  list.push_back(Blend(kBlendSubtract, 236));
  Draw shade;
  shade.picture = set.shade;
  shade.transparent = 0;
  list.push_back(shade);
  list.push_back(Blend(kBlendOpaque, 255));
  return list;
}

// ---- the kit ------------------------------------------------------------------------------------

struct KitScene {
  std::vector<int> handles;
  std::vector<uint8_t> glyphMask;
};

KitScene LoadIntoKit(const PictureSet& set) {
  KitScene scene;
  for (const Picture& p : set.pictures) {
    platform::Image image;
    image.width = p.width;
    image.height = p.height;
    image.pixels = p.pixels;
    scene.handles.push_back(platform::StoreImage(std::move(image)));
  }
  for (uint32_t v : set.pictures[set.glyph].pixels) scene.glyphMask.push_back(v ? 1 : 0);
  return scene;
}

void DrawWithKit(const KitScene& scene, const std::vector<Draw>& list) {
  ClearScreen();
  for (const Draw& d : list) {
    const int image = scene.handles[d.picture];
    switch (d.op) {
      case Op::Blend: SetBlendMode(d.a, d.b); break;
      case Op::Region:
        DrawImageRegion(d.x, d.y, d.a, d.b, d.c, d.d, image, d.transparent, 0);
        break;
      case Op::Image: DrawImage(d.x, d.y, image, d.transparent); break;
      case Op::Mirrored: DrawImageMirrored(d.x, d.y, image, d.transparent); break;
      case Op::Stretched: DrawImageStretched(d.x, d.y, d.a, d.b, image, d.transparent); break;
      case Op::Rotated:
        DrawImageRotated(d.x, d.y, d.scale, d.angle, image, d.transparent, 0);
        break;
      case Op::Fill: DrawRectangle(d.x, d.y, d.a, d.b, d.colour, 1); break;
      case Op::Outline: DrawRectangle(d.x, d.y, d.a, d.b, d.colour, 0); break;
      case Op::Mask:
        platform::DrawMask(d.x, d.y, scene.glyphMask.data(), kGlyphWidth, kGlyphHeight, kGlyphWidth,
                           d.colour);
        break;
    }
  }
}

// ---- SDL's software renderer --------------------------------------------------------------------

struct SdlScene {
  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::vector<SDL_Texture*> textures;
};

// Key pixels get alpha 0, which is what SDL makes of a colour key.
SDL_Texture* SdlTexture(SDL_Renderer* renderer, const Picture& p, bool glyph) {
  std::vector<uint32_t> argb(p.pixels.size());
  for (size_t i = 0; i < p.pixels.size(); ++i) {
    if (glyph) {
      argb[i] = p.pixels[i] ? 0xFFFFFFFFu : 0u;
    } else {
      argb[i] = (p.pixels[i] & 0xFFFFFF) == kKeyGreen ? 0u : p.pixels[i];
    }
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), p.width, p.height, 32,
                                                            p.width * 4, SDL_PIXELFORMAT_ARGB8888);
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  return texture;
}

SdlScene LoadIntoSdl(const PictureSet& set) {
  SdlScene scene;
  scene.target =
      SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_RGB888);
  scene.renderer = SDL_CreateSoftwareRenderer(scene.target);
  for (size_t i = 0; i < set.pictures.size(); ++i) {
    scene.textures.push_back(
        SdlTexture(scene.renderer, set.pictures[i], static_cast<int>(i) == set.glyph));
  }
  return scene;
}

void FreeSdl(SdlScene* scene) {
  for (SDL_Texture* texture : scene->textures) SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(scene->renderer);
  SDL_FreeSurface(scene->target);
}

struct SdlBlend {
  int mode = kBlendOpaque;
  int value = 255;
};

// SDL's nearest blend for the kit's mode; `alpha` is the texture's or colour's alpha modulation.
SDL_BlendMode SdlBlendFor(const SdlBlend& blend, bool keyed, Uint8* alpha) {
  *alpha = 255;
  switch (blend.mode) {
    case kBlendAlpha: *alpha = static_cast<Uint8>(blend.value); return SDL_BLENDMODE_BLEND;
    case kBlendAdd: *alpha = static_cast<Uint8>(blend.value); return SDL_BLENDMODE_ADD;
    case kBlendSubtract: return SDL_BLENDMODE_MOD;
    default: return keyed ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
  }
}

void PrepareTexture(SDL_Texture* texture, const SdlBlend& blend, bool keyed) {
  Uint8 alpha = 255;
  SDL_SetTextureBlendMode(texture, SdlBlendFor(blend, keyed, &alpha));
  SDL_SetTextureAlphaMod(texture, alpha);
}

void PrepareShape(SDL_Renderer* renderer, const SdlBlend& blend, uint32_t colour) {
  Uint8 alpha = 255;
  SDL_SetRenderDrawBlendMode(renderer, SdlBlendFor(blend, false, &alpha));
  SDL_SetRenderDrawColor(renderer, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF,
                         alpha);
}

void DrawWithSdl(const SdlScene& scene, const std::vector<Draw>& list, const PictureSet& set) {
  SDL_Renderer* renderer = scene.renderer;
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SdlBlend blend;
  for (const Draw& d : list) {
    SDL_Texture* texture = scene.textures[d.picture];
    const Picture& p = set.pictures[d.picture];
    if (d.op != Op::Blend && d.op != Op::Fill && d.op != Op::Outline) {
      PrepareTexture(texture, blend, d.transparent != 0 || d.op == Op::Mask);
    }
    switch (d.op) {
      case Op::Blend: blend = {d.a, d.b}; break;
      case Op::Region: {
        const SDL_Rect src{d.a, d.b, d.c, d.d}, dst{d.x, d.y, d.c, d.d};
        SDL_RenderCopy(renderer, texture, &src, &dst);
        break;
      }
      case Op::Image:
      case Op::Mirrored: {
        const SDL_Rect dst{d.x, d.y, p.width, p.height};
        SDL_RenderCopyEx(renderer, texture, nullptr, &dst, 0.0, nullptr,
                         d.op == Op::Mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        break;
      }
      case Op::Stretched: {
        const SDL_Rect dst{d.x, d.y, d.a - d.x, d.b - d.y};
        SDL_RenderCopy(renderer, texture, nullptr, &dst);
        break;
      }
      case Op::Rotated: {
        const int w = static_cast<int>(p.width * d.scale), h = static_cast<int>(p.height * d.scale);
        const SDL_Rect dst{d.x - w / 2, d.y - h / 2, w, h};
        SDL_RenderCopyEx(renderer, texture, nullptr, &dst, d.angle * 180.0 / kPi, nullptr,
                         SDL_FLIP_NONE);
        break;
      }
      case Op::Fill:
      case Op::Outline: {
        PrepareShape(renderer, blend, d.colour);
        const SDL_Rect rect{d.x, d.y, d.a - d.x, d.b - d.y};
        if (d.op == Op::Fill) {
          SDL_RenderFillRect(renderer, &rect);
        } else {
          SDL_RenderDrawRect(renderer, &rect);
        }
        break;
      }
      case Op::Mask: {
        SDL_SetTextureColorMod(texture, (d.colour >> 16) & 0xFF, (d.colour >> 8) & 0xFF,
                               d.colour & 0xFF);
        const SDL_Rect dst{d.x, d.y, kGlyphWidth, kGlyphHeight};
        SDL_RenderCopy(renderer, texture, nullptr, &dst);
        break;
      }
    }
  }
  SDL_RenderFlush(renderer);
}

// ---- benchmarks ---------------------------------------------------------------------------------

const PictureSet& Pictures() {
  static const PictureSet set = MakePictures();
  return set;
}

const KitScene& Kit() {
  static const KitScene scene = LoadIntoKit(Pictures());
  return scene;
}

void BM_Memcpy(benchmark::State& state) {
  std::vector<uint32_t> from(kScreenWidth * kScreenHeight, 0x123456), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}

void BM_KitFrame(benchmark::State& state, bool heavy) {
  const std::vector<Draw> list = heavy ? HeavyFrame(Pictures()) : TypicalFrame(Pictures());
  for (auto _ : state) {
    DrawWithKit(Kit(), list);
    benchmark::DoNotOptimize(platform::BackBufferPixels());
    benchmark::ClobberMemory();
  }
  state.counters["draws"] = static_cast<double>(list.size());
}

void BM_SdlFrame(benchmark::State& state, bool heavy) {
  const std::vector<Draw> list = heavy ? HeavyFrame(Pictures()) : TypicalFrame(Pictures());
  SdlScene scene = LoadIntoSdl(Pictures());
  if (!scene.renderer) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  for (auto _ : state) {
    DrawWithSdl(scene, list, Pictures());
    benchmark::DoNotOptimize(scene.target->pixels);
    benchmark::ClobberMemory();
  }
  FreeSdl(&scene);
}

// Five repetitions each, summarised by their median: the machine is shared, and one slow
// repetition should not move the figures.
constexpr int kRepetitions = 5;

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);
BENCHMARK_CAPTURE(BM_KitFrame, typical, false)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions);
BENCHMARK_CAPTURE(BM_KitFrame, heavy, true)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions);
BENCHMARK_CAPTURE(BM_SdlFrame, typical, false)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions);
BENCHMARK_CAPTURE(BM_SdlFrame, heavy, true)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions);

// Keeps each benchmark's median CPU time per iteration, in seconds, for the summary lines. CPU
// time rather than wall time, so that other programs on the machine weigh less.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Aggregate) continue;
      if (run.aggregate_name != "median") continue;
      seconds_[run.run_name.function_name] =
          run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  double Seconds(const std::string& name) const {
    const auto it = seconds_.find(name);
    return it == seconds_.end() ? 0.0 : it->second;
  }

 private:
  std::map<std::string, double> seconds_;
};

void PrintRatio(const char* label, double numerator, double denominator) {
  if (numerator > 0.0 && denominator > 0.0)
    std::printf("%s %.2f\n", label, numerator / denominator);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::fflush(stdout);
  const double memcpy = reporter.Seconds("BM_Memcpy");
  PrintRatio("typical_memcpy_eq", reporter.Seconds("BM_KitFrame/typical"), memcpy);
  PrintRatio("heavy_memcpy_eq", reporter.Seconds("BM_KitFrame/heavy"), memcpy);
  // How many times faster than SDL's software renderer: above 1, we are faster.
  PrintRatio("heavy_vs_sdl_software", reporter.Seconds("BM_SdlFrame/heavy"),
             reporter.Seconds("BM_KitFrame/heavy"));
  return 0;
}
