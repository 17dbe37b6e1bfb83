#!/usr/bin/env bash
# Sets up what is missing, builds everything (the web build too) and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs=$(nproc)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/test --parallel "$jobs"
# The web build for the browser test; an unchanged one takes a second.
bash tools/web.sh
ctest --test-dir build/test --output-on-failure --parallel "$jobs" --timeout 300
