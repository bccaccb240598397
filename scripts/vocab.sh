#!/usr/bin/env bash
# Regenerates the vocabulary files under data/ from Debian's dictionaries;
# the build itself needs only data/. Words that no reviewed list names yet
# go to build/vocab-review.txt for the next review.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh vocab
cmake -S . -B build -G Ninja >/dev/null
ninja -C build edict_words
./build/tools/edict_words/edict_words --review=build/vocab-review.txt
