#!/usr/bin/env bash
# Regenerates data/pictures.tsv and data/emoji_names.tsv from CLDR's
# Japanese emoji names; the build itself needs only data/. Proposals that no
# judged list names yet go to build/pictures-review.txt for the next review.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh pictures
cmake -S . -B build -G Ninja >/dev/null
ninja -C build pictures
./build/tools/pictures/pictures --review=build/pictures-review.txt
