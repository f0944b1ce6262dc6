// The music: scores in content/music/*.txt, played by the synthesiser, looped seamlessly and
// encoded as 64 kbit/s mono MP3 with LAME.
//
// A score holds settings (tempo, beats per bar, bars), a chord line, voices and their parts:
//   tempo 120 / meter 4 / bars 16 / loop yes|no
//   chords  C . Am . | F:2 G:2 ...        one token per bar; "X:n" lasts n beats; "." repeats
//   voice NAME WAVE key=value ...         vol, duty, attack, decay, sustain, release, vib=rate:depth,
//                                         echo=seconds:level, lowpass, detune (cents)
//   voice NAME drums vol=...
//   NAME: <notes>                         MML: c d e f g a b r, + - for sharps and flats, lengths
//                                         1 2 4 8 16 32 with dots, o octave, > <, l length, v volume,
//                                         q gate in eighths, [ ... ]n repeats, $NAME macros
//   NAME: @arp 0 1 2 1 rate=16 octave=4   a pattern over the chord's tones (0 root, 1 third, 2
//                                         fifth, 3 seventh or octave, 4+ an octave higher); - rests
//   define NAME <notes>
//   drums: b kick, s snare, h hat, o open hat, c crash, r rest, with lengths
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>

#include "tools/make_content/pack.h"
#include "tools/make_content/synth.h"

namespace content {
namespace {

// Render adds this many seconds of room after the last bar. A looping song folds them back onto
// its start, and a song played once is trimmed to where its sound dies away.
constexpr double kTailSeconds = 2.5;  // release and echo that wrap round to the loop's start
// Constant bit rate in kbit/s, because EncodeMp3 runs LAME with VBR off.
constexpr int kBitRate = 64;
constexpr int kLameQuality = 5;
constexpr double kLongestSong = 300;        // seconds: a score asking for more is a mistake
// Caps the count written after ']'. The digits build up as times·10 + digit and stop at 256, so
// "]999" repeats 256 times.
constexpr int kMostRepeats = 256;
constexpr size_t kLongestPart = 1 << 20;    // characters of a part once its repeats are unrolled

// Holds one voice line's settings, and keys left out keep these defaults. A drums voice does not
// use the wave or the envelope; only its volume and echo apply.
struct Voice {
  std::string name;
  bool drums = false;
  Wave wave = Wave::kSquare;
  double volume = 0.3, duty = 0.5;
  double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.08;
  double vibratoRate = 0, vibratoDepth = 0;
  // The seconds between repeats and the gain of each repeat, as AddEcho applies them.
  double echoDelay = 0, echoLevel = 0;
  // lowpass, when above 0, is passed to LowPass::Next for every sample. detune, in cents, adds a
  // second oscillator shifted by 2^(cents/1200).
  double lowpass = 0, detune = 0;
};

// "v n" in a part sets velocity to n/15.
struct Note {
  double start = 0, length = 0;  // seconds; length is the sounding part
  double pitch = 0;              // MIDI note number; for drums the drum letter
  double velocity = 1;
};

// ParseChords places each chord in beats, and ParseChord gives it four tones.
struct Chord {
  double start = 0, length = 0;  // beats
  std::vector<int> tones;        // MIDI notes, root first, in octave 3
};

// parts and defines gather the text of every line with the same name, joined with spaces.
struct Score {
  double tempo = 120;
  int meter = 4;
  int bars = 16;
  bool loop = true;
  std::vector<Chord> chords;
  std::vector<Voice> voices;
  std::map<std::string, std::string> parts;   // voice name -> notes
  std::map<std::string, std::string> defines;
};

// ---- parsing ---------------------------------------------------------------------------------

bool ParseChord(const std::string& symbol, std::vector<int>* tones) {
  // Reads an upper-case root, an optional '#' or 'b' and a quality from the table, and returns
  // four MIDI notes counted up from 48. For example, "F#m" gives root 6 and intervals 0, 3, 7 and
  // 12, so the notes are 54, 57, 61 and 66. An unknown symbol returns false and leaves tones as it
  // was.
  static const std::map<char, int> kRoots = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
  if (symbol.empty() || !kRoots.count(symbol[0])) return false;
  int root = kRoots.at(symbol[0]);
  size_t at = 1;
  if (at < symbol.size() && (symbol[at] == '#' || symbol[at] == 'b')) root += symbol[at++] == '#' ? 1 : -1;
  const std::string quality = symbol.substr(at);
  // Triads carry the octave as their fourth tone so that every chord has four; arpeggio step 3
  // relies on this.
  static const std::map<std::string, std::vector<int>> kQualities = {
      {"", {0, 4, 7, 12}},    {"m", {0, 3, 7, 12}},     {"7", {0, 4, 7, 10}},    {"m7", {0, 3, 7, 10}},
      {"maj7", {0, 4, 7, 11}}, {"dim", {0, 3, 6, 12}}, {"sus4", {0, 5, 7, 12}}, {"sus2", {0, 2, 7, 12}},
      {"aug", {0, 4, 8, 12}}, {"6", {0, 4, 7, 9}},      {"m6", {0, 3, 7, 9}},    {"add9", {0, 4, 7, 14}}};
  const auto found = kQualities.find(quality);
  if (found == kQualities.end()) return false;
  tones->clear();
  for (int interval : found->second) tones->push_back(48 + root + interval);
  return true;
}

bool ParseChords(const std::string& line, double meter, std::vector<Chord>* chords, std::string* error) {
  std::istringstream words(line);
  std::string token;
  // A second chords line continues from where the last chord ended.
  double beat = chords->empty() ? 0 : chords->back().start + chords->back().length;
  while (words >> token) {
    if (token == "|") continue;
    // A chord lasts one bar unless ":n" sets its beats. `meter` is the value read so far, so a
    // meter line must come before the chords.
    double beats = meter;
    const size_t colon = token.find(':');
    std::string symbol = token.substr(0, colon);
    if (colon != std::string::npos) beats = std::atof(token.c_str() + colon + 1);
    Chord chord{beat, beats, {}};
    if (symbol == ".") {
      if (chords->empty()) {
        *error = "a chord line cannot start with '.'";
        return false;
      }
      chord.tones = chords->back().tones;
    } else if (!ParseChord(symbol, &chord.tones)) {
      *error = "unknown chord " + symbol;
      return false;
    }
    chords->push_back(chord);
    // With meter 4, "C . Am:2 G:2" gives C over beats 0 to 4, C again over 4 to 8, Am over 8 to 10
    // and G over 10 to 12.
    beat += beats;
  }
  return true;
}

// Reads the name and the wave, then key=value pairs; the wave name "drums" marks a drum voice and
// skips wave parsing. vib and echo read "a:b", and a value with only one number sets the first
// field and leaves the second as it was.
bool ParseVoice(std::istringstream& words, Voice* v, std::string* error) {
  std::string wave;
  if (!(words >> v->name >> wave)) {
    *error = "a voice needs a name and a wave";
    return false;
  }
  v->drums = wave == "drums";
  if (!v->drums && !ParseWave(wave, &v->wave)) {
    *error = "unknown wave " + wave;
    return false;
  }
  std::string pair;
  while (words >> pair) {
    const size_t eq = pair.find('=');
    if (eq == std::string::npos) {
      *error = "expected key=value: " + pair;
      return false;
    }
    const std::string key = pair.substr(0, eq);
    const char* value = pair.c_str() + eq + 1;
    if (key == "vol") v->volume = std::atof(value);
    else if (key == "duty") v->duty = std::atof(value);
    else if (key == "attack") v->attack = std::atof(value);
    else if (key == "decay") v->decay = std::atof(value);
    else if (key == "sustain") v->sustain = std::atof(value);
    else if (key == "release") v->release = std::atof(value);
    else if (key == "lowpass") v->lowpass = std::atof(value);
    else if (key == "detune") v->detune = std::atof(value);
    else if (key == "vib") std::sscanf(value, "%lf:%lf", &v->vibratoRate, &v->vibratoDepth);
    else if (key == "echo") std::sscanf(value, "%lf:%lf", &v->echoDelay, &v->echoLevel);
    else {
      *error = "unknown voice setting " + key;
      return false;
    }
  }
  return true;
}

// Reads the score line by line, and the first bad line stops parsing with its error. A setting
// line overwrites the same setting from earlier lines, while chords, define and part lines add to
// what came before.
bool ParseScore(const std::string& text, Score* score, std::string* error) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // Drops a trailing carriage return, so files with Windows line ends parse the same way.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Only whole lines are comments: '#' also writes sharps (F#m, c#).
    const size_t first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line[first] == '#') continue;
    std::istringstream words(line);
    std::string key;
    // Blank lines have no first word and are skipped.
    if (!(words >> key)) continue;
    if (key == "tempo") words >> score->tempo;
    else if (key == "meter") words >> score->meter;
    else if (key == "bars") words >> score->bars;
    else if (key == "loop") {
      std::string v;
      words >> v;
      // Any value other than "no" keeps the loop on, including a missing value.
      score->loop = v != "no";
    } else if (key == "chords") {
      std::string rest;
      std::getline(words, rest);
      if (!ParseChords(rest, score->meter, &score->chords, error)) return false;
    } else if (key == "voice") {
      Voice v;
      if (!ParseVoice(words, &v, error)) return false;
      score->voices.push_back(v);
    } else if (key == "define") {
      std::string name, rest;
      words >> name;
      std::getline(words, rest);
      // Lines with the same define name are joined, each followed by a space.
      score->defines[name] += rest + " ";
    } else if (key.back() == ':') {
      std::string rest;
      std::getline(words, rest);
      score->parts[key.substr(0, key.size() - 1)] += rest + " ";
    } else {
      *error = "unknown line: " + line;
      return false;
    }
  }
  // Rejects a zero or negative setting, such as "tempo 0".
  if (score->tempo <= 0 || score->meter <= 0 || score->bars <= 0) {
    *error = "tempo, meter and bars must be positive";
    return false;
  }
  return true;
}

// Replaces $NAME by its definition until none is left (definitions may use others).
std::string Expand(std::string text, const std::map<std::string, std::string>& defines) {
  // Each round replaces every $NAME once, so definitions nested up to 8 deep are resolved. A name
  // with no definition is dropped, and any '$' still left after 8 rounds stays in the text. Names
  // are made of letters, digits and '_'.
  for (int round = 0; round < 8 && text.find('$') != std::string::npos; ++round) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '$') {
        out += text[i];
        continue;
      }
      size_t j = i + 1;
      while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_')) ++j;
      const auto found = defines.find(text.substr(i + 1, j - i - 1));
      // The spaces around each definition keep its first and last notes apart from the
      // neighbouring text.
      out += found == defines.end() ? std::string() : " " + found->second + " ";
      i = j - 1;
    }
    text = out;
  }
  return text;
}

// Unrolls [ ... ]n repeats.
std::string Unroll(const std::string& text) {
  // Handles the first ']' and the nearest '[' before it, which is always an innermost pair, then
  // recurses until no ']' is left. A ']' with no '[' before it is removed. For example, "[c d]3 e"
  // becomes "c d c d c d  e".
  const size_t close = text.find(']');
  if (close == std::string::npos) return text;
  const size_t open = text.rfind('[', close);
  if (open == std::string::npos) return text.substr(0, close) + text.substr(close + 1);
  size_t end = close + 1;
  int times = 0;
  while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
    times = std::min(kMostRepeats, times * 10 + (text[end++] - '0'));
  }
  // A missing count, or a count of 0, repeats the body twice.
  if (times == 0) times = 2;
  std::string body;
  // Copying stops once the body exceeds kLongestPart characters, so a huge count cannot build an
  // unbounded string.
  for (int k = 0; k < times && body.size() < kLongestPart; ++k) body += text.substr(open + 1, close - open - 1) + " ";
  // An overlong part is cut short; the length check then names it.
  std::string unrolled = text.substr(0, open) + body + text.substr(end);
  if (unrolled.size() > kLongestPart) unrolled.resize(kLongestPart);
  return Unroll(unrolled);
}

// ---- notes -----------------------------------------------------------------------------------

struct MmlReader {
  // Reads numbers and lengths from a part. `at` is the cursor shared with ReadMelody, which reads
  // each command letter and then lets these calls consume what follows it.
  const std::string& text;
  size_t at = 0;
  int Number(int fallback) {
    // Returns fallback without moving when no digit is at the cursor.
    if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) return fallback;
    int n = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) n = n * 10 + (text[at++] - '0');
    return n;
  }
  // A number n gives 4/n beats, so 4 is one beat and 8 is half a beat; no number, or 0, keeps
  // defaultBeats. Each dot adds half of the previous addition: "4." is 1.5 beats and "8.." is 0.5
  // + 0.25 + 0.125 = 0.875.
  double Length(double defaultBeats) {
    const int n = Number(0);
    double beats = n > 0 ? 4.0 / n : defaultBeats;
    double add = beats / 2;
    while (at < text.size() && text[at] == '.') {
      beats += add;
      add /= 2;
      ++at;
    }
    return beats;
  }
};

// Walks the MML one command at a time, keeping octave, default length, volume and gate as running
// state. It returns notes in time order with beats turned into seconds, and *endBeat reports where
// the part ended, rests included. Characters it does not know, such as spaces and '|', are
// skipped.
std::vector<Note> ReadMelody(const std::string& part, double secondsPerBeat, bool drums,
                             double* endBeat) {
  static const std::map<char, int> kSteps = {{'c', 0}, {'d', 2}, {'e', 4}, {'f', 5}, {'g', 7}, {'a', 9}, {'b', 11}};
  std::vector<Note> notes;
  MmlReader r{part};
  int octave = 4;
  // Starts at octave 4 with quarter notes, full volume and a gate of 7/8.
  double length = 1, beat = 0, volume = 1, gate = 7.0 / 8.0;
  while (r.at < part.size()) {
    const char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(part[r.at++])));
    if (ch == 'o') octave = r.Number(octave);
    else if (ch == '>') ++octave;
    else if (ch == '<') --octave;
    else if (ch == 'l') length = r.Length(length);
    else if (ch == 'v') volume = r.Number(15) / 15.0;
    else if (ch == 'q') gate = r.Number(7) / 8.0;
    else if (ch == 'r') beat += r.Length(length);
    else if (drums && std::string("bshoc").find(ch) != std::string::npos) {
      const double beats = r.Length(length);
      // A drum hit keeps its drum letter as its pitch and ignores the gate.
      notes.push_back({beat * secondsPerBeat, beats * secondsPerBeat, static_cast<double>(ch), volume});
      beat += beats;
    } else if (!drums && kSteps.count(ch)) {
      // Uses MIDI numbering: octave 4's a is 12·5 + 9 = 69, the 440 Hz note in PlayTone. Each '+',
      // '#' or '-' after the letter moves the note one semitone.
      int pitch = 12 * (octave + 1) + kSteps.at(ch);
      while (r.at < part.size() && (part[r.at] == '+' || part[r.at] == '#' || part[r.at] == '-')) {
        pitch += part[r.at++] == '-' ? -1 : 1;
      }
      double beats = r.Length(length);
      // '&' ties the next note's length onto this one.
      while (r.at < part.size() && part[r.at] == '&') {
        ++r.at;
        // The tied note's letter and accidentals are skipped, and only its length counts.
        if (r.at < part.size() && kSteps.count(static_cast<char>(part[r.at]))) ++r.at;
        while (r.at < part.size() && (part[r.at] == '+' || part[r.at] == '#' || part[r.at] == '-')) ++r.at;
        beats += r.Length(length);
      }
      // The gate shortens only the sounding length. The beat still advances by the full length, so
      // q sets the silence between notes.
      notes.push_back({beat * secondsPerBeat, beats * gate * secondsPerBeat, static_cast<double>(pitch), volume});
      beat += beats;
    }
  }
  *endBeat = beat;
  return notes;
}

// "@arp 0 1 2 1 rate=16 octave=4": the pattern walks the chord tones in steps of 1/rate notes.
std::vector<Note> ReadArpeggio(const std::string& part, const std::vector<Chord>& chords,
                               double totalBeats, double secondsPerBeat) {
  // Render has already cut off everything before "@arp", so the first word read here is "@arp"
  // itself.
  std::istringstream words(part);
  std::string word;
  std::vector<int> steps;
  // Defaults to eighth-note steps, the chords' own octave and a gate of 0.85. octave=N is stored
  // as N − 3, a shift from octave 3.
  double rate = 8, octave = 0, gate = 0.85;
  words >> word;  // @arp
  while (words >> word) {
    if (word.rfind("rate=", 0) == 0) rate = std::atof(word.c_str() + 5);
    else if (word.rfind("octave=", 0) == 0) octave = std::atof(word.c_str() + 7) - 3;
    else if (word.rfind("gate=", 0) == 0) gate = std::atof(word.c_str() + 5);
    else if (word == "-") steps.push_back(-1);
    else if (word == "=") steps.push_back(-2);
    else steps.push_back(std::atoi(word.c_str()));
  }
  std::vector<Note> notes;
  if (steps.empty() || rate <= 0) return notes;
  const double stepBeats = 4.0 / rate;
  size_t chord = 0;
  // Takes one step every 4/rate beats until the song's end. The chord index moves on once the next
  // chord has started, and the pattern cycles by step count regardless of chord changes.
  for (int i = 0; i * stepBeats < totalBeats - 1e-9; ++i) {
    const double beat = i * stepBeats;
    while (chord + 1 < chords.size() && chords[chord + 1].start <= beat + 1e-9) ++chord;
    if (chords.empty()) break;
    const int step = steps[i % steps.size()];
    // A hold with no note before it falls through to the rest below.
    if (step == -2 && !notes.empty()) {
      notes.back().length += stepBeats * secondsPerBeat;
      continue;
    }
    if (step < 0) continue;
    const std::vector<int>& tones = chords[chord].tones;
    // Steps past the last tone wrap round and climb an octave per wrap. For example, chord C (48,
    // 52, 55, 60) with octave=4 and step 5 gives 52 + 12 + 12 = 76.
    const int pitch = tones[step % tones.size()] + 12 * (step / static_cast<int>(tones.size())) + 12 * static_cast<int>(octave);
    notes.push_back({beat * secondsPerBeat, stepBeats * gate * secondsPerBeat, static_cast<double>(pitch), 1});
  }
  return notes;
}

// ---- sound ---------------------------------------------------------------------------------------

double Adsr(const Voice& v, double t, double held) {
  // Gives the level of a note t seconds after its start, held for `held` seconds. The level rises
  // linearly over attack, falls to sustain over decay, then stays at sustain. After the hold it
  // fades linearly to 0 over release, starting from the level it had when released; the recursive
  // call finds that level by pushing the release out of the way. A zero attack or decay skips that
  // stage, and a zero release ends the sound at once.
  if (t < 0) return 0;
  double level;
  if (t < v.attack) level = t / v.attack;
  else if (t < v.attack + v.decay) level = 1 - (1 - v.sustain) * (t - v.attack) / v.decay;
  else level = v.sustain;
  if (t > held) {
    const double gone = t - held;
    if (gone >= v.release) return 0;
    const double atRelease = Adsr(v, held, held + 1);
    return atRelease * (1 - gone / v.release);
  }
  return level;
}

void PlayTone(const Voice& v, const Note& n, uint32_t seed, std::vector<float>& out) {
  // Equal temperament with A = 440 Hz at note 69.
  const double hz = 440.0 * std::pow(2.0, (n.pitch - 69) / 12.0);
  // The second oscillator, seeded differently, sounds only when the voice is detuned.
  Oscillator a(v.wave, v.duty, seed), b(v.wave, v.duty, seed + 7);
  LowPass filter;
  const double detune = std::pow(2.0, v.detune / 1200.0);
  const size_t first = static_cast<size_t>(n.start * kSampleRate);
  // The note is rendered for its length plus the release, and it stops early at the end of the
  // track.
  const size_t count = static_cast<size_t>((n.length + v.release) * kSampleRate);
  for (size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // Vibrato sets in after a moment, as a singer's does.
    const double vib = v.vibratoRate > 0 && t > 0.15
                           ? std::pow(2.0, std::sin(2 * M_PI * v.vibratoRate * t) * v.vibratoDepth / 12.0)
                           : 1.0;
    // Vibrato multiplies the frequency by 2^(sin·depth/12), so depth is in semitones.
    double s = a.Next(hz * vib);
    // The two oscillators are summed and the sum is scaled by 0.6.
    if (v.detune != 0) s = (s + b.Next(hz * vib * detune)) * 0.6;
    if (v.lowpass > 0) s = filter.Next(s, v.lowpass);
    // Notes add into the track, so overlapping notes sum.
    out[first + i] += static_cast<float>(s * v.volume * n.velocity * Adsr(v, t, n.length));
  }
}

void PlayDrum(const Voice& v, const Note& n, uint32_t seed, std::vector<float>& out) {
  const char kind = static_cast<char>(n.pitch);
  // Each drum has a fixed length in seconds, and the note's own length is not used; any letter
  // other than b, s, h and o gets the 0.9 second crash.
  const double length = kind == 'b' ? 0.22 : kind == 's' ? 0.18 : kind == 'h' ? 0.05 : kind == 'o' ? 0.25 : 0.9;
  Oscillator noise(Wave::kNoise, 0.5, seed), body(Wave::kSine, 0.5, seed);
  LowPass low, high;
  const size_t first = static_cast<size_t>(n.start * kSampleRate);
  const size_t count = static_cast<size_t>(length * kSampleRate);
  for (size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double u = t / length;
    double s = 0;
    switch (kind) {
      case 'b':
        // The kick's sine falls from 150 to 45 Hz over the first half of its 0.22 seconds, and a 4
        // millisecond burst of noise gives it a click.
        s = body.Next(150 * std::pow(45.0 / 150.0, std::min(1.0, u * 2))) * std::exp(-u * 5) * 1.2;
        if (t < 0.004) s += noise.Next(kSampleRate / 2.0) * 0.3;
        break;
      case 's': {
        const double hiss = low.Next(noise.Next(kSampleRate / 2.0), 7000);
        // The snare mixes low-passed noise with a 190 Hz tone that dies away faster.
        s = hiss * std::exp(-u * 5) * 0.7 + body.Next(190) * std::exp(-u * 9) * 0.5;
        break;
      }
      default: {
        // Hats and cymbals: noise with its low part taken out.
        const double white = noise.Next(kSampleRate / 2.0);
        // Subtracting the low-passed noise from the noise itself keeps its high part; the crash
        // splits lower, at 3000 against 6000.
        const double bright = white - high.Next(white, kind == 'c' ? 3000 : 6000);
        s = bright * std::exp(-u * (kind == 'h' ? 6 : 4)) * (kind == 'h' ? 0.45 : 0.5);
        break;
      }
    }
    out[first + i] += static_cast<float>(s * v.volume * n.velocity);
  }
}

void AddEcho(const Voice& v, std::vector<float>& track) {
  // A zero delay or level leaves the track as it is.
  if (v.echoDelay <= 0 || v.echoLevel <= 0) return;
  const size_t delay = static_cast<size_t>(v.echoDelay * kSampleRate);
  // The loop runs forward in place, so each sample read back already holds its own echo: a repeat
  // comes every delay, each weaker by echoLevel. For example, echo=0.3:0.5 gives copies at 0.3,
  // 0.6 and 0.9 seconds at a half, a quarter and an eighth of the level.
  for (size_t i = delay; i < track.size(); ++i) track[i] += static_cast<float>(track[i - delay] * v.echoLevel);
}

// Renders the score; a looping score gets its tail folded onto its start and is turned so that
// it begins and ends on an upward zero crossing beside the bar line.
std::vector<float> Render(const Score& score, std::string* error) {
  // With tempo 120, meter 4 and 16 bars, a beat lasts 0.5 seconds and the song has 64 beats, 32
  // seconds in all.
  const double secondsPerBeat = 60.0 / score.tempo;
  const double totalBeats = static_cast<double>(score.bars) * score.meter;
  if (totalBeats * secondsPerBeat > kLongestSong) {
    *error = "a song may last at most " + std::to_string(static_cast<int>(kLongestSong)) + " seconds";
    return {};
  }
  // When chords are given, they must end exactly on the last beat.
  if (!score.chords.empty() && std::fabs(score.chords.back().start + score.chords.back().length - totalBeats) > 1e-6) {
    *error = "the chords do not fill the song";
    return {};
  }
  const size_t total = static_cast<size_t>(std::lround(totalBeats * secondsPerBeat * kSampleRate));
  // The mix holds the song plus kTailSeconds of room for releases and echoes.
  std::vector<float> mix(total + static_cast<size_t>(kTailSeconds * kSampleRate), 0.0f);
  // The seed counts notes across all voices, so each note gets its own oscillator seed.
  uint32_t seed = 1;
  for (const Voice& v : score.voices) {
    const auto part = score.parts.find(v.name);
    if (part == score.parts.end()) {
      *error = "the voice " + v.name + " has no part";
      return {};
    }
    // Defines are expanded before repeats are unrolled, so a definition may contain [ ]n.
    const std::string text = Unroll(Expand(part->second, score.defines));
    const bool arpeggio = text.find("@arp") != std::string::npos;
    // An arpeggio leaves endBeat at the song's length, so the check below tests only melody and
    // drum parts.
    double endBeat = totalBeats;
    const std::vector<Note> notes = arpeggio ? ReadArpeggio(text.substr(text.find("@arp")), score.chords, totalBeats, secondsPerBeat)
                                             : ReadMelody(text, secondsPerBeat, v.drums, &endBeat);
    // A part that does not fill the song exactly would drift against the others at the loop.
    if (std::fabs(endBeat - totalBeats) > 1e-6) {
      *error = "the part " + v.name + " lasts " + std::to_string(endBeat) + " beats, not " + std::to_string(totalBeats);
      return {};
    }
    // Each voice renders to its own track, so its echo touches only its own notes.
    std::vector<float> track(mix.size(), 0.0f);
    for (const Note& n : notes) {
      // Notes come in time order, so the first one at or past the last bar ends the voice.
      if (n.start >= totalBeats * secondsPerBeat - 1e-9) break;  // beyond the last bar
      if (v.drums) PlayDrum(v, n, seed++, track);
      else PlayTone(v, n, seed++, track);
    }
    AddEcho(v, track);
    for (size_t i = 0; i < mix.size(); ++i) mix[i] += track[i];
  }
  if (!score.loop) {
    // A piece played once ends when its last echo has died away.
    size_t end = mix.size();
    while (end > total && std::fabs(mix[end - 1]) < 1e-4f) --end;
    // Trailing samples below 1e-4 are dropped without ever cutting into the song itself, and a
    // twentieth of a second is kept after the last sound.
    mix.resize(std::min(mix.size(), end + kSampleRate / 20));
    return mix;
  }
  // Folds the tail onto the start, so sound ringing past the last bar plays over the first bar.
  for (size_t i = total; i < mix.size(); ++i) mix[i - total] += mix[i];
  mix.resize(total);
  // An upward crossing at i means the sample before it, wrapping round at 0, is negative and the
  // sample at i is not.
  const auto crossesAt = [&](size_t i) { return mix[(i + total - 1) % total] < 0 && mix[i % total] >= 0; };
  size_t turn = 0;
  // Searches outward from the start, trying the forward offset first, up to a hundredth of a
  // second either way. If no crossing is found, the loop is not turned.
  for (size_t d = 0; d < kSampleRate / 100; ++d) {
    if (crossesAt(d)) { turn = d; break; }
    if (crossesAt(total - d)) { turn = total - d; break; }
  }
  // Rotating keeps every sample, so the loop's length does not change.
  std::rotate(mix.begin(), mix.begin() + static_cast<ptrdiff_t>(turn % total), mix.end());
  return mix;
}

// LAME fills shared tables while it starts, so encoders are started one at a time.
std::mutex lameStart;

std::vector<uint8_t> EncodeMp3(const std::vector<int16_t>& pcm, std::string* error) {
  // The lock covers only LAME's start-up and is released once the parameters are set, so encoding
  // itself runs in parallel.
  std::unique_lock<std::mutex> starting(lameStart);
  lame_global_flags* lame = lame_init();
  if (lame == nullptr) {
    *error = "LAME did not start";
    return {};
  }
  lame_set_num_channels(lame, 1);
  lame_set_mode(lame, MONO);
  lame_set_in_samplerate(lame, kSampleRate);
  lame_set_out_samplerate(lame, kSampleRate);
  lame_set_VBR(lame, vbr_off);
  lame_set_brate(lame, kBitRate);
  lame_set_quality(lame, kLameQuality);
  // The Info frame records the encoder's delay and padding, so players can loop without a gap.
  lame_set_bWriteVbrTag(lame, 1);
  std::vector<uint8_t> out;
  const bool started = lame_init_params(lame) >= 0;
  starting.unlock();
  if (!started) {
    *error = "LAME refused the settings";
  } else {
    // Gives 1.25 bytes of output room per sample plus 7200, and the same buffer is reused for the
    // flush.
    std::vector<uint8_t> buffer(pcm.size() * 5 / 4 + 7200);
    // LAME takes short samples, and the same buffer is passed for both channel arguments.
    std::vector<short> samples(pcm.begin(), pcm.end());
    const int size = lame_encode_buffer(lame, samples.data(), samples.data(), static_cast<int>(samples.size()),
                                        buffer.data(), static_cast<int>(buffer.size()));
    if (size < 0) {
      *error = "LAME failed to encode";
    } else {
      out.assign(buffer.begin(), buffer.begin() + size);
      const int flushed = lame_encode_flush(lame, buffer.data(), static_cast<int>(buffer.size()));
      if (flushed > 0) out.insert(out.end(), buffer.begin(), buffer.begin() + flushed);
      std::vector<uint8_t> tag(4096);
      // The tag frame is fetched after the flush, once LAME knows the final counts, and written
      // over the start of the stream where the first frame held its place.
      const size_t tagSize = lame_get_lametag_frame(lame, tag.data(), tag.size());
      if (tagSize > 0 && tagSize <= out.size()) std::copy(tag.begin(), tag.begin() + static_cast<ptrdiff_t>(tagSize), out.begin());
    }
  }
  // lame_close runs on every path after a successful init.
  lame_close(lame);
  return out;
}

void MakeSong(Pack& pack, const std::string& file) {
  Score score;
  std::string error;
  const std::string text = pack.ReadSource("music/" + file);
  std::vector<float> samples;
  // Render runs only if parsing succeeded, and an error from either stops the song.
  if (ParseScore(text, &score, &error)) samples = Render(score, &error);
  if (!error.empty()) {
    pack.Fail("music/" + file + ": " + error);
    return;
  }
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  // Normalises the peak to 0.89 but never boosts by more than 1.6 times. For example, a peak of
  // 0.5 gets 1.6, because 0.89 / 0.5 = 1.78 is capped, and a peak of 1.2 gets about 0.74; silence
  // keeps a gain of 1.
  const double gain = peak > 0 ? std::min(1.6, 0.89 / peak) : 1.0;
  const std::vector<uint8_t> mp3 = EncodeMp3(ToPcm(samples, gain), &error);
  if (!error.empty()) {
    pack.Fail("music/" + file + ": " + error);
    return;
  }
  // Swaps the four-character ".txt" ending for ".mp3".
  pack.SaveSoundBytes(file.substr(0, file.size() - 4) + ".mp3", mp3);
}

}  // namespace

void AddMusicJobs(std::vector<Job>& jobs, Pack& pack) {
  std::vector<std::string> files;
  std::error_code error;
  // Lists content/music with an error code, so a missing or unreadable folder ends the listing
  // instead of throwing.
  for (std::filesystem::directory_iterator it(pack.contentDir() + "/music", error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    // Only names longer than ".txt" itself count.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0) files.push_back(name);
  }
  // An empty folder is reported through the Pack.
  if (files.empty()) pack.Fail("no music scores in " + pack.contentDir() + "/music");
  // Sorting gives the jobs a fixed order, whatever order the folder lists the files in.
  std::sort(files.begin(), files.end());
  for (const std::string& file : files) {
    // Each job captures its file name by value and renders one song.
    jobs.push_back({"music", [file](Pack& p) { MakeSong(p, file); }});
  }
}

}  // namespace content
