#!/usr/bin/env bash
# Builds and starts the program: $BUILD_DIR/bin/brimvale (build/ by default) with data/ beside it.
#
#   bash scripts/run.sh [--keep] [-- program arguments]
#
# It installs and builds only what the program needs: the program, data/app.so (the
# application library), the plugins and the asset bundle; scripts/test.sh builds the rest.
# With a display the program simply runs. Without one it runs under Xvfb (1280 x 1024): after
# a few seconds a screenshot of the screen is written to $BUILD_DIR/screenshots/ (the path is
# printed) and the program is stopped with SIGTERM; --keep leaves it running until Ctrl+C.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}

keep=0
args=()
while (($#)); do
  case "$1" in
    --keep) keep=1 ;;
    --) shift; args=("$@"); break ;;
    *) echo "run: unknown option $1 (see the comment at the top of scripts/run.sh)" >&2; exit 2 ;;
  esac
  shift
done

SETUP_PROFILE=program BUILD_TARGET=brimvale_program BUILD_DIR=$build bash "$root/scripts/build.sh"

bin="$build/bin"
[[ -f "$bin/data/app.so" ]] || { echo "run: the build made no $bin/data/app.so" >&2; exit 1; }

if [[ -n "${DISPLAY:-}" ]]; then
  exec "$bin/brimvale" "${args[@]}"
fi

display=
for n in $(seq 99 130); do
  if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then display=:$n; break; fi
done
[[ -n "$display" ]] || { echo "run: no free X display number for Xvfb" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
program=
cleanup() {
  [[ -n "$program" ]] && kill -TERM "$program" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X${display#:} ]] && break; sleep 0.1; done
export DISPLAY=$display

"$bin/brimvale" "${args[@]}" &
program=$!
sleep 4
mkdir -p "$build/screenshots"
shot="$build/screenshots/brimvale-$(date +%Y%m%d-%H%M%S).png"
import -window root "$shot"
echo "run: screenshot: $shot"

if ((keep)); then
  echo "run: brimvale keeps running on $display; Ctrl+C ends it"
  wait "$program" || true
  program=
  exit 0
fi
kill -TERM "$program"
code=0
wait "$program" || code=$?
program=
echo "run: brimvale exited with code $code"
exit $code
