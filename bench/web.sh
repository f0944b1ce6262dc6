#!/usr/bin/env bash
# The browser build's speed and size in headless chromium (tests/web/bench.mjs): builds
# build-web/ first (cached). The game and pack that bench/run passes are not used.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exec "$root/scripts/web_check.sh" --bench "$root/build-web"
