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
    std::fprintf(stderr, "%s\n%s", error.c_str(), RunnerUsage());
    return 2;
  }
  if (options.help) {
    std::printf("%s", RunnerUsage());
    return 0;
  }
  return RunWithOptions(options);
}
