#!/usr/bin/env bash
# Serves the browser build on this machine only: http://127.0.0.1:PORT/ (default 8080).
# Usage: scripts/serve_web.sh [BUILD_DIR] [PORT]    (BUILD_DIR default: build-web)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$(realpath -m "${1:-$root/build-web}")"
port="${2:-8080}"
[ -f "$build_dir/index.html" ] || { echo "no browser build in $build_dir: run scripts/build_web.sh first" >&2; exit 1; }
echo "Serving $build_dir on http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 - "$build_dir" "$port" <<'PY'
import functools, http.server, sys
class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream"}
    def log_message(self, *args):
        pass
handler = functools.partial(Handler, directory=sys.argv[1])
http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[2])), handler).serve_forever()
PY
