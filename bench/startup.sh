#!/usr/bin/env bash
# Start-up of the real program under Xvfb (1280 x 1024): exec -> the first frame showing the
# loaded list and the drawn calculator, with 0 / 1 000 / 10 000 / 100 000 saved calculations,
# a peer calculator (SpeedCrunch, installed here when missing) and a bare-Qt floor (a window
# made by a library, bench/startup_floor.cpp) interleaved in one run,
# with the resident memory at that frame:
#   bash bench/startup.sh [--rounds 7] [--rows 0,1000] [--before OLD_BUILD/bin/brimvale]
# (BUILD_DIR=build by default). --before pairs an older build of the program in the same run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
if ! command -v speedcrunch >/dev/null; then
  echo "installing the peer calculator (speedcrunch)…" >&2
  if [ "$(id -u)" = 0 ]; then apt-get install -y speedcrunch >/dev/null; else sudo apt-get install -y speedcrunch >/dev/null; fi
fi
BUILD_DIR=$build bash "$root/scripts/build.sh" >/dev/null
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$build/bench/startup_bench" "$@"
