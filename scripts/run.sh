#!/usr/bin/env bash
# Builds the program and starts it in run/, a working folder that holds the
# data file. The default data file is copied there once and never again, so
# the words a child teaches survive rebuilds.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
mkdir -p run
[ -e run/PALODT.MDB ] || cp build/PALODT.MDB run/PALODT.MDB
cd run
exec ../build/wadorimina "$@"
