// The command line of the game executable: the backend, the start directory, the window's
// size and scaling, and the headless runner's input, stop and dumps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RunnerOptions {
  bool headless = false;
  bool help = false;
  bool version = false;
  int windowScale = 1;        // the window opens at windowScale x 640 x 480
  bool integerScale = false;  // whole-number scales only (config.ini can ask for it too)
  std::string root;           // start directory; empty = the current directory
  std::string inputScript;    // file of `COUNT TOKENS` lines
  bool seedGiven = false;
  uint32_t seed = 0;
  long frames = -1;           // stop at the (frames + 1)-th read of the input; -1 = never
  std::string dumpState;
  std::string dumpFrame;
  long dumpEvery = 0;
  std::string dumpEveryDir;
  long dumpStateEvery = 0;
  std::string dumpStateEveryDir;
  std::string record;
  int language = -1;          // --lang: 0 Japanese, 1 English, -1 as config.ini says
  bool drawEveryFrame = false;  // headless: draw frames nobody looks at too (sanitized soaks)
  std::string verify;           // a replay to play headless and check
  bool timer = false;           // show the in-game and real time, write save/splits.csv
  // Practice starts: a map (UTF-8 name) at a cell, or a boss's door (-1: none).
  std::string startMap;
  long startColumn = 0;
  long startRow = 0;
  long practiceBoss = -1;
};

// False with a one-line message for a bad command line.
bool ParseRunnerOptions(const std::vector<std::string>& args, RunnerOptions* options,
                        std::string* error);
const char* RunnerUsage();  // the options and the controls, for --help
const char* EngineVersion();
