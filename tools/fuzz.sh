#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan) and runs each for a while.
#   tools/fuzz.sh [SECONDS] [TARGET...]      default: 60 s each, every fuzz/*Fuzz.cpp
# FUZZ_PARALLEL=N runs N targets at once (default 1); FUZZ_FORK=N gives each target's run N worker
# processes (libFuzzer's -fork, one run and one count); FUZZ_RUNS=N ends a run after N executions
# if its time is not up first. Findings and the grown corpus stay under build/fuzz/runs/<target>/;
# the seed corpus in fuzz/corpus/ is only read.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/*Fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
jobs=$(nproc)
# Without UBSan's function check: clang 14 cannot emit its prologue data in coroutines that also
# carry coverage counters ("Cannot represent a difference across sections").
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined"
flags+=" -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRIDDLET_TESTS=OFF -DRIDDLET_BENCH=OFF -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build build/fuzz --parallel "${FUZZ_BUILD_JOBS:-$jobs}" --target "${targets[@]}"

# Deep nesting needs long inputs; leaks are checked at the end of each run.
run() {
  local target=$1 corpus dir
  corpus=$(echo "${target%Fuzz}" | tr '[:upper:]' '[:lower:]')
  dir=build/fuzz/runs/$target
  mkdir -p "$dir/corpus" "$dir/findings"
  local options=(-max_len=262144 -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096
                 -artifact_prefix="$dir/findings/" -print_final_stats=1)
  [ -n "${FUZZ_RUNS:-}" ] && options+=(-runs="$FUZZ_RUNS")
  [ "${FUZZ_FORK:-1}" -gt 1 ] && options+=(-fork="$FUZZ_FORK")
  ./build/fuzz/fuzz/"$target" "$dir/corpus" "fuzz/corpus/$corpus" "${options[@]}" >"$dir/log" 2>&1 || true
  local runs crashes
  # One process prints its final stats; a forked run counts all its workers' executions on its
  # "#N:" lines (its own final stats leave out the last jobs).
  if [ "${FUZZ_FORK:-1}" -gt 1 ]; then
    runs=$(grep -ao '^#[0-9]*:' "$dir/log" | tail -1 | tr -d '#:' || true)
  else
    runs=$(grep -ao 'stat::number_of_executed_units: *[0-9]*' "$dir/log" | grep -o '[0-9]*$' || true)
  fi
  crashes=$(find "$dir/findings" -type f | wc -l)
  printf '%-22s %12s executions, %s findings (%s)\n' "$target" "${runs:-0}" "$crashes" "$dir/log"
}
export -f run
export seconds FUZZ_RUNS FUZZ_FORK
printf '%s\n' "${targets[@]}" | xargs -P "${FUZZ_PARALLEL:-1}" -I{} bash -c 'run {}'
! find build/fuzz/runs -path '*/findings/*' -type f | grep -q .
