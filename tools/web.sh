#!/usr/bin/env bash
# The game in a web page.
#   tools/web.sh               builds build/web/ (page, script, wasm, content) with Debian's emscripten
#   tools/web.sh serve [PORT]  serves build/web/ on 127.0.0.1 (default 8080)
#   tools/web.sh audit [PATH]  Lighthouse (mobile defaults) on build/web/ served on 127.0.0.1: the four
#                              scores and the load's metrics (takes a minute; not part of CI)
# RIDDLET_WEB_JOBS sets the build's parallel jobs (default 2: the wasm build is light on memory but
# the machine is shared).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "serve" ]; then
  [ -f build/web/index.html ] || { echo "web: no build in build/web; run tools/web.sh first" >&2; exit 1; }
  exec node tools/web/serve.mjs build/web "${2:-8080}"
fi
if [ "${1:-}" = "audit" ]; then
  [ -f build/web/index.html ] || { echo "web: no build in build/web; run tools/web.sh first" >&2; exit 1; }
  [ -x tools/web/audit/node_modules/.bin/lighthouse ] ||
    (cd tools/web/audit && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error >/dev/null)
  exec node tools/web/audit.mjs build/web "${2:-/}"
fi
[ $# -eq 0 ] || { echo "usage: tools/web.sh [serve [PORT] | audit [PATH]]" >&2; exit 2; }

bash tools/setup.sh
# emcc's JavaScript optimiser needs acorn, which Debian keeps in its own module folder.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Debian's emscripten keeps a prebuilt, frozen cache; emcc writes nothing else under HOME.
export EM_CACHE=/usr/share/emscripten/cache
emcmake cmake -S . -B build/wasm -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/wasm --parallel "${RIDDLET_WEB_JOBS:-2}" --target riddlet riddlet-pack riddlet-icons

out=build/web
mkdir -p "$out"
cp build/wasm/app/riddlet.js build/wasm/app/riddlet.wasm build/wasm/app/riddlet.data build/wasm/app/riddlet.data.json "$out/"
cp app/web/index.html app/web/page.js app/web/sw.js app/web/manifest.webmanifest build/wasm/app/icon-*.png "$out/"
# The service worker's cache is named after what it holds, so a new build replaces the old one.
version=$(cat "$out"/riddlet.js "$out"/riddlet.wasm "$out"/riddlet.data "$out"/riddlet.data.json "$out"/index.html "$out"/page.js \
          "$out"/manifest.webmanifest "$out"/icon-*.png | sha256sum | cut -c1-16)
sed -i "s/@BUILD@/$version/" "$out/sw.js"
echo "web: built $out ($(du -sh "$out" | cut -f1), build $version)"
