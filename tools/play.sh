#!/usr/bin/env bash
# Sets up what is missing, builds the game and runs it. Arguments go to riddlet; without any, it
# plays the demo script headless and prints what the script dumped.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DRIDDLET_TESTS=OFF -DRIDDLET_BENCH=OFF >/dev/null
cmake --build build/release --parallel "$(nproc)" --target riddlet
if [ $# -gt 0 ]; then
  exec build/release/app/riddlet "$@"
fi
out=$(mktemp -d)
cp tools/demo.script "$out/"
build/release/app/riddlet --headless --data-dir "$out/data" --script "$out/demo.script"
echo "--- state dumped by the demo script ($out/demo-dump.json):"
cat "$out/demo-dump.json"
