// WAV: the data chunk's size over the byte rate, once every chunk is seen to fit in the file.
// MP3: the sum of the frames' samples, walking the frame headers (after an ID3v2 tag) until the
// data stops looking like frames.
#include "platform/sound_length.h"

#include <cstring>

#include "platform/paths.h"

namespace platform {
namespace {

constexpr size_t kMaxSoundFileBytes = size_t{256} << 20;

uint32_t Le32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Every chunk must end inside the file. The mixer's loader believes the sizes: a data chunk
// that claims 4 GiB makes it ask for 4 GiB, so a file that lies about any chunk is refused like
// a damaged one, before anything else reads it.
bool MeasureWav(const std::vector<uint8_t>& b, int* lengthMs) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    return false;
  }
  uint32_t byteRate = 0;
  bool haveData = false;
  uint64_t dataBytes = 0;
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    const uint32_t size = Le32(&b[pos + 4]);
    const size_t body = pos + 8;
    if (size > b.size() - body) return false;
    if (std::memcmp(&b[pos], "fmt ", 4) == 0 && !haveData && size >= 16) {
      if (Le16(&b[body + 2]) == 0) return false;  // no channels
      byteRate = Le32(&b[body + 8]);
    } else if (std::memcmp(&b[pos], "data", 4) == 0 && !haveData) {
      if (byteRate == 0) return false;
      haveData = true;
      dataBytes = size;
    }
    pos = body + size + (size & 1);  // cannot wrap: size fits in what is left of the file
  }
  if (!haveData) return false;
  const uint64_t ms = dataBytes * 1000 / byteRate;
  if (ms > static_cast<uint64_t>(kMaxSoundLengthMs)) return false;
  *lengthMs = static_cast<int>(ms);
  return true;
}

struct Mp3Frame {
  int bytes = 0;
  int samples = 0;
  int sampleRate = 0;
};

bool ParseMp3Header(const uint8_t* h, Mp3Frame* frame) {
  static const int kBitrates[2][3][16] = {
      {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
       {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
       {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
      {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}}};
  static const int kRates[3] = {44100, 48000, 32000};
  if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return false;
  const int version = (h[1] >> 3) & 3;  // 0 MPEG2.5, 2 MPEG2, 3 MPEG1
  const int layerBits = (h[1] >> 1) & 3;
  const int bitrateIndex = h[2] >> 4;
  const int rateIndex = (h[2] >> 2) & 3;
  if (version == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 ||
      rateIndex == 3) {
    return false;
  }
  const int layer = 4 - layerBits;  // 1, 2 or 3
  const bool mpeg1 = version == 3;
  const int bitrate = kBitrates[mpeg1 ? 0 : 1][layer - 1][bitrateIndex] * 1000;
  int rate = kRates[rateIndex];
  if (version == 2) rate /= 2;
  if (version == 0) rate /= 4;
  const int padding = (h[2] >> 1) & 1;
  if (layer == 1) {
    frame->bytes = (12 * bitrate / rate + padding) * 4;
    frame->samples = 384;
  } else {
    const int perFrame = (layer == 3 && !mpeg1) ? 576 : 1152;
    frame->bytes = perFrame / 8 * bitrate / rate + padding;
    frame->samples = perFrame;
  }
  frame->sampleRate = rate;
  return frame->bytes >= 4;
}

size_t SkipId3(const std::vector<uint8_t>& b) {
  if (b.size() < 10 || std::memcmp(b.data(), "ID3", 3) != 0) return 0;
  const size_t size = (b[6] & 0x7F) << 21 | (b[7] & 0x7F) << 14 | (b[8] & 0x7F) << 7 |
                      (b[9] & 0x7F);
  return 10 + size + ((b[5] & 0x10) ? 10 : 0);
}

bool MeasureMp3(const std::vector<uint8_t>& b, int* lengthMs) {
  size_t pos = SkipId3(b);
  // Some encoders pad before the first frame: look for it a little way in.
  const size_t searchEnd = pos + 4096;
  Mp3Frame frame;
  while (pos + 4 <= b.size() && pos < searchEnd && !ParseMp3Header(&b[pos], &frame)) ++pos;
  double seconds = 0;
  int frames = 0;
  while (pos + 4 <= b.size() && ParseMp3Header(&b[pos], &frame)) {
    seconds += static_cast<double>(frame.samples) / frame.sampleRate;
    pos += frame.bytes;
    ++frames;
  }
  if (frames == 0 || seconds * 1000.0 > kMaxSoundLengthMs) return false;
  *lengthMs = static_cast<int>(seconds * 1000.0);
  return true;
}

}  // namespace

bool MeasureSoundBytes(const std::vector<uint8_t>& bytes, int* lengthMs) {
  // The mixer opens a RIFF file as a WAV whatever follows, so a refused WAV never gets a second
  // chance as an MP3 (its bytes can hold a frame header by chance).
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) {
    return MeasureWav(bytes, lengthMs);
  }
  return MeasureMp3(bytes, lengthMs);
}

bool MeasureSoundFile(const std::string& nativePath, int* lengthMs) {
  std::string text;
  if (!ReadWholeFile(nativePath, kMaxSoundFileBytes, &text)) return false;
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  return MeasureSoundBytes(bytes, lengthMs);
}

}  // namespace platform
