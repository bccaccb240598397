#!/usr/bin/env bash
# Regenerates the vocabulary files under data/ from Debian's dictionaries;
# the build itself needs only data/. Words that no reviewed list names yet
# go to build/vocab-review.txt for the next review.
set -euo pipefail
cd "$(dirname "$0")/.."
missing=()
for p in edict kanjidic wordnet-base; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
./scripts/deps.sh
cmake -S . -B build -G Ninja >/dev/null
ninja -C build edict_words
./build/tools/edict_words/edict_words --review=build/vocab-review.txt
