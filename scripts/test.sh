#!/usr/bin/env bash
# Builds and runs every test. With --sanitize, in build-asan/ under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
export BUILD_DIR=build CMAKE_ARGS=""
if [ "${1:-}" = "--sanitize" ]; then
  export BUILD_DIR=build-asan
  export CMAKE_ARGS="-DWADORIMINA_SANITIZE=ON -DWADORIMINA_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
./scripts/deps.sh test
./scripts/build.sh
unset QT_QPA_PLATFORMTHEME
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8
XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
# The screens keep the folders a dialog chose under the config folder: the
# tests' choices must not become the user's.
XDG_CONFIG_HOME=$(mktemp -d)
export XDG_RUNTIME_DIR XDG_CONFIG_HOME
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"
