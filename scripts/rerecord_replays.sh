#!/usr/bin/env bash
# Records the golden runs of tests/replays/ again, after a change of the game's behaviour that is
# meant: the story's bots play each run again and the game executable records what they pressed.
# Say in the commit why the runs changed. Usage: scripts/rerecord_replays.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-test}"
cmake --build "$build" --target test_story engine -j 2
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
REPLAY_RERECORD=1 "$build/test_story" --gtest_filter='GoldenRuns.*'
git -C "$root" status --short tests/replays
