#!/usr/bin/env bash
# Installs what building and playing need, builds the program and starts it
# the way the desktop's menu does: on the data file in
# ~/.local/share/wadorimina, copied there from the build on the first run
# only, so the words a child teaches survive rebuilds and a clean clone.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only what playing needs, not the tests and benchmarks.
./scripts/build.sh program
exec build/wadorimina --data-folder "$@"
