#!/usr/bin/env bash
# For level authors: loads every level of the catalogue (content/LevelTable.json) of every kind,
# begins it and runs it for a second, reports authoring errors (the loader's and those a level
# finds when it begins) and missing texts, and plays each level's solution and wrong attempt
# (tests/solutions/) in a headless world, with 50 attempts a player would make at each solution,
# then through the real program. docs/levels.md tells how levels are authored.
#
#   tools/check-levels.sh                  every catalogued level
#   tools/check-levels.sh "Level 7" 31     only these (a catalogue name, or its number)
set -euo pipefail
cd "$(dirname "$0")/.."

# The catalogue's names, one a line.
catalogue() { sed -n '/"levelPrefabs"/,/\]/p' content/LevelTable.json | grep -o '"[^"]*"' | tail -n +2 | tr -d '"'; }

levels=()
for wanted in "$@"; do
  [[ "$wanted" =~ ^[0-9]+$ ]] && wanted="Level $wanted"
  if ! catalogue | grep -qxF -- "$wanted"; then
    echo "check-levels: no level '$wanted' in the catalogue (content/LevelTable.json)" >&2
    exit 2
  fi
  levels+=("$wanted")
done

bash tools/setup.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/test --parallel "$(nproc)" --target levels_tests app_tests riddlet
if ((${#levels[@]} == 0)); then
  # ShippedLevelsTest.* and the players' attempts (Shipped/LevelVariants.*) in a headless world, then
  # EveryCatalogued/ShippedLevel.* (one test a level) through the program.
  ctest --test-dir build/test -R 'ShippedLevel|LevelVariants' --output-on-failure --parallel "$(nproc)" --timeout 300
  exit
fi

# The same tests for the named levels only: the per-level cases by their names ("Level 7" is
# ".../Level_7"), and ShippedLevelsTest, which loops over the catalogue, told by RIDDLET_LEVELS.
variants="" program=""
for level in "${levels[@]}"; do
  test_name="${level//[^[:alnum:]]/_}"
  variants+=":Shipped/LevelVariants.*/$test_name"
  program+=":EveryCatalogued/ShippedLevel.*/$test_name"
done
export RIDDLET_LEVELS
RIDDLET_LEVELS="$(IFS=,; echo "${levels[*]}")"
status=0
build/test/tests/levels_tests --gtest_filter="ShippedLevelsTest.*$variants" || status=1
build/test/tests/app_tests --gtest_filter="${program#:}" || status=1
exit "$status"
