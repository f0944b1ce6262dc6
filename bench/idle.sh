#!/usr/bin/env bash
# What the game costs when nobody plays: the real program in a window on a virtual X server
# (Xvfb, with openbox as the desktop's window manager), left alone for a while at the title and
# then standing still in play, started there by a debug.ini. It prints
#   idle_title_cpu_pct N   the program's processor time (user + system, every thread) over the
#                          wall time, in percent of one core, while the title waits
#   idle_play_cpu_pct N    the same standing still on a map
#   idle_load_avg N        the machine's 1-minute load when the measurement ended
# The X server's own time is not counted: it is what a desktop spends on any window.
# Usage: bench/idle.sh ENGINE PACK [SECONDS]   (bench/run idle builds both first)
# Exit status 77: skipped (no Xvfb here).
set -u
engine="$1"; pack="$2"; seconds="${3:-${IDLE_SECONDS:-20}}"
settle=4  # past the logo and the first fade, and the window mapped
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "skipped: Xvfb is not installed (scripts/setup.sh installs it on Debian)"
  exit 77
fi

work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "idle: $*" >&2; exit 1; }

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$work/display")"
if command -v openbox >/dev/null 2>&1; then openbox >/dev/null 2>&1 & pids+=($!); sleep 1; fi

# A start folder of its own per run, so that nothing the game writes lands in the pack.
make_root() {
  local root="$work/$1"
  mkdir -p "$root/save"
  for entry in "$pack"/*; do
    [ "$(basename "$entry")" = save ] || ln -s "$entry" "$root/"
  done
  echo "$root"
}

# Processor ticks (user + system) of a live process, from /proc/PID/stat after its name.
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }

# Runs the game in ROOT, waits for it to settle, and prints its share of one core.
measure() {
  local root="$1"
  SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$engine" --root "$root" 2>"$root/stderr" &
  local game=$!
  pids+=("$game")
  sleep "$settle"
  kill -0 "$game" 2>/dev/null || fail "the game ended early: $(cat "$root/stderr")"
  local t0 c0 t1 c1
  t0="$(date +%s%N)"; c0="$(cpu_ticks "$game")"
  sleep "$seconds"
  t1="$(date +%s%N)"; c1="$(cpu_ticks "$game")"
  kill -0 "$game" 2>/dev/null || fail "the game ended while measured: $(cat "$root/stderr")"
  kill "$game"; wait "$game" 2>/dev/null
  awk -v c="$((c1 - c0))" -v hz="$(getconf CLK_TCK)" -v ns="$((t1 - t0))" \
    'BEGIN { printf "%.2f\n", 100 * c / hz / (ns / 1e9) }'
}

title_root="$(make_root title)"
echo "idle_title_cpu_pct $(measure "$title_root")"

# The tutorial's first room, where nothing walks into a player who stands still.
play_root="$(make_root play)"
printf '[DebugUse]\ndebug.iniを使用するか=1\n[MapData]\nマップファイル=Practice_1-1\nX座標=3\nY座標=43\n[PlayerData]\nライフポイント=128\nマジックポイント=128\n' |
  iconv -t CP932 >"$play_root/debug.ini"
echo "idle_play_cpu_pct $(measure "$play_root")"
echo "idle_load_avg $(cut -d' ' -f1 /proc/loadavg)"
