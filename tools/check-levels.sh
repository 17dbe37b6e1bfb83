#!/usr/bin/env bash
# For level authors: loads every level of the catalogue (content/LevelTable.json) of every kind,
# begins it and runs it for a second, reports authoring errors (the loader's and those a level
# finds when it begins) and missing texts, and plays each level's solution and wrong attempt
# (tests/solutions/) in a headless world, with 50 attempts a player would make at each solution,
# then through the real program. docs/levels.md tells how levels are authored.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/test --parallel "$(nproc)" --target levels_tests app_tests riddlet
# ShippedLevelsTest.* and the players' attempts (Shipped/LevelVariants.*) in a headless world, then
# EveryCatalogued/ShippedLevel.* (one test a level) through the program.
ctest --test-dir build/test -R 'ShippedLevel|LevelVariants' --output-on-failure --parallel "$(nproc)" --timeout 300
