#!/usr/bin/env bash
# Builds the libraries of the browser build (SDL2, SDL2_mixer with mpg123, SDL2_ttf with FreeType,
# libpng, zlib, libjpeg-turbo) with Debian's emscripten from Debian's own source packages
# (`apt-get source`, Debian's patches applied), into BUILD_DIR/web-deps/prefix. Each library is
# rebuilt only when its source version or its recipe below changes, so a second run takes seconds.
# Usage: scripts/build_web_deps.sh [BUILD_DIR]    (default: build-web)
# WEB_DEPS_ONLY=NAME builds that one library alone (say, beside a long build of another), with one job.
set -euo pipefail
# Debian's emscripten runs its JavaScript tools with the node it finds; Debian keeps their modules
# (acorn) in /usr/share/nodejs, where a node from elsewhere does not look by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/packages.sh
source "$root/scripts/packages.sh"
build_dir="$(realpath -m "${1:-$root/build-web}")"
deps="$build_dir/web-deps"
prefix="$deps/prefix"
jobs="$(nproc 2>/dev/null || echo 2)"
[ "$jobs" -gt 2 ] && jobs=2
[ -n "${WEB_DEPS_ONLY:-}" ] && jobs=1

need_packages emscripten dpkg-dev cmake make pkg-config python3 xz-utils bzip2
mkdir -p "$deps/src" "$deps/work" "$deps/stamps" "$prefix"

# The versions to try, best first: the one the native build links (so that both builds draw
# text with the same FreeType), then every version the archives list, newest first (an archive
# may list a version it no longer serves).
source_versions() {
  local package="$1" binary="$2"
  dpkg-query -W -f='${source:Version}\n' "$binary" 2>/dev/null || true
  apt-cache showsrc "$package" | sed -n 's/^Version: //p' | sort -rV
}

# Unpacks one source package into $deps/src/NAME-VERSION and prints that folder. apt-get source
# refuses the whole package when the archive misses the upstream signature file it lists; the
# tarballs are then checked against the .dsc's checksums and unpacked as dpkg-source would.
fetch_source() {
  local name="$1" binary="$2" version tree download dsc
  for version in $(source_versions "$name" "$binary" | awk 'NF && !seen[$0]++'); do
    tree="$deps/src/$name-${version#*:}"
    if [ -f "$tree/.unpacked" ]; then echo "$tree"; return 0; fi
    download="$deps/src/download-$name-${version#*:}"
    rm -rf "$tree" "$download"
    mkdir -p "$download"
    (cd "$download" && apt-get source --download-only "$name=$version" >"$download.log" 2>&1) || true
    dsc="$download/${name}_${version#*:}.dsc"
    [ -f "$dsc" ] || continue
    if ! (cd "$download" && dpkg-source -q -x "$dsc" "$tree" >/dev/null 2>&1); then
      rm -rf "$tree"
      unpack_checked "$dsc" "$tree" || continue
    fi
    touch "$tree/.unpacked"
    echo "$tree"
    return 0
  done
  echo "apt-get source $name: no version of it could be fetched (see $deps/src/download-$name-*.log)" >&2
  return 1
}

unpack_checked() {
  local dsc="$1" tree="$2" dir line sum file
  dir="$(dirname "$dsc")"
  while read -r sum _ file; do
    case "$file" in *.asc) continue ;; esac
    echo "$sum  $dir/$file" | sha256sum -c --quiet - >/dev/null 2>&1 || return 1
  done < <(sed -n '/^Checksums-Sha256:/,/^[^ ]/{/^ /p}' "$dsc")
  mkdir -p "$tree"
  tar -xf "$(ls "$dir"/*.orig.tar.* | grep -v '\.asc$' | head -1)" -C "$tree" --strip-components=1
  tar -xf "$(ls "$dir"/*.debian.tar.* | head -1)" -C "$tree"
  if [ -f "$tree/debian/patches/series" ]; then
    while read -r line; do
      line="${line%%#*}"; [ -n "${line// }" ] || continue
      patch -s -d "$tree" -p1 < "$tree/debian/patches/${line%% *}"
    done < "$tree/debian/patches/series"
  fi
}

# The steps of one library, each of which must succeed (a function called in a condition runs
# without errexit, hence the explicit ||).
build_steps() {
  local tree="$1" work="$2" kind="$3"; shift 3
  export PKG_CONFIG_PATH="$prefix/lib/pkgconfig" PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
  if [ "$kind" = cmake ]; then
    # CMake's checks link test programs without optimising (wasm-opt on each would be slow);
    # the Release build type optimises the libraries themselves.
    nice emcmake cmake -S "$tree" -B "$work" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
      -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" || return 1
    if [ -n "${CMAKE_TARGET:-}" ]; then
      nice cmake --build "$work" -j "$jobs" --target "$CMAKE_TARGET" || return 1
      "$INSTALL_STEP" "$tree" "$work" || return 1
    else
      nice cmake --build "$work" -j "$jobs" || return 1
      cmake --install "$work" || return 1
    fi
  else
    cp -a "$tree/." "$work/" && cd "$work" || return 1
    CFLAGS="-O2" nice emconfigure ./configure --prefix="$prefix" "$@" || return 1
    nice emmake make -j "$jobs" ${MAKE_TARGETS:-} || return 1
    if [ -n "${INSTALL_STEP:-}" ]; then
      "$INSTALL_STEP" "$tree" "$work" || return 1
    else
      emmake make ${INSTALL_TARGETS:-install} || return 1
    fi
  fi
}

# build NAME SOURCE-PACKAGE BINARY-PACKAGE KIND ARGS...: KIND is cmake or configure; ARGS go to
# that step. BINARY-PACKAGE is the library the native build links.
build() {
  local name="$1" package="$2" binary="$3" kind="$4"; shift 4
  local tree stamp want
  if [ -n "${WEB_DEPS_ONLY:-}" ] && [ "$name" != "$WEB_DEPS_ONLY" ]; then return 0; fi
  tree="$(fetch_source "$package" "$binary")"
  want="$(basename "$tree") $kind $* $(emcc --version | sed -n 1p)"
  stamp="$deps/stamps/$name"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then return 0; fi
  echo "web libraries: building $name from $(basename "$tree")"
  local work="$deps/work/$name"
  rm -rf "$work"; mkdir -p "$work"
  local log="$work.log"
  if ! (build_steps "$tree" "$work" "$kind" "$@") >"$log" 2>&1; then
    tail -30 "$log" >&2
    echo "web libraries: $name failed; see $log" >&2
    exit 1
  fi
  echo "$want" >"$stamp"
}

# Debian's zlib source leaves out the Windows files its CMake list names: its own configure then.
MAKE_TARGETS=libz.a INSTALL_TARGETS=install-libs build zlib zlib zlib1g configure --static
build libpng libpng1.6 libpng16-16 cmake -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
# The library alone: its command-line tools would each be linked into a program of their own.
install_libjpeg() {
  cp "$2/libjpeg.a" "$prefix/lib/"
  cp "$1/jpeglib.h" "$1/jerror.h" "$1/jmorecfg.h" "$2/jconfig.h" "$prefix/include/"
}
# CMake's type-size check misreads emscripten's output: wasm32's sizes are given.
CMAKE_TARGET=jpeg-static INSTALL_STEP=install_libjpeg \
  build libjpeg libjpeg-turbo libjpeg62-turbo cmake -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
  -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4
build freetype freetype libfreetype6 cmake -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
# Only the parts the game uses (no rumble, sensors, battery, locale or HID drivers).
build sdl2 libsdl2 libsdl2-2.0-0 cmake -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
  -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF
# The decoding library alone (no player, no audio output), in plain C: its autotools know no
# emscripten, so the host is named as a generic 32-bit system.
install_mpg123() {
  cp "$2/src/libmpg123/.libs/libmpg123.a" "$prefix/lib/" &&
    cp "$2/src/libmpg123/mpg123.h" "$2/src/libmpg123/fmt123.h" "$prefix/include/"
}
MAKE_TARGETS=src/libmpg123/libmpg123.la INSTALL_STEP=install_mpg123 \
  build mpg123 mpg123 libmpg123-0 configure --host=wasm32-unknown-linux --disable-shared \
  --enable-static --with-cpu=generic_fpu --with-default-audio=dummy --disable-modules \
  --enable-network=no
build sdl2-mixer libsdl2-mixer libsdl2-mixer-2.0-0 cmake -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON \
  -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=OFF -DSDL2MIXER_MP3_MPG123=ON \
  -DSDL2MIXER_MP3_MPG123_SHARED=OFF \
  -DMPG123_LIBRARY="$prefix/lib/libmpg123.a" -DMPG123_INCLUDE_PATH="$prefix/include"
build sdl2-ttf libsdl2-ttf libsdl2-ttf-2.0-0 cmake -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2TTF_HARFBUZZ=OFF -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
  -DFREETYPE_INCLUDE_DIR_ft2build="$prefix/include/freetype2" \
  -DFREETYPE_INCLUDE_DIR_freetype2="$prefix/include/freetype2"
# Their CMake lists install no pkg-config file for emscripten; the game's build finds them by one.
for lib in SDL2_mixer SDL2_ttf; do
  [ -f "$prefix/lib/lib$lib.a" ] && [ ! -f "$prefix/lib/pkgconfig/$lib.pc" ] || continue
  printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\n\nName: %s\nDescription: %s for the browser\nVersion: 2\nRequires: sdl2\nLibs: -L${libdir} -l%s\nCflags: -I${includedir}/SDL2\n' \
    "$prefix" "$lib" "$lib" "$lib" >"$prefix/lib/pkgconfig/$lib.pc"
done
[ -n "${WEB_DEPS_ONLY:-}" ] || echo "web libraries: ready in $prefix"
