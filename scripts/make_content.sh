#!/usr/bin/env bash
# Generates the free content pack into a run folder (data, sound, map, text, save).
# Usage: scripts/make_content.sh BUILD_DIR RUN_DIR
set -euo pipefail
build_dir="$1"; run_dir="$2"
mkdir -p "$run_dir"/{data,sound,map,text,save}
if [ -x "$build_dir/make_content" ]; then
  "$build_dir/make_content" "$run_dir"
fi

# Maps and text scripts, compiled by mapc from content/maps and content/text, and the maps the
# world generator lays out from the plans in content/world. Skipped while the outputs are newer
# than every source, the tile layout and mapc itself.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The window caption names the game this pack presents (Shift-JIS, like every text of the pack).
iconv -f UTF-8 -t CP932 "$root/content/caption.txt" >"$run_dir/data/caption.txt"
mkdir -p "$run_dir/data/en"
iconv -f UTF-8 -t CP932 "$root/content/en/caption.txt" >"$run_dir/data/en/caption.txt"
mapc="$build_dir/mapc"
stamp="$run_dir/map/.mapc-stamp"
if [ ! -x "$mapc" ]; then
  echo "make_content.sh: $mapc is not built; the run folder gets no maps" >&2
elif [ ! -f "$stamp" ] || [ -n "$(find "$root/content/maps" "$root/content/text" \
    "$root/content/world" "$root/content/en/signs.txt" "$root/content/tiles.txt" "$mapc" -newer "$stamp" \
    -print -quit)" ]; then
  # Start from empty folders so that a removed source leaves no file behind.
  find "$run_dir/map" -maxdepth 1 -name '*.map' -delete
  mkdir -p "$run_dir/text/en"
  find "$run_dir/text" "$run_dir/text/en" -maxdepth 1 \( -name '\[MSG\] *' -o -name '\[MOVE\] *' \
    -o -name '\[BOSS\] *' -o -name '\[SHOP\] *' \) -delete
  "$mapc" --tiles "$root/content/tiles.txt" build "$root/content/maps" "$run_dir/map"
  "$mapc" texts "$root/content/text" "$run_dir/text"
  "$mapc" texts "$root/content/text/en" "$run_dir/text/en"  # English beside the Japanese
  "$mapc" --tiles "$root/content/tiles.txt" world "$root/content/world" "$run_dir"
  "$mapc" --tiles "$root/content/tiles.txt" alt "$root/content" "$run_dir"
  touch "$stamp"
fi
