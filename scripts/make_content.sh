#!/usr/bin/env bash
# Generates the free content pack into a run folder (data, sound, map, text, save).
# Usage: scripts/make_content.sh BUILD_DIR RUN_DIR
set -euo pipefail
build_dir="$1"; run_dir="$2"
mkdir -p "$run_dir"/{data,sound,map,text,save}
if [ -x "$build_dir/make_content" ]; then
  "$build_dir/make_content" "$run_dir"
fi
