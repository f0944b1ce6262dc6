#!/usr/bin/env bash
# Shared set-up of ./play and ./test: installs the missing system packages, then
# configures and builds one build folder. Usage: scripts/setup.sh BUILD_DIR BUILD_TYPE [cmake args]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
packages=(build-essential cmake pkg-config libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev
          libpng-dev libjpeg-dev libfontconfig-dev fonts-ipafont-gothic googletest
          libgtest-dev libbenchmark-dev libmp3lame-dev clang-14 libclang-rt-14-dev
          libx11-dev libxtst6)
packages+=(xvfb xdotool openbox)  # the real-window tests play the game on a virtual X server (openbox carries full screen out)

missing_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  echo "${missing[@]:-}"
}

install_packages() {
  if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
    echo "This is not a Debian-like system. Install these packages (or their equivalents):" >&2
    echo "  ${packages[*]}" >&2
    return 0
  fi
  local missing
  missing="$(missing_packages)"
  [ -z "$missing" ] && return 0
  echo "Installing system packages: $missing"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
      echo "Please install as root: apt-get install $missing" >&2; exit 1
    fi
  fi
  $sudo apt-get update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
}

build_dir="$1"; build_type="$2"; shift 2
install_packages
jobs="$(nproc 2>/dev/null || echo 2)"
# Configured every time (a second when nothing changed): a test folder, tool or benchmark added
# since the last run is only found by configuring.
cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE="$build_type" "$@" >/dev/null
echo "Building in $build_dir (log: $build_dir/build.log)"
if ! cmake --build "$build_dir" -j "$jobs" >"$build_dir/build.log" 2>&1; then
  grep -E 'error|Error' -A3 "$build_dir/build.log" | head -60 >&2
  echo "The build failed; see $build_dir/build.log" >&2
  exit 1
fi
