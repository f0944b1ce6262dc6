// The game executable: the command line picks the window or the headless runner.
#include <cstdio>
#include <string>
#include <vector>

#include "app/runner.h"
#include "app/runner_options.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  RunnerOptions options;
  std::string error;
  if (!ParseRunnerOptions(args, &options, &error)) {
    std::fprintf(stderr, "engine: %s (see engine --help)\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::printf("%s", RunnerUsage());
    return 0;
  }
  if (options.version) {
    std::printf("engine %s\n", EngineVersion());
    return 0;
  }
  return RunWithOptions(options);
}
