#!/usr/bin/env bash
# Makes the Debian package NAME_VERSION_ARCH.deb from a Release build: what `cmake --install`
# puts under /usr (the program, the content pack, the desktop entry and the icon), a manual page,
# the copyright and changelog, and the dependencies that dpkg-shlibdeps reads from the shared
# libraries the program links. lintian checks the package; any error fails the script.
# Usage: scripts/package_deb.sh [BUILD_DIR] [OUT_DIR]    (defaults: build, BUILD_DIR)
# Prints the path of the package on its last line.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/packages.sh
source "$root/scripts/packages.sh"
build="$(realpath -m "${1:-$root/build}")"
out="$(realpath -m "${2:-$build}")"
maintainer="${DEB_MAINTAINER:-Four Treasures developers <four-treasures@users.noreply.github.com>}"

need_packages dpkg-dev binutils lintian
"$root/scripts/setup.sh" "$build" Release -DENGINE_TESTS=OFF >&2

stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
tree="$stage/tree"
cmake --install "$build" --prefix "$tree/usr" >/dev/null
name="$(sed -n 's/^Exec=//p' "$tree"/usr/share/applications/*.desktop)"
version="$("$build/engine" --version | awk '{print $2}')"
arch="$(dpkg --print-architecture)"
# Debian keeps games in /usr/games; the pack is found from there by the same relative path.
mv "$tree/usr/bin" "$tree/usr/games"
program="$tree/usr/games/$name"
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$program"

doc="$tree/usr/share/doc/$name"
mkdir -p "$doc" "$tree/usr/share/man/man6" "$tree/usr/share/lintian/overrides"
# The game's texts are Shift-JIS by design: the game reads, measures and compares those bytes.
echo "$name: national-encoding [usr/share/$name/text/*]" >"$tree/usr/share/lintian/overrides/$name"
cat >"$doc/copyright" <<COPYRIGHT
$name: a side-scrolling action and exploration game and its content pack.

Copyright: $(date -u +%Y -d "@${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)}") the Four Treasures developers

The program and its content pack, generated at build time from the project's content/ sources,
are the work of the Four Treasures developers. No other software is bundled.
COPYRIGHT
{
  echo "$name ($version) unstable; urgency=medium"
  echo
  echo "  * Packaged from the project's sources."
  echo
  echo " -- $maintainer  $(date -R -d "@${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)}")"
} | gzip -9n >"$doc/changelog.gz"
{
  echo ".TH ${name^^} 6 \"\" \"$name $version\" \"Games\""
  echo ".SH NAME"
  echo "$name \\- a side-scrolling action and exploration game"
  echo ".SH SYNOPSIS"
  echo ".B $name"
  echo "[\\fIOPTION\\fR]..."
  echo ".SH DESCRIPTION"
  echo "Started without \\fB\\-\\-root\\fR, the game plays the content pack installed in"
  echo "/usr/share/$name and keeps the player's saves, configuration and screenshots in"
  echo "\\fI\$XDG_DATA_HOME/$name\\fR (by default \\fI~/.local/share/$name\\fR)."
  echo ".SH OPTIONS"
  echo ".nf"
  "$build/engine" --help | sed -e 's/\\/\\\\/g' -e 's/^\([.'"'"']\)/\\\&\1/' -e 's/-/\\-/g'
  echo ".fi"
} | gzip -9n >"$tree/usr/share/man/man6/$name.6.gz"

find "$tree" -type d -exec chmod 0755 {} +
find "$tree" -type f -exec chmod 0644 {} +
chmod 0755 "$program"

# dpkg-shlibdeps reads the package's name from a control file in ./debian.
mkdir -p "$stage/debian" "$tree/DEBIAN"
printf 'Source: %s\n\nPackage: %s\nArchitecture: any\n' "$name" "$name" >"$stage/debian/control"
depends="$(cd "$stage" && dpkg-shlibdeps -O "tree/usr/games/$name" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')"
[ -n "$depends" ] || { echo "dpkg-shlibdeps found no dependencies" >&2; exit 1; }
(cd "$tree" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$tree/DEBIAN/md5sums"
chmod 0644 "$tree/DEBIAN/md5sums"
cat >"$tree/DEBIAN/control" <<CONTROL
Package: $name
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $(du -sk --exclude=DEBIAN "$tree" | cut -f1)
Depends: $depends
Section: games
Priority: optional
Description: side-scrolling action and exploration game
 Explore a labyrinth of dungeons, fight its guardians and collect the four
 treasures. The game draws its frames in software at 640x480 and scales them
 to the window; it plays with the keyboard or a game controller.
 .
 This package holds the program and its content pack.
CONTROL

mkdir -p "$out"
deb="$out/${name}_${version}_${arch}.deb"
dpkg-deb --root-owner-group -Zxz --build "$tree" "$deb" >/dev/null
if ! lintian --fail-on error --tag-display-limit 0 "$deb" >"$stage/lintian.txt" 2>&1; then
  cat "$stage/lintian.txt" >&2
  echo "lintian reports errors on $deb" >&2
  exit 1
fi
sed 's/^/lintian: /' "$stage/lintian.txt" >&2
echo "$deb"
