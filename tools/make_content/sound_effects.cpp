// The sound effects: each one a few synthesiser layers described in content/sounds.txt, rendered
// to 16-bit mono WAV.
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "tools/make_content/pack.h"
#include "tools/make_content/synth.h"

namespace content {
namespace {

// Shapes selectable with the env= key of a layer line: exp, lin and flat.
enum class Envelope { kExp, kLinear, kFlat };

// One voice of an effect. The defaults below apply to any key a layer line leaves out. start and
// length are seconds from the start of the effect. fromHz and toHz are swept geometrically over
// the length, and attack is the seconds of linear rise.
struct Layer {
  Wave wave = Wave::kSquare;
  double start = 0, length = 0.1;
  double fromHz = 440, toHz = 440;
  double duty = 0.5, volume = 0.5, attack = 0.002;
  Envelope envelope = Envelope::kExp;
  double vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
  std::vector<double> arpeggio;              // semitones, cycled
  double arpeggioStep = 0.05;
  double lowFrom = 0, lowTo = 0;             // low-pass cutoff sweep, Hz; 0 = none
};

// An effect is named by an unindented line of sounds.txt, and its layers are the indented lines
// that follow it.
struct Effect {
  std::string name;
  std::vector<Layer> layers;
};

// Accepts "N" or "N>M". A single number sets both ends, so "880>220" gives 880 and 220, while
// "440" gives 440 and 440. Empty text, or text with trailing characters, returns false.
bool ParseRange(const std::string& text, double* from, double* to) {
  char* end = nullptr;
  *from = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return false;
  *to = *from;
  if (*end == '>') *to = std::strtod(end + 1, &end);
  // Succeeds only if the whole text was consumed.
  return *end == '\0';
}

// Upper bound on where any layer may end, so a rendered effect never exceeds 10 × 22050 + 1
// samples.
constexpr double kLongestEffect = 10;  // seconds

// The line starts with three positional words (wave, start, length), followed by key=value pairs
// in any order. A repeated key overwrites the earlier value, except arp, which appends. Parsing
// stops at the first bad item and writes a message to *error; the caller then discards the partly
// filled layer.
bool ParseLayer(const std::string& line, Layer* layer, std::string* error) {
  std::istringstream words(line);
  std::string wave;
  if (!(words >> wave >> layer->start >> layer->length) || !ParseWave(wave, &layer->wave)) {
    *error = "a layer starts with a wave, a start and a length: " + line;
    return false;
  }
  if (layer->start < 0 || layer->length <= 0 || layer->start + layer->length > kLongestEffect) {
    *error = "a layer must lie within the first ten seconds: " + line;
    return false;
  }
  std::string pair;
  while (words >> pair) {
    const size_t eq = pair.find('=');
    if (eq == std::string::npos) {
      *error = "expected key=value: " + pair;
      return false;
    }
    const std::string key = pair.substr(0, eq), value = pair.substr(eq + 1);
    bool ok = true;
    // Both ends of f must be positive because Render divides by fromHz and raises the ratio to a
    // power. A lowpass start of 0 is allowed and means no filter.
    if (key == "f") ok = ParseRange(value, &layer->fromHz, &layer->toHz) && layer->fromHz > 0 && layer->toHz > 0;
    else if (key == "lowpass") ok = ParseRange(value, &layer->lowFrom, &layer->lowTo) && layer->lowFrom >= 0 && layer->lowTo >= 0;
    else if (key == "duty") layer->duty = std::atof(value.c_str());
    else if (key == "vol") layer->volume = std::atof(value.c_str());
    else if (key == "attack") layer->attack = std::atof(value.c_str());
    else if (key == "step") ok = (layer->arpeggioStep = std::atof(value.c_str())) > 0;
    else if (key == "env") {
      if (value == "exp") layer->envelope = Envelope::kExp;
      else if (value == "lin") layer->envelope = Envelope::kLinear;
      else if (value == "flat") layer->envelope = Envelope::kFlat;
      else ok = false;
    } else if (key == "vib") {
      // The form is rate:depth, so vib=6:0.3 wobbles the pitch ±0.3 semitone six times a second.
      ok = std::sscanf(value.c_str(), "%lf:%lf", &layer->vibratoRate, &layer->vibratoDepth) == 2;
    } else if (key == "arp") {
      // Takes comma-separated semitone offsets, such as arp=0,4,7, appended in order.
      std::istringstream steps(value);
      std::string step;
      while (std::getline(steps, step, ',')) layer->arpeggio.push_back(std::atof(step.c_str()));
    } else {
      ok = false;
    }
    if (!ok) {
      *error = "bad value: " + pair;
      return false;
    }
  }
  return true;
}

// Blank lines and '#' lines are skipped. Each bad line is reported through pack.Fail and skipped,
// and reading carries on so every error in the file is reported in one pass.
std::vector<Effect> ReadEffects(Pack& pack) {
  std::vector<Effect> effects;
  std::istringstream text(pack.ReadSource("sounds.txt"));
  std::string line;
  while (std::getline(text, line)) {
    // Drops the carriage return of CRLF files, which would otherwise end up in effect names and
    // file names.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    // A line with no indentation starts a new effect, and the whole line is its name.
    if (first == 0) {
      effects.push_back({line, {}});
      continue;
    }
    Layer layer;
    std::string error;
    // A layer line that comes before any effect name has nowhere to go, so it is an error.
    if (effects.empty() || !ParseLayer(line.substr(first), &layer, &error)) {
      pack.Fail("sounds.txt: " + (effects.empty() ? "a layer before any sound" : error));
      continue;
    }
    effects.back().layers.push_back(layer);
  }
  return effects;
}

double EnvelopeAt(const Layer& l, double t) {
  if (t < 0 || t >= l.length) return 0;
  const double rise = l.attack > 0 ? std::min(1.0, t / l.attack) : 1.0;
  const double u = t / l.length;
  switch (l.envelope) {
    case Envelope::kExp: return rise * std::exp(-4.5 * u) * (1 - std::pow(u, 8));
    case Envelope::kLinear: return rise * (1 - u);
    case Envelope::kFlat: return rise * std::min(1.0, (l.length - t) / 0.01);
  }
  // Reached only for a value outside the three enumerators.
  return 0;
}

// Layers are summed into one buffer, so overlapping layers can exceed ±1; ToPcm clamps them later.
// For each sample: sweep the pitch, add arpeggio and vibrato in semitones, run the oscillator,
// optionally filter, then scale by volume and envelope.
std::vector<float> Render(const Effect& effect, uint32_t seed) {
  double end = 0;
  for (const Layer& l : effect.layers) end = std::max(end, l.start + l.length);
  // A buffer long enough for the latest-ending layer plus one sample: 0.5 s gives 11026 samples.
  // An effect with no layers gets one silent sample.
  std::vector<float> out(static_cast<size_t>(end * kSampleRate) + 1, 0.0f);
  for (size_t k = 0; k < effect.layers.size(); ++k) {
    const Layer& l = effect.layers[k];
    // The oscillator seed differs for each layer and each effect, so noise layers never repeat
    // each other.
    Oscillator osc(l.wave, l.duty, seed * 31 + static_cast<uint32_t>(k) + 1);
    LowPass filter;
    const size_t first = static_cast<size_t>(l.start * kSampleRate);
    const size_t count = static_cast<size_t>(l.length * kSampleRate);
    // The size bound guards against rounding pushing first + i past the buffer end.
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      const double u = t / l.length;
      // A geometric sweep: for 440>220, halfway through (u = 0.5) gives 440 × √0.5 ≈ 311 Hz.
      double hz = l.fromHz * std::pow(l.toHz / l.fromHz, u);
      double semitones = 0;
      // With step 0.05 and arp 0,4,7, t = 0.12 gives index 2, which adds 7 semitones; the notes
      // cycle every 0.15 s.
      if (!l.arpeggio.empty()) semitones += l.arpeggio[static_cast<size_t>(t / l.arpeggioStep) % l.arpeggio.size()];
      if (l.vibratoRate > 0) semitones += std::sin(2 * M_PI * l.vibratoRate * t) * l.vibratoDepth;
      hz *= std::pow(2.0, semitones / 12.0);
      double v = osc.Next(hz);
      if (l.lowFrom > 0) v = filter.Next(v, l.lowFrom * std::pow(l.lowTo / l.lowFrom, u));
      out[first + i] += static_cast<float>(v * l.volume * EnvelopeAt(l, t));
    }
  }
  // The last sample returns to silence so nothing clicks when the effect stops.
  if (!out.empty()) out.back() = 0.0f;
  return out;
}

}  // namespace

// Parses sounds.txt now, so errors surface while jobs are being set up. It then queues a single
// job holding its own copy of the effects. Seeds run 1, 2, 3… in file order, so reordering
// sounds.txt changes the noise in the output.
void AddSoundJobs(std::vector<Job>& jobs, Pack& pack) {
  const std::vector<Effect> effects = ReadEffects(pack);
  jobs.push_back({"sound effects", [effects](Pack& p) {
                    uint32_t seed = 1;
                    for (const Effect& e : effects) {
                      p.SaveWave(e.name + ".wav", ToPcm(Render(e, seed++), 0.9), kSampleRate);
                    }
                  }});
}

}  // namespace content
