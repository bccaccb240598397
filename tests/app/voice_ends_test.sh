#!/usr/bin/env bash
# The program's voice leaves no process behind: started on a display that
# could speak (Qt's minimal platform), the program's speech-dispatcher and
# its speech modules end within a few seconds of the program, killed with
# SIGTERM or SIGKILL.
# Usage: voice_ends_test.sh PROGRAM
set -euo pipefail
program=$1
command -v speech-dispatcher >/dev/null || { echo "no speech-dispatcher"; exit 77; }
work=$(mktemp -d)
pid=
trap '[ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
# Every process started for the voice names its folder under the runtime
# folder on its command line.
voice() { pgrep -f "$work/runtime/wadorimina-voice" || true; }
for signal in TERM KILL; do
  (exec env -u XDG_DATA_HOME HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
    QT_QPA_PLATFORM=minimal "$program" --data-folder >"$work/log" 2>&1) &
  pid=$!
  for _ in $(seq 100); do
    [ -n "$(voice)" ] && break
    sleep 0.1
  done
  if [ -z "$(voice)" ]; then
    echo "the program started no speech-dispatcher of its own" >&2
    cat "$work/log" >&2
    exit 1
  fi
  sleep 1  # the voice connects
  kill -"$signal" "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
  ended=
  for tenth in $(seq 30); do
    if [ -z "$(voice)" ]; then
      ended=$tenth
      break
    fi
    sleep 0.1
  done
  if [ -z "$ended" ]; then
    echo "after SIG$signal, 3 s on, still running:" >&2
    ps -o pid,ppid,pgid,stat,args -p "$(voice | paste -sd,)" >&2
    exit 1
  fi
  echo "SIG$signal: the voice's processes ended within $((ended / 10)).$((ended % 10)) s"
done
