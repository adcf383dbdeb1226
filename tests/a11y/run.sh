#!/usr/bin/env bash
# Starts the real program on its own Xvfb display and session bus with the accessibility
# bus running, and reads what a screen reader gets over AT-SPI (bus_checks.py).
#
#   bash tests/a11y/run.sh BIN_DIR desktop|phone
#
# BIN_DIR holds brimvale and data/. The profile is a fresh folder, so each run starts empty.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:?bin folder}
layout=${2:?desktop or phone}

if [[ "${A11Y_INSIDE:-}" != 1 ]]; then
  work=$(mktemp -d)
  xvfb=
  cleanup() {
    [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
  }
  trap cleanup EXIT
  # -displayfd: the server picks a free display number and writes it once it listens.
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  read -r -t 20 -u "$fd" number || { echo "a11y: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  export DISPLAY=:$number
  export A11Y_INSIDE=1 A11Y_WORK=$work
  dbus-run-session -- bash "$0" "$@"
  exit $?
fi

work=$A11Y_WORK
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
export LANG=fr_FR.UTF-8 LANGUAGE=fr LC_ALL=
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
bus=$!
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
[[ "$layout" == phone ]] && export BRIMVALE_DEVICE=android
"$bin/brimvale" >"$work/program.log" 2>&1 &
program=$!
status=0
/usr/bin/python3 "$here/bus_checks.py" "$layout" "$program" "$XDG_DATA_HOME" || status=$?
if ((status)); then
  echo "--- program output" >&2
  tail -n 40 "$work/program.log" >&2
fi
kill -TERM "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true
kill "$bus" 2>/dev/null || true
exit "$status"
