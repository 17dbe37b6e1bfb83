#!/usr/bin/env bash
# Sets up what is missing, builds everything (the web build too) and runs the whole test suite,
# built with AddressSanitizer (leaks included) and UBSan: every test runs under the sanitisers.
# (One sanitised pass finds all that a plain pass would and more; running both would double the
# time CI takes on two cores.)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs=$(nproc)
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# Line tables are all the sanitisers' reports need (file and line of every frame), and they build
# faster than full debug information.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="$sanitizers" \
  -DCMAKE_CXX_FLAGS_DEBUG="-g1" >/dev/null
cmake --build build/test --parallel "$jobs"
# The web build for the browser test; an unchanged one takes a second.
bash tools/web.sh
# One test more than cores: the window and browser tests spend much of their time waiting on the
# real clock, and the others fill that time.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/test --output-on-failure --parallel "$((jobs + 1))" --timeout 300
