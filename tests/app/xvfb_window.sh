#!/usr/bin/env bash
# Plays the real window on a virtual X server the way a player would: quick key taps, Alt+Enter
# and F12 sent with xdotool, then reads the results back from the recorded input, the window
# and the screenshots folder. Usage: xvfb_window.sh ENGINE WORK_DIR
# Exit status 77: skipped (no Xvfb or xdotool here).
set -u
engine="$1"; work="$2"
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (scripts/setup.sh installs it on Debian)"
    exit 77
  fi
done

rm -rf "$work"; mkdir -p "$work/root/data" "$work/root/save"
printf 'Window test caption\n' >"$work/root/data/caption.txt"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- engine stderr:"; cat "$work/stderr" 2>/dev/null; exit 1; }

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$work/display")"

# Full screen needs a window manager to carry it out; without one that check is skipped.
wm=""
for candidate in openbox metacity; do
  if command -v "$candidate" >/dev/null 2>&1; then wm="$candidate"; break; fi
done
if [ -n "$wm" ]; then "$wm" >/dev/null 2>&1 & pids+=($!); sleep 1; fi

# The desktop libraries under SDL (D-Bus, X11) keep memory to the end on purpose; the kit's own
# leaks are caught by the tests on SDL's dummy driver.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$engine" --root "$work/root" \
  --record "$work/record.txt" 2>"$work/stderr" &
engine_pid=$!
pids+=("$engine_pid")
window=""
for _ in $(seq 100); do
  window="$(xdotool search --pid "$engine_pid" 2>/dev/null | tail -1)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no window appeared"
sleep 3  # past the logo, into the title's scene loop
# Keys go to the focused window: a tap sent before the focus arrives reaches nobody.
for _ in $(seq 50); do
  xdotool windowfocus "$window" 2>/dev/null
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] && break
  sleep 0.1
done
[ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] || fail "the window never got the focus"
sleep 0.5

name="$(xdotool getwindowname "$window")"
[ "$name" = "Window test caption" ] || fail "the caption is '$name', not the pack's"

geometry() { xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'; }
before="$(geometry)"

# Five quick taps of Down (harmless on the title): each press and release reaches the game
# within one frame.
for _ in 1 2 3 4 5; do xdotool key --delay 0 Down; sleep 0.25; done

xdotool key alt+Return; sleep 1
full="$(geometry)"
xdotool key F12; sleep 0.5
xdotool key alt+Return; sleep 1
after="$(geometry)"
if [ -n "$wm" ]; then
  [ "$full" = "1600x1200" ] || fail "Alt+Enter did not fill the screen: $before -> $full"
  [ "$after" = "$before" ] || fail "leaving full screen gave $after, not $before"
else
  echo "note: no window manager, the full-screen geometry was not checked"
fi

# Esc quits at the title (a second one in case a tap left the title).
for _ in 1 2; do
  xdotool key Escape
  for _ in $(seq 50); do kill -0 "$engine_pid" 2>/dev/null || break; sleep 0.1; done
done
kill -0 "$engine_pid" 2>/dev/null && fail "Esc at the title did not end the game"
wait "$engine_pid"; status=$?
[ "$status" = 0 ] || fail "the game ended with status $status"

taps="$(grep -cE '(^[0-9]+ |\+)D(\+|$)' "$work/record.txt")"
[ "$taps" = 5 ] || fail "$taps of 5 quick taps reached the game: $(tr '\n' ' ' <"$work/record.txt")"
grep -q 'B9' "$work/record.txt" && fail "Alt+Enter reached the game as button 9"
shots=("$work/root/screenshots/"*.png)
[ -f "${shots[0]}" ] || fail "F12 wrote no screenshot"
[ "${#shots[@]}" = 1 ] || fail "one F12 wrote ${#shots[@]} screenshots"
# A 640 x 480 PNG: the presented frame, not the window.
size="$(od -An -tx1 -j16 -N8 "${shots[0]}" | tr -d ' \n')"
[ "$size" = "00000280000001e0" ] || fail "the screenshot is not 640 x 480 ($size)"
grep -q "screenshot saved: ${shots[0]}" "$work/stderr" || fail "F12 did not say where it saved"
echo "ok: caption, 5 of 5 taps, Alt+Enter not button 9, full screen ($full), screenshot ${shots[0]##*/}"
