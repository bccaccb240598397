#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each from
# its seed corpus (fuzz/corpus/word_list for the word-list targets) with its
# dictionary: FUZZ_RUNS inputs (default 40000) at a fixed seed, so that a run
# is repeatable, or FUZZ_SECONDS of fresh inputs when that is set.
# With --coverage it builds build-fuzz-cov/ with clang's source-based
# coverage instead of the sanitizers, makes the same run, and reports the
# line coverage of the word-list and word-record code that the run reached.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh test
build=build-fuzz
options=(-DWADORIMINA_SANITIZE=ON)
if [ "${1:-}" = "--coverage" ]; then
  build=build-fuzz-cov
  options=(-DWADORIMINA_COVERAGE=ON)
  profiles=$(mktemp -d)
fi
targets=(reading_fuzz word_list_fuzz word_list_import_fuzz)
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DWADORIMINA_FUZZ=ON \
  "${options[@]}" -DWADORIMINA_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
ninja -C "$build" "${targets[@]}"
if [ -n "${FUZZ_SECONDS:-}" ]; then
  budget=(-max_total_time="$FUZZ_SECONDS")
else
  budget=(-runs="${FUZZ_RUNS:-40000}" -seed=1)
fi
for target in "${targets[@]}"; do
  dict=()
  seeds=()
  case $target in
    word_list_*)
      dict=(-dict=fuzz/word_list.dict)
      seeds=(fuzz/corpus/word_list)
      ;;
  esac
  corpus=$(mktemp -d)  # new inputs go here; the seeds stay as committed
  log=$(mktemp)
  echo "fuzzing $target (${budget[*]})"
  if ! LLVM_PROFILE_FILE="${profiles:-/tmp}/$target.profraw" \
      "$build/fuzz/$target" "${budget[@]}" "${dict[@]}" -max_len=4096 \
      -print_final_stats=1 "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    tail -n 60 "$log"
    exit 1
  fi
  grep -E '^stat::number_of_executed_units' "$log" || true
  rm -rf "$corpus" "$log"
done
if [ -n "${profiles:-}" ]; then
  llvm-profdata merge -sparse "$profiles"/*.profraw -o "$profiles/all.profdata"
  objects=()
  for target in "${targets[@]:1}"; do objects+=(-object "$build/fuzz/$target"); done
  llvm-cov report "$build/fuzz/${targets[0]}" "${objects[@]}" \
    -instr-profile="$profiles/all.profdata" \
    src/registration/word_list_encoding.cc src/registration/word_list_reading.cc \
    src/registration/word_list_writing.cc src/store/word_records.cc \
    src/store/word_text.cc
  rm -rf "$profiles"
fi
