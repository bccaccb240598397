#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each from
# an empty corpus: FUZZ_RUNS inputs (default 40000) at a fixed seed, so that
# a run is repeatable, or FUZZ_SECONDS of fresh inputs when that is set.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh test
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DWADORIMINA_FUZZ=ON \
  -DWADORIMINA_SANITIZE=ON -DWADORIMINA_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
ninja -C build-fuzz reading_fuzz word_list_fuzz
if [ -n "${FUZZ_SECONDS:-}" ]; then
  budget=(-max_total_time="$FUZZ_SECONDS")
else
  budget=(-runs="${FUZZ_RUNS:-40000}" -seed=1)
fi
for target in reading_fuzz word_list_fuzz; do
  corpus=$(mktemp -d)
  log=$(mktemp)
  echo "fuzzing $target (${budget[*]})"
  if ! build-fuzz/fuzz/$target "${budget[@]}" -max_len=4096 \
      -print_final_stats=1 "$corpus" >"$log" 2>&1; then
    tail -n 60 "$log"
    exit 1
  fi
  grep -E '^stat::number_of_executed_units' "$log" || true
  rm -rf "$corpus" "$log"
done
