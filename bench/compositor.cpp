// The compositor's cost per frame: a typical play frame and a heavy one, drawn through the kit
// and, as the peer, through SDL2's own software renderer with the same draw lists. Each frame is
// reported as a multiple of one 640 x 480 x 4 memcpy: frame and copy are timed in alternating
// pairs, and the median of the pairs' ratios is the figure (bench/yardstick.h), so that the load
// of other programs weighs on both alike. The heavy frame is also given as how many times faster
// than SDL's software renderer it is (SDL's heavy frame in memcpy's, paired the same way, over
// ours). The last lines printed
// are
//   memcpy_us N / typical_memcpy_eq N / typical_memcpy_eq_p10 N / typical_memcpy_eq_p90 N /
//   heavy_memcpy_eq N / heavy_vs_sdl_software N
// where p10 and p90 give the spread of the typical frame's pairs (10th and 90th percentile).
// Every frame starts with ClearScreen, as the game's loop does. SDL2 has no subtractive blend;
// SDL_BLENDMODE_MOD stands in for it.
#include <SDL.h>
#include <unistd.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/compositor_scenes.h"
#include "bench/yardstick.h"
#include "platform/kit.h"
#include "platform/runner.h"

namespace {

using compositor_scenes::Draw;
using compositor_scenes::DrawWithKit;
using compositor_scenes::HeavyFrame;
using compositor_scenes::KitScene;
using compositor_scenes::LoadIntoKit;
using compositor_scenes::MakePictures;
using compositor_scenes::Op;
using compositor_scenes::Picture;
using compositor_scenes::PictureSet;
using compositor_scenes::TypicalFrame;
using compositor_scenes::kGlyphHeight;
using compositor_scenes::kGlyphWidth;
using compositor_scenes::kKeyGreen;
using compositor_scenes::kPi;
using platform::kScreenHeight;
using platform::kScreenWidth;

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
  // Colour only on a terminal, so that the figures can be compared as plain text.
  SummaryReporter()
      : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}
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

// Frames drawn in pairs with the yardstick, after the benchmarks above have warmed everything.
constexpr int kWarmPairs = 50;
constexpr int kPairs = 600;

yardstick::Paired PairedFrame(bool heavy) {
  const std::vector<Draw> list = heavy ? HeavyFrame(Pictures()) : TypicalFrame(Pictures());
  yardstick::Memcpy copy;
  return yardstick::MeasurePaired(
      &copy, kWarmPairs, kPairs, [] {},
      [&list] {
        DrawWithKit(Kit(), list);
        benchmark::DoNotOptimize(platform::BackBufferPixels());
        benchmark::ClobberMemory();
      });
}

// SDL's heavy frame in the same pairs, so that the comparison sees the load our frame saw rather
// than whatever load the two benchmark runs above happened to meet. Fewer pairs: each SDL frame
// takes about as long as ten of ours.
constexpr int kSdlPairs = 100;

yardstick::Paired PairedSdlHeavyFrame() {
  const std::vector<Draw> list = HeavyFrame(Pictures());
  SdlScene scene = LoadIntoSdl(Pictures());
  if (!scene.renderer) return {};
  yardstick::Memcpy copy;
  const yardstick::Paired paired = yardstick::MeasurePaired(
      &copy, 5, kSdlPairs, [] {},
      [&] {
        DrawWithSdl(scene, list, Pictures());
        benchmark::DoNotOptimize(scene.target->pixels);
        benchmark::ClobberMemory();
      });
  FreeSdl(&scene);
  return paired;
}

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
  const yardstick::Paired typical = PairedFrame(false);
  const yardstick::Paired heavy = PairedFrame(true);
  std::printf("memcpy_us %.2f\n", typical.memcpySeconds * 1e6);
  std::printf("typical_memcpy_eq %.2f\n", typical.memcpyEq);
  std::printf("typical_memcpy_eq_p10 %.2f\n", typical.lowEq);
  std::printf("typical_memcpy_eq_p90 %.2f\n", typical.highEq);
  std::printf("heavy_memcpy_eq %.2f\n", heavy.memcpyEq);
  // How many times faster than SDL's software renderer: above 1, we are faster. Both frames are
  // measured against the yardstick in pairs, and the ratio of the two medians is the figure.
  const yardstick::Paired sdlHeavy = PairedSdlHeavyFrame();
  PrintRatio("heavy_vs_sdl_software", sdlHeavy.memcpyEq, heavy.memcpyEq);
  return 0;
}
