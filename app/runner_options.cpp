// Parsing of the game executable's options. Every option that takes a value takes it as the
// next argument; numbers must be whole, non-negative decimals.
#include "app/runner_options.h"

#include <cerrno>
#include <cstdlib>

namespace {

bool ParseCount(const std::string& text, long* value) {
  if (text.empty() || text.size() > 12) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  *value = std::strtol(text.c_str(), nullptr, 10);
  return true;
}

}  // namespace

const char* RunnerUsage() {
  return "usage: engine [--headless] [--root DIR] [--input FILE] [--seed N] [--frames N]\n"
         "              [--dump-state FILE] [--dump-frame FILE] [--dump-every K DIR]\n"
         "              [--dump-state-every K DIR] [--record FILE]\n";
}

bool ParseRunnerOptions(const std::vector<std::string>& args, RunnerOptions* options,
                        std::string* error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= args.size()) {
        *error = arg + " needs a value";
        return false;
      }
      *out = args[++i];
      return true;
    };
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
    } else if (arg == "--root") {
      ok = value(&options->root);
    } else if (arg == "--input") {
      ok = value(&options->inputScript);
    } else if (arg == "--seed") {
      ok = count(&number) && number <= 0xFFFFFFFFL;
      if (!ok && error->empty()) *error = "--seed must be 0 to 4294967295";
      options->seed = static_cast<uint32_t>(number);
      options->seedGiven = true;
    } else if (arg == "--frames") {
      ok = count(&options->frames);
    } else if (arg == "--dump-state") {
      ok = value(&options->dumpState);
    } else if (arg == "--dump-frame") {
      ok = value(&options->dumpFrame);
    } else if (arg == "--dump-every") {
      ok = count(&options->dumpEvery) && value(&options->dumpEveryDir);
    } else if (arg == "--dump-state-every") {
      ok = count(&options->dumpStateEvery) && value(&options->dumpStateEveryDir);
    } else if (arg == "--record") {
      ok = value(&options->record);
    } else {
      *error = "unknown option " + arg;
      return false;
    }
    if (!ok) return false;
  }
  if ((options->dumpEvery == 0 && !options->dumpEveryDir.empty()) ||
      (options->dumpStateEvery == 0 && !options->dumpStateEveryDir.empty())) {
    *error = "the dump interval K must be at least 1";
    return false;
  }
  return true;
}
