#!/usr/bin/env bash
# The web build played in Debian's headless chromium (web_test.mjs). Skipped, with a line that
# says why (exit status 77), where chromium or emscripten is missing or the web build is not
# there: scripts/web builds it.
#   tests/web/run.sh [WEB_BUILD]   (default: build/web)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
web="${1:-$here/../../build/web}"
skip() {
  echo "web page tests skipped: $*"
  exit 77
}
chromium="$(command -v chromium || true)"
[ -n "$chromium" ] || skip "no chromium (apt-get install chromium)"
command -v emcc >/dev/null || skip "no emscripten (scripts/web installs it)"
command -v node >/dev/null || skip "no node"
[ -f "$web/index.html" ] && [ -f "$web/drive.wasm" ] || skip "no web build in $web (scripts/web builds it)"
if [ ! -f "$here/node_modules/puppeteer-core/package.json" ]; then
  (cd "$here" && npm ci --no-audit --no-fund --ignore-scripts --silent)
fi
DRIVE_WEB="$web" CHROMIUM="$chromium" exec node --test "$here/web_test.mjs"
