#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks what a desktop needs:
# the files, a valid menu entry and metainfo that name each other and the
# icon, manual pages that render cleanly, a changelog of this version, and
# an installed program that seeds a child's folder from its own
# share folder without touching the installed data file.
# Usage: install_test.sh BUILD_DIR EXPECTED_FILES
set -euo pipefail
# Byte order for the sorted lists, whatever the caller's locale.
export LC_ALL=C
build=$1
expected=$2
work=$(mktemp -d)
pid=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
prefix=$work/usr
cmake --install "$build" --prefix "$prefix" >/dev/null
diff -u "$expected" <(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort)

desktop=$(echo "$prefix"/share/applications/*.desktop)
metainfo=$(echo "$prefix"/share/metainfo/*.metainfo.xml)
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$metainfo"
id=$(basename "$desktop" .desktop)
grep -qx "  <id>$id</id>" "$metainfo"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo"
grep -qx 'Exec=wadorimina --data-folder' "$desktop"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ]

"$prefix/games/wadorimina" --version | grep -q '^ワドリミナ ('
"$prefix/games/palo" --version | grep -q '^palo (ワドリミナ) '

# The manual pages render without a warning from man, as lintian reads them.
for page in "$prefix"/share/man/man*/*.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "$page: $warnings" >&2; exit 1; }
done
# The changelog's newest entry is the version the program prints.
version=$("$prefix/games/palo" --version | sed 's/.* //')
zcat "$prefix/share/doc/wadorimina/changelog.gz" | head -n 1 |
  grep -q "^wadorimina ($version) " ||
  { echo "the changelog does not begin with $version" >&2; exit 1; }

# Started as the menu entry starts it, with the data file found only
# beside games/.
home=$work/home
mkdir -p "$home"
cp "$prefix/share/wadorimina/PALODT.MDB" "$work/installed.MDB"
runtime=$work/runtime
mkdir -m 700 "$runtime"
# exec, so that $! is the program itself and the kill below reaches it.
(cd / && exec env -u XDG_DATA_HOME HOME="$home" XDG_DATA_DIRS=/nonexistent \
  XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen \
  "$prefix/games/wadorimina" --data-folder >"$work/log" 2>&1) &
pid=$!
seeded=$home/.local/share/wadorimina/PALODT.MDB
for _ in $(seq 300); do
  [ -s "$seeded" ] && break
  sleep 0.1
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=
if [ ! -s "$seeded" ]; then
  echo "the installed program did not seed $seeded" >&2
  cat "$work/log" >&2
  exit 1
fi
head -c 16 "$seeded" | grep -q '^SQLite format 3'
cmp "$work/installed.MDB" "$prefix/share/wadorimina/PALODT.MDB"
echo "installed files, menu entry, metainfo and first start: all right"
