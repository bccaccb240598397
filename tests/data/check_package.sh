#!/usr/bin/env bash
# Checks a built Debian package: its files, and the control fields that let
# it install with apt on a fresh system and type and show Japanese.
# Usage: check_package.sh PACKAGE.deb EXPECTED_FILES
set -euo pipefail
# Byte order for the sorted lists, whatever the caller's locale.
export LC_ALL=C
deb=$1
expected=$2
diff -u <(sed 's|^|usr/|' "$expected") \
  <(dpkg-deb --fsys-tarfile "$deb" | tar -t --quoting-style=literal | grep -v '/$' | sed 's|^\./||' | sort)

field() { dpkg-deb -f "$deb" "$1"; }
fail() { echo "$deb: $*" >&2; exit 1; }
[ "$(field Package)" = wadorimina ] || fail "Package is $(field Package)"
[ "$(field Section)" = games ] || fail "Section is $(field Section)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] ||
  fail "Architecture is $(field Architecture)"

# The version is the one the program prints.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work"
shown=$("$work/usr/games/wadorimina" --version)
[ "$shown" = "ワドリミナ ($(field Version))" ] ||
  fail "Version $(field Version), the program says $shown"

# Computed from the binary, and the ones no binary names.
depends=$(field Depends)
for p in libc6 libqt6widgets6 libsqlite3-0 qt6-qpa-plugins fonts-noto-cjk \
         fonts-noto-color-emoji \
         qt6-translations-l10n; do
  [[ ",$depends," =~ [,\ ]$p[,\ ] ]] || fail "Depends lacks $p: $depends"
done
for p in fcitx5-frontend-qt6 qt6-speech-speechd-plugin \
         speech-dispatcher-espeak-ng; do
  [[ "$(field Recommends)" == *$p* ]] || fail "Recommends lacks $p"
done
[[ "$(field Suggests)" == *fcitx5-mozc*ibus-mozc* ]] ||
  fail "Suggests lacks the input methods"
echo "$(basename "$deb"): files and control fields all right"
echo "Depends: $depends"
