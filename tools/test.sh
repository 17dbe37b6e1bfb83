#!/usr/bin/env bash
# Sets up what is missing, builds everything (the web build too) and runs the whole test suite:
# once as built for play, once more under AddressSanitizer (leaks included) and UBSan, without the
# benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs=$(nproc)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/test --parallel "$jobs"
# The web build for the browser test; an unchanged one takes a second.
bash tools/web.sh
ctest --test-dir build/test --output-on-failure --parallel "$jobs" --timeout 300

sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRIDDLET_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$sanitizers" >/dev/null
cmake --build build/asan --parallel "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --output-on-failure --parallel "$jobs" --timeout 300
