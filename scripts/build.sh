#!/usr/bin/env bash
# Configures and builds into build/ (or the folder given as $BUILD_DIR):
# everything, or only the targets named as arguments. The tests and
# benchmarks are built when their libraries are installed (scripts/deps.sh
# test). NINJA_JOBS, when set, caps the parallel build jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh run
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja ${CMAKE_ARGS:-} >/dev/null
ninja -C "$build_dir" ${NINJA_JOBS:+-j"$NINJA_JOBS"} "$@"
