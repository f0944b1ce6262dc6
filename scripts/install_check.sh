#!/usr/bin/env bash
# Installs a build into a scratch prefix and plays the installed game as a player would: from a
# folder without a pack, through the tutorial to the home's save. The installed program must find
# its pack beside itself and keep the save in the user's data folder, never in the pack.
# The Debian package gets the same check from the tree that `dpkg -x` unpacks.
# Usage: scripts/install_check.sh BUILD_DIR           (cmake --install into a scratch prefix)
#        scripts/install_check.sh --deb PACKAGE.deb   (the package's /usr; the game in /usr/games)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "install check: $*" >&2; exit 1; }

if [ "$1" = "--deb" ]; then
  what="packaged"
  dpkg -x "$2" "$scratch/root" || fail "dpkg -x cannot unpack $2"
  mv "$scratch/root/usr" "$scratch/prefix"
  bindir=games
else
  what="installed"
  cmake --install "$1" --prefix "$scratch/prefix" >/dev/null
  bindir=bin
fi
name="$(sed -n 's/^Exec=//p' "$scratch"/prefix/share/applications/*.desktop)"
[ -n "$name" ] || fail "no desktop entry"
program="$scratch/prefix/$bindir/$name"
[ -x "$program" ] || fail "the desktop entry runs $name, which is not installed"
"$program" --version | grep -qE '^engine [0-9]+\.[0-9]+\.[0-9]+$' || fail "$name --version says no version"
[ -f "$scratch/prefix/share/icons/hicolor/128x128/apps/$name.png" ] || fail "no icon"
[ -d "$scratch/prefix/share/$name/map" ] || fail "no content pack"
[ ! -e "$scratch/prefix/share/$name/save" ] || fail "the pack ships a save folder"

mkdir "$scratch/elsewhere"
(cd "$scratch/elsewhere" && XDG_DATA_HOME="$scratch/data" SDL_AUDIODRIVER=dummy \
  "$program" --headless --input "$root/tests/content_maps/tutorial_run.txt" \
  --dump-state "$scratch/state.json" 2>"$scratch/stderr") || fail "the game failed: $(cat "$scratch/stderr")"
grep -q "saves and screenshots go to $scratch/data/$name" "$scratch/stderr" || fail "the data folder was not announced"
[ -f "$scratch/data/$name/save/SaveData01.sav" ] || fail "the home's save is not in the user's data folder"
[ ! -e "$scratch/prefix/share/$name/save" ] || fail "the game wrote into its pack"
[ -z "$(ls -A "$scratch/elsewhere")" ] || fail "the game wrote into the folder it was started from"
grep -q '"name": "Home_1-1"' "$scratch/state.json" || fail "the continue did not reach the surface"
echo "install check: $what as $name, pack found, save kept in the user's data folder"
