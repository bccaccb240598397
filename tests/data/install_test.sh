#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks what a desktop needs:
# the files, a valid menu entry and metainfo that name each other and the
# icon, and an installed program that seeds a child's folder from its own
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

"$prefix/bin/wadorimina" --version | grep -q '^ワドリミナ ('

# Started as the menu entry starts it, with the data file found only
# beside bin/.
home=$work/home
mkdir -p "$home"
cp "$prefix/share/wadorimina/PALODT.MDB" "$work/installed.MDB"
runtime=$work/runtime
mkdir -m 700 "$runtime"
# exec, so that $! is the program itself and the kill below reaches it.
(cd / && exec env -u XDG_DATA_HOME HOME="$home" XDG_DATA_DIRS=/nonexistent \
  XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen \
  "$prefix/bin/wadorimina" --data-folder >"$work/log" 2>&1) &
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
