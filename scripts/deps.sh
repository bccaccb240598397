#!/usr/bin/env bash
# Installs from Debian's packages what one need calls for, asking apt only
# for what is missing, so that a second run costs a dpkg query. Works as
# root and, for anyone else, through sudo.
#   deps.sh run    building and playing (the default)
#   deps.sh test   that, and the tests, benchmarks, fuzzing, the package
#                  check and screenshots
#   deps.sh vocab  building, and the dictionaries the vocabulary is made from
#   deps.sh pictures  building, and the emoji names the pictures are matched by
set -euo pipefail
run=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev
  libsqlite3-dev libsqlitecpp-dev
  fonts-noto-cjk
  # The pictures beside the words; without it they are left out.
  fonts-noto-color-emoji
  # The Qt module of fcitx5; ibus's comes with Qt.
  fcitx5-frontend-qt6
  # The computer's voice: Qt's speech module (whose CMake files ask for Qt
  # Quick's), speech-dispatcher and espeak-ng's Japanese voice.
  qt6-speech-dev libqt6texttospeech6 qt6-speech-speechd-plugin
  qt6-declarative-dev speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
)
testing=(
  libgtest-dev libgmock-dev libbenchmark-dev
  # The word-list benchmark measures the sqlite3 shell beside the program.
  sqlite3
  clang libclang-rt-dev llvm
  desktop-file-utils appstream file
  # The package check, and man to render the manual pages as it does.
  lintian man-db
  xvfb xauth openbox xdotool
  # Listening to the voice as a file: its length and level.
  sox
)
vocabulary=(edict kanjidic wordnet-base)
pictures=(unicode-cldr-core)
case "${1:-run}" in
  run) packages=("${run[@]}") ;;
  test) packages=("${run[@]}" "${testing[@]}") ;;
  vocab) packages=("${run[@]}" "${vocabulary[@]}") ;;
  pictures) packages=("${run[@]}" "${pictures[@]}") ;;
  *)
    echo "usage: $0 [run|test|vocab|pictures]" >&2
    exit 2
    ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    # A fresh Debian given a root password at installation has no sudo.
    if ! command -v sudo >/dev/null; then
      echo "as root, run: apt-get install ${missing[*]}" >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  "${as_root[@]}" apt-get update -qq
  # Through env, since sudo drops the caller's environment.
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq "${missing[@]}"
fi
