#!/usr/bin/env bash
# For level authors: loads every level of the catalogue (content/LevelTable.json), reports
# authoring errors and missing texts, and plays each level's solution and wrong attempt
# (tests/solutions/) in a headless world, then through the real program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/test --parallel "$(nproc)" --target levels_tests app_tests riddlet
build/test/tests/levels_tests --gtest_filter='ShippedLevelsTest.*'
build/test/tests/app_tests --gtest_filter='Catalogue/ShippedLevel.*'
