// The content pack being written: where files go, how pictures and sounds are stored, the text
// drawn with the game's font, and the list of jobs that make the pack.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "tools/make_content/canvas.h"

namespace content {

// How a picture's transparent pixels are written.
enum class Key {
  kGreen,  // pure green (0, 255, 0): the engine draws the picture with the transparent colour
  kBlack,  // black: opaque pictures and the additive effects
};

class Pack {
 public:
  Pack(std::string runDir, std::string contentDir)
      : runDir_(std::move(runDir)), contentDir_(std::move(contentDir)) {}

  // `name` is the file name under data\ as the game spells it (Shift-JIS); the extension picks
  // the format: .png, .bmp (24-bit) or .jpg. Pure green never appears by accident: an opaque
  // (0, 255, 0) pixel is written as (0, 254, 0).
  void SavePicture(const std::string& name, const Canvas& picture, Key key);
  // 16-bit mono PCM WAV under sound\.
  void SaveWave(const std::string& name, const std::vector<int16_t>& samples, int rate);
  // Any bytes under sound\ (the encoded music).
  void SaveSoundBytes(const std::string& name, const std::vector<uint8_t>& bytes);

  // A content source file, read whole; a missing file is reported as a failure.
  std::string ReadSource(const std::string& relative);
  const std::string& contentDir() const { return contentDir_; }

  void Fail(const std::string& message);
  std::vector<std::string> failures() const;
  // Native paths of every file written, in no particular order.
  std::vector<std::string> written() const;

 private:
  void Record(const std::string& nativePath);
  std::string runDir_;
  std::string contentDir_;
  mutable std::mutex lock_;
  std::vector<std::string> written_;
  std::vector<std::string> failures_;
};

// Text drawn with the game's font through the kit (which must be initialised headless first).
// The kit is not thread-safe, so calls are serialised. `sjis` is Shift-JIS; `size` in pixels.
struct TextInk {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> ink;  // 1 = a pixel of the glyphs
  bool Has(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && ink[y * width + x] != 0;
  }
};
TextInk RenderText(const std::string& sjis, int size);
// UTF-8 (content files) to the kit's Shift-JIS.
std::string Sjis(const std::string& utf8);
// Draws text ink at (x, y) with a colour, an outline colour (alpha 0 = none) and a drop shadow
// offset (0 = none).
void DrawInk(Canvas& canvas, const TextInk& text, int x, int y, Colour fill, Colour outline,
             int shadow = 0);

// One job of the generator. Jobs run on several threads and must share nothing but the pack.
struct Job {
  const char* name;
  std::function<void(Pack&)> run;
};

// Each part of the pack adds its jobs; some read their sources first to know what to make.
void AddHeroJobs(std::vector<Job>& jobs);
void AddEnemyJobs(std::vector<Job>& jobs);
void AddTileJobs(std::vector<Job>& jobs, Pack& pack);
void AddItemJobs(std::vector<Job>& jobs);
void AddEffectJobs(std::vector<Job>& jobs);
void AddWindowJobs(std::vector<Job>& jobs);
void AddSceneJobs(std::vector<Job>& jobs, Pack& pack);
void AddSoundJobs(std::vector<Job>& jobs, Pack& pack);
void AddMusicJobs(std::vector<Job>& jobs, Pack& pack);

// The content sources as tables: lines split into words, comments (#) and blank lines dropped.
std::vector<std::vector<std::string>> ReadTable(Pack& pack, const std::string& relative);

// An area of the world (content/areas.txt).
struct Area {
  std::string prefix;       // "Home_"
  std::string displayName;  // Shift-JIS
  std::string theme;
  std::string music;
};
std::vector<Area> ReadAreas(Pack& pack);

// Cuts a sheet: cell i of a columns-wide grid of w x h cells.
inline void PlaceCell(Canvas& sheet, const Canvas& cell, int index, int columns) {
  sheet.Paste(cell, (index % columns) * cell.width(), (index / columns) * cell.height());
}

}  // namespace content
