#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Riddlet need.
# Idempotent: prints nothing and touches nothing when all of them are present.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake ninja-build g++ pkg-config
  libsqlite3-dev libcurl4-openssl-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libtweeny-dev
  libsdl2-dev libsdl2-mixer-dev libstb-dev fonts-dejavu-core librsvg2-bin pngquant
  xvfb xauth
  emscripten node-acorn chromium
)
# The browser test drives Chromium with puppeteer-core from the npm registry (no browser download).
npm_ready() { [ -d tests/web/node_modules/puppeteer-core ]; }

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
# Node comes with emscripten; npm from Debian only where this Node has none of its own.
command -v npm >/dev/null || missing+=(npm)
[ ${#missing[@]} -eq 0 ] && npm_ready && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
if ! npm_ready; then
  echo "setup: installing puppeteer-core for the browser test"
  (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts --loglevel=error >/dev/null)
fi
