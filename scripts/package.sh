#!/usr/bin/env bash
# Builds the Debian package from a Release build in build-release/ (without
# tests or benchmarks) and checks its files and control fields, then has
# lintian check it: an error fails, its warnings are shown. The package is
# build-release/wadorimina_<version>_<architecture>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh test
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DWADORIMINA_TESTS=OFF -DWADORIMINA_BENCH=OFF >/dev/null
ninja -C build-release
rm -f build-release/wadorimina_*.deb
(cd build-release && cpack -G DEB >/dev/null)
tests/data/check_package.sh build-release/wadorimina_*.deb tests/data/installed_files.txt
# Root is how CI runs; lintian only advises against it.
lintian --allow-root --fail-on error build-release/wadorimina_*.deb
