#!/usr/bin/env bash
# The browser tests: builds the page (scripts/build_web.sh; cached) and the native game it is
# compared with, installs Debian's chromium and the test driver (playwright-core, pinned by
# tests/web/package-lock.json), and plays the page headless (tests/web/web_test.mjs).
# Usage: scripts/web_check.sh [--bench] [BUILD_DIR]    (default: build-web)
#   --bench runs the benchmark (tests/web/bench.mjs, bench/run web) instead of the tests.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/packages.sh
source "$root/scripts/packages.sh"
bench=0
if [ "${1:-}" = "--bench" ]; then bench=1; shift; fi
build_dir="$(realpath -m "${1:-$root/build-web}")"

need_packages chromium nodejs
command -v npm >/dev/null 2>&1 || need_packages npm
"$root/scripts/build_web.sh" "$build_dir"
web_tests="$root/tests/web"
if ! cmp -s "$web_tests/package-lock.json" "$web_tests/node_modules/.installed-lock" 2>/dev/null; then
  (cd "$web_tests" && npm ci --no-audit --no-fund --silent)
  cp "$web_tests/package-lock.json" "$web_tests/node_modules/.installed-lock"
fi
if [ "$bench" = 1 ]; then
  WEB_BUILD_DIR="$build_dir" exec node "$web_tests/bench.mjs"
fi
WEB_BUILD_DIR="$build_dir" NATIVE_ENGINE="$root/build/engine" PACK_DIR="$build_dir/pack" \
  node --test "$root/tests/web/web_test.mjs"
