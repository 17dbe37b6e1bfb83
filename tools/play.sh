#!/usr/bin/env bash
# Sets up what is missing, builds the game and runs it: in a window, or with the arguments given
# (tools/play.sh --headless --data-dir /tmp/riddlet --script tools/first-level.script plays the first
# level without a display).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DRIDDLET_TESTS=OFF -DRIDDLET_BENCH=OFF >/dev/null
cmake --build build/release --parallel "$(nproc)" --target riddlet
exec build/release/app/riddlet "$@"
