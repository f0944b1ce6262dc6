// The one font of all text: found through fontconfig, rasterised by FreeType (SDL_ttf) without
// antialiasing, and drawn as ink masks through the compositor so text follows the blend mode.
#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/internal.h"
#include "platform/kit.h"
#include "platform/runner.h"

namespace platform {
namespace {

constexpr int kDefaultTextSize = 16;  // pixels, until the game sets its own
constexpr int kMaxTextSize = 256;
constexpr int kDefaultThickness = 6;
// Thickness runs 0-9 with 6 as the usual weight; only heavier text is drawn bold.
constexpr int kBoldThickness = 7;
constexpr unsigned kPixelDpi = 72;  // at 72 dpi a point is a pixel
constexpr size_t kMaxCachedTexts = 512;
// The faces tried, in order, when the one the game names is missing or lacks Japanese.
constexpr const char* kFallbackFamilies[] = {"IPAGothic", "IPAexGothic", "Noto Sans CJK JP"};
#ifdef __EMSCRIPTEN__
// The page packs the one font the game draws with; there is no fontconfig to ask.
constexpr const char* kPackedFontPath = "/fonts/ipag.ttf";
#else
constexpr const char* kAnyJapaneseFont = ":lang=ja";
constexpr FcChar32 kJapaneseProbes[] = {0x3042, 0x6F22};  // あ, 漢
#endif

struct FontFile {
  std::string path;
  int index = 0;  // face inside a collection
};

// A rendered line of text: 1 = ink. The edge (the pixels around the ink) is made on first use.
// Lines are drawn again every frame (captions, the HUD, menus): their runs are found once.
struct TextMask {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> ink;
  std::vector<uint8_t> edge;  // (width + 2) x (height + 2), drawn one pixel up and left
  std::vector<MaskRun> inkRuns;
  std::vector<MaskRun> edgeRuns;
};

// Looks a text up by its bytes without making a string of them.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

struct TextState {
  std::string faceName;  // Shift-JIS, as the game set it
  int size = kDefaultTextSize;
  int thickness = kDefaultThickness;
  bool ttfStarted = false;
  bool fileSearched = false;  // fontconfig asked for faceName
  std::optional<FontFile> file;
  TTF_Font* font = nullptr;
  bool fontTried = false;  // opening failed for these settings: do not retry on every call
  std::unordered_map<std::string, TextMask, TextHash, std::equal_to<>> masks;  // by Shift-JIS text
};

TextState textState;

#ifdef __EMSCRIPTEN__
std::optional<FontFile> FindFontFile(const std::string&) { return FontFile{kPackedFontPath, 0}; }
#else
bool CoversJapanese(FcPattern* match) {
  FcCharSet* chars = nullptr;
  if (FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) != FcResultMatch) return false;
  for (const FcChar32 probe : kJapaneseProbes) {
    if (!FcCharSetHasChar(chars, probe)) return false;
  }
  return true;
}

// Takes ownership of `pattern`.
std::optional<FontFile> MatchJapaneseFont(FcPattern* pattern) {
  if (pattern == nullptr) return std::nullopt;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return std::nullopt;
  std::optional<FontFile> found;
  FcChar8* path = nullptr;
  if (CoversJapanese(match) && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
    int index = 0;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    found = FontFile{reinterpret_cast<const char*>(path), index};
  }
  FcPatternDestroy(match);
  return found;
}

// Family names go in as a family rather than through FcNameParse, whose syntax would read a
// '-' or ':' in a face name as a size or a property.
std::optional<FontFile> MatchFamily(const std::string& familyUtf8) {
  if (familyUtf8.empty()) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return std::nullopt;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyUtf8.c_str()));
  return MatchJapaneseFont(pattern);
}

std::optional<FontFile> FindFontFile(const std::string& faceSjis) {
  if (!FcInit()) return std::nullopt;
  std::optional<FontFile> found = MatchFamily(SjisToUtf8(faceSjis));
  for (const char* family : kFallbackFamilies) {
    if (!found) found = MatchFamily(family);
  }
  if (!found) {
    found = MatchJapaneseFont(FcNameParse(reinterpret_cast<const FcChar8*>(kAnyJapaneseFont)));
  }
  return found;
}
#endif

void CloseFont() {
  if (textState.font != nullptr) TTF_CloseFont(textState.font);
  textState.font = nullptr;
  textState.fontTried = false;
  textState.masks.clear();
}

TTF_Font* OpenFont(const FontFile& file) {
  TTF_Font* font = TTF_OpenFontIndexDPI(file.path.c_str(), textState.size, file.index, kPixelDpi,
                                        kPixelDpi);
  if (font == nullptr) return nullptr;
  TTF_SetFontHinting(font, TTF_HINTING_MONO);
  TTF_SetFontStyle(font, textState.thickness >= kBoldThickness ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
  return font;
}

// Null when no usable font exists; text then draws nothing and is measured by its bytes.
TTF_Font* CurrentFont() {
  if (textState.font != nullptr || textState.fontTried) return textState.font;
  textState.fontTried = true;
  if (!textState.ttfStarted) {
    if (TTF_Init() != 0) return nullptr;
    textState.ttfStarted = true;
  }
  if (!textState.fileSearched) {
    textState.file = FindFontFile(textState.faceName);
    textState.fileSearched = true;
  }
  if (textState.file) textState.font = OpenFont(*textState.file);
  return textState.font;
}

TextMask RenderMask(TTF_Font* font, const std::string& utf8) {
  TextMask mask;
  SDL_Surface* surface = TTF_RenderUTF8_Solid(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (surface == nullptr) return mask;
  // Solid rendering gives 8-bit palette indices: 0 is the background, anything else ink.
  if (surface->format->BytesPerPixel == 1 && SDL_LockSurface(surface) == 0) {
    mask.width = surface->w;
    mask.height = surface->h;
    mask.ink.assign(static_cast<size_t>(mask.width) * mask.height, 0);
    const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
    for (int y = 0; y < mask.height; ++y) {
      for (int x = 0; x < mask.width; ++x) {
        mask.ink[y * mask.width + x] = pixels[y * surface->pitch + x] != 0 ? 1 : 0;
      }
    }
    SDL_UnlockSurface(surface);
    FindMaskRuns(mask.ink.data(), mask.width, mask.height, mask.width, &mask.inkRuns);
  }
  SDL_FreeSurface(surface);
  return mask;
}

// The pixels next to the ink (eight directions) that are not ink themselves.
void BuildEdge(TextMask* mask) {
  const int width = mask->width + 2;
  const int height = mask->height + 2;
  mask->edge.assign(static_cast<size_t>(width) * height, 0);
  const auto inkAt = [&](int x, int y) {  // in edge coordinates
    const int inkX = x - 1;
    const int inkY = y - 1;
    return inkX >= 0 && inkY >= 0 && inkX < mask->width && inkY < mask->height &&
           mask->ink[inkY * mask->width + inkX] != 0;
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (inkAt(x, y)) continue;
      bool touches = false;
      for (int dy = -1; dy <= 1 && !touches; ++dy) {
        for (int dx = -1; dx <= 1 && !touches; ++dx) touches = inkAt(x + dx, y + dy);
      }
      mask->edge[y * width + x] = touches ? 1 : 0;
    }
  }
}

// Found by the game's own bytes, so that a line drawn again is not converted again.
TextMask& CachedMask(TTF_Font* font, const char* sjis) {
  const auto found = textState.masks.find(std::string_view(sjis));
  if (found != textState.masks.end()) return found->second;
  // A frame draws a few dozen lines; a full cache means texts that keep changing, so the old
  // ones are simply dropped.
  if (textState.masks.size() >= kMaxCachedTexts) textState.masks.clear();
  return textState.masks.emplace(sjis, RenderMask(font, SjisToUtf8(sjis))).first->second;
}

}  // namespace

void TextShutdown() {
  CloseFont();
  textState.file.reset();
  textState.fileSearched = false;
  if (textState.ttfStarted) TTF_Quit();
  textState.ttfStarted = false;
}

TextStyle CurrentTextStyle() { return {textState.faceName, textState.size, textState.thickness}; }

}  // namespace platform

// GCC says it builds with ASan by a macro, clang by __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define KIT_WITH_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIT_WITH_ASAN 1
#endif
#endif

#if defined(KIT_WITH_ASAN)
// fontconfig loses a few blocks while it parses its configuration; nothing to do about them
// here, and they would fail every sanitised run that draws text. Other libraries' known
// losses belong in this one list: a program can have only one. D-Bus, which SDL opens for a
// real window (screen saver and input method), keeps a block to the end too.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
#endif

void SetFontName(const char* face) {
  const std::string name = face != nullptr ? face : "";
  platform::RecordSetting(platform::DrawKind::kFontName, {}, name.c_str());
  if (name == platform::textState.faceName) return;
  platform::textState.faceName = name;
  platform::textState.file.reset();
  platform::textState.fileSearched = false;
  platform::CloseFont();
}

void SetTextSize(int size) {
  platform::RecordSetting(platform::DrawKind::kTextSize, {size});
  const int clamped = std::clamp(size, 1, platform::kMaxTextSize);
  if (clamped == platform::textState.size) return;
  platform::textState.size = clamped;
  platform::CloseFont();
}

void SetTextThickness(int thickness) {
  platform::RecordSetting(platform::DrawKind::kTextThickness, {thickness});
  if (thickness == platform::textState.thickness) return;
  platform::textState.thickness = thickness;
  platform::CloseFont();
}

void DrawTextString(int x, int y, const char* text, uint32_t colour, uint32_t edgeColour) {
  if (text == nullptr || text[0] == '\0') return;
  if (platform::RecordDraw(platform::DrawKind::kText, {x, y}, colour, edgeColour, text)) return;
  TTF_Font* font = platform::CurrentFont();
  if (font == nullptr) return;
  platform::TextMask& mask = platform::CachedMask(font, text);
  if (mask.ink.empty()) return;
  if (edgeColour != 0) {
    if (mask.edge.empty()) {
      platform::BuildEdge(&mask);
      platform::FindMaskRuns(mask.edge.data(), mask.width + 2, mask.height + 2, mask.width + 2,
                             &mask.edgeRuns);
    }
    platform::DrawMaskRuns(x - 1, y - 1, mask.edgeRuns, edgeColour);
  }
  platform::DrawMaskRuns(x, y, mask.inkRuns, colour);
}

int MeasureTextWidth(const char* text, int byteLength) {
  if (text == nullptr || byteLength <= 0) return 0;
  const size_t length = strnlen(text, static_cast<size_t>(byteLength));
  if (length == 0) return 0;
  TTF_Font* font = platform::CurrentFont();
  if (font == nullptr) return static_cast<int>(length) * platform::textState.size / 2;
  int width = 0;
  int height = 0;
  const std::string utf8 = platform::SjisToUtf8(std::string_view(text, length));
  if (TTF_SizeUTF8(font, utf8.c_str(), &width, &height) != 0) return 0;
  return width;
}
