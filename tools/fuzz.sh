#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan) and runs each for a while.
#   tools/fuzz.sh [SECONDS] [TARGET...]      default: 60 s each, every fuzz/*Fuzz.cpp
# FUZZ_PARALLEL=N runs N targets at once (default 1). Findings and the grown corpus stay under
# build/fuzz/runs/<target>/; the seed corpus in fuzz/corpus/ is only read.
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
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRIDDLET_TESTS=OFF -DRIDDLET_BENCH=OFF -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build build/fuzz --parallel "${FUZZ_BUILD_JOBS:-$jobs}" --target "${targets[@]}"

# Deep nesting needs long inputs; leaks are checked at the end of each run.
run() {
  local target=$1 corpus dir
  corpus=$(echo "${target%Fuzz}" | tr '[:upper:]' '[:lower:]')
  dir=build/fuzz/runs/$target
  mkdir -p "$dir/corpus" "$dir/findings"
  ./build/fuzz/fuzz/"$target" "$dir/corpus" "fuzz/corpus/$corpus" -max_len=262144 \
    -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -artifact_prefix="$dir/findings/" \
    -print_final_stats=1 >"$dir/log" 2>&1 || true
  local runs crashes
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/log" | grep -o '[0-9]*$' || echo 0)
  crashes=$(find "$dir/findings" -type f | wc -l)
  printf '%-22s %12s executions, %s findings (%s)\n' "$target" "${runs:-0}" "$crashes" "$dir/log"
}
export -f run
export seconds
printf '%s\n' "${targets[@]}" | xargs -P "${FUZZ_PARALLEL:-1}" -I{} bash -c 'run {}'
! find build/fuzz/runs -path '*/findings/*' -type f | grep -q .
