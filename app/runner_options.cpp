// Parsing of the game executable's options. Every option that takes a value takes it as the
// next argument; numbers must be whole, non-negative decimals.
#include "app/runner_options.h"

#include <cerrno>
#include <cstdlib>

namespace {

// Upper bound for --scale. The error text on the --scale branch spells the same bound out as 8, so
// both must change together.
constexpr long kMaxWindowScale = 8;

// Accepts only ASCII digits, one to twelve of them, so a sign, a space, a decimal point or a hex
// prefix fails. Leading zeros pass: "007" gives 7.
bool ParseCount(const std::string& text, long* value) {
  if (text.empty() || text.size() > 12) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  *value = std::strtol(text.c_str(), nullptr, 10);
  return true;
}

}  // namespace

#ifndef ENGINE_VERSION
// Used when the build defines no version string, so EngineVersion always has one to return.
#define ENGINE_VERSION "0.0.0"
#endif

const char* EngineVersion() { return ENGINE_VERSION; }

// Returns a string literal, so a caller may keep the pointer for the life of the program.
const char* RunnerUsage() {
  return "usage: engine [OPTION]...\n"
         "\n"
         "Window:\n"
         "  --root DIR               start directory with data/ sound/ map/ text/ (default: .)\n"
         "  --scale N                open the window at N x 640 x 480 (1-8; smaller if the\n"
         "                           desktop has no room)\n"
         "  --integer-scale          scale by whole numbers only, black bars around\n"
         "                           (remembered as IntegerScale=1 in save/config.ini)\n"
         "  --record FILE            write the input of the whole game as a replay\n"
         "  --seed N                 random seed (default: from the clock)\n"
         "  --timer                  show the in-game and real time, write save/splits.csv\n"
         "                           (Timer=1 under [Config] in save/config.ini does too)\n"
         "  --start MAP COL ROW      practice: a new game's records on MAP at that cell\n"
         "  --practice-boss N        practice: at boss N's door (0-13) with its levels\n"
         "  --lang en|ja             the language of the game's texts (wins over\n"
         "                           Language= in save/config.ini; default Japanese)\n"
         "\n"
         "Headless runner:\n"
         "  --headless               no window, no audio device, a virtual clock\n"
         "  --input FILE             input script of `COUNT TOKENS` lines\n"
         "  --frames N               stop after N whole frames\n"
         "  --dump-state FILE        at the stop, write the game state as JSON\n"
         "  --dump-frame FILE        at the stop, write the last frame as PNG\n"
         "  --dump-every K DIR       write every K-th frame as DIR/NNNNNN.png\n"
         "  --dump-state-every K DIR write the state at every K-th input read\n"
         "  --draw-every-frame       draw every frame, also those no dump looks at\n"
         "  --verify FILE            replay FILE headless and check it; prints JSON, exits\n"
         "                           0 when it holds, 1 when it differs, 2 when unusable\n"
         "\n"
         "  --help                   this text\n"
         "  --version                the engine's version\n"
         "\n"
         "Controls (which button does what is set in the game's configuration window):\n"
         "  arrow keys / d-pad, left stick   directions\n"
         "  Z X C A S D Q W Space Enter      buttons 0-9 ([Keyboard] in save/config.ini sets others)\n"
         "  pad: A B X Y LB RB Back Start LT RT   buttons 0-9\n"
         "  Esc                              leave to the title; at the title, quit\n"
         "  Alt+Enter or F11                 full screen on and off\n"
         "  F12                              screenshot into screenshots/\n";
}

// Reads the arguments left to right into *options and leaves fields that no option names as they
// came in. A repeated option overwrites the earlier value. Returns false at the first problem with
// *error set; *error must start empty for the range messages below to appear.
bool ParseRunnerOptions(const std::vector<std::string>& args, RunnerOptions* options,
                        std::string* error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument as this option's value and moves i past it, so the loop does not
    // read it again as an option.
    auto value = [&](std::string* out) {
      if (i + 1 >= args.size()) {
        *error = arg + " needs a value";
        return false;
      }
      *out = args[++i];
      return true;
    };
    // Works like value, then also requires ParseCount to accept the text. Each of the two lambdas
    // writes *error itself when it fails.
    auto count = [&](long* out) {
      std::string text;
      if (!value(&text)) return false;
      if (!ParseCount(text, out)) {
        *error = arg + " needs a whole number, not '" + text + "'";
        return false;
      }
      return true;
    };
    bool ok = true;
    long number = 0;
    if (arg == "--headless") {
      options->headless = true;
    } else if (arg == "--help" || arg == "-h") {
      options->help = true;
    } else if (arg == "--version") {
      options->version = true;
    } else if (arg == "--integer-scale") {
      options->integerScale = true;
    } else if (arg == "--scale") {
      // For "--scale x", count has already written its message, so the range message is used only
      // for a number outside 1 to 8, as in "--scale 9".
      ok = count(&number) && number >= 1 && number <= kMaxWindowScale;
      if (!ok && error->empty()) *error = "--scale needs a whole number from 1 to 8";
      options->windowScale = static_cast<int>(number);
    } else if (arg == "--root") {
      ok = value(&options->root);
    } else if (arg == "--input") {
      ok = value(&options->inputScript);
    } else if (arg == "--seed") {
      // ParseCount already rules out negatives, and the upper check keeps the number within
      // uint32_t before the cast. seedGiven tells the runner to use this seed instead of the clock
      // or the headless zero.
      ok = count(&number) && number <= 0xFFFFFFFFL;
      if (!ok && error->empty()) *error = "--seed must be 0 to 4294967295";
      options->seed = static_cast<uint32_t>(number);
      options->seedGiven = true;
    } else if (arg == "--lang") {
      std::string code;
      ok = value(&code);
      // An unknown code returns at once with its own message. A missing value falls through to the
      // ok check below.
      if (ok && code != "en" && code != "ja") {
        *error = "--lang needs en or ja, not '" + code + "'";
        return false;
      }
      options->language = code == "en" ? 1 : 0;
    } else if (arg == "--frames") {
      ok = count(&options->frames);
    } else if (arg == "--dump-state") {
      ok = value(&options->dumpState);
    } else if (arg == "--dump-frame") {
      ok = value(&options->dumpFrame);
    } else if (arg == "--dump-every") {
      // Two values follow: the interval K first, then the directory.
      ok = count(&options->dumpEvery) && value(&options->dumpEveryDir);
    } else if (arg == "--dump-state-every") {
      ok = count(&options->dumpStateEvery) && value(&options->dumpStateEveryDir);
    } else if (arg == "--draw-every-frame") {
      options->drawEveryFrame = true;
    } else if (arg == "--record") {
      ok = value(&options->record);
    } else if (arg == "--verify") {
      ok = value(&options->verify);
    } else if (arg == "--timer") {
      options->timer = true;
    } else if (arg == "--start") {
      // Three values follow: the map name, then the column and the row as counts.
      ok = value(&options->startMap) && count(&options->startColumn) && count(&options->startRow);
    } else if (arg == "--practice-boss") {
      ok = count(&options->practiceBoss);
    } else {
      *error = "unknown option '" + arg + "'";
      return false;
    }
    if (!ok) return false;
  }
  // Checked after the loop, so the two options clash in whichever order they appear on the line.
  if (!options->startMap.empty() && options->practiceBoss >= 0) {
    *error = "--start and --practice-boss cannot be used together";
    return false;
  }
  // ParseCount accepts "0", and both values are read together, so a directory is set whenever the
  // option appeared. "--dump-every 0 out" is therefore refused here instead of quietly dumping
  // nothing, since the runner dumps only when K is above zero.
  if ((options->dumpEvery == 0 && !options->dumpEveryDir.empty()) ||
      (options->dumpStateEvery == 0 && !options->dumpStateEveryDir.empty())) {
    *error = "the dump interval K must be at least 1";
    return false;
  }
  return true;
}
