#!/usr/bin/env bash
# The browser test (browser-test.mjs), skipped with one line when Chromium or Node is missing.
#   tests/web/run.sh WEB_BUILD NATIVE_RIDDLET
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
chromium=${RIDDLET_CHROMIUM:-/usr/bin/chromium}
command -v node >/dev/null || { echo "browser test skipped: no Node (bash tools/setup.sh installs it)"; exit 77; }
[ -x "$chromium" ] || { echo "browser test skipped: no Chromium at $chromium (bash tools/setup.sh installs it)"; exit 77; }
[ -f "$1/index.html" ] || { echo "no web build in $1: run tools/web.sh first" >&2; exit 1; }
[ -d "$here/node_modules/puppeteer-core" ] || { echo "no puppeteer-core in $here: run tools/setup.sh" >&2; exit 1; }
exec node "$here/browser-test.mjs" "$@"
