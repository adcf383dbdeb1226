#!/usr/bin/env bash
# Start-up of the real program under Xvfb (1280 x 1024): exec -> the first frame showing the
# loaded list and the drawn calculator, with 0 / 1 000 / 10 000 / 100 000 saved calculations,
# a peer calculator (SpeedCrunch) and a bare-Qt floor (a window made by a library,
# bench/startup_floor.cpp) interleaved in one run, with the resident memory at that frame:
#   bash bench/startup.sh [--rounds 7] [--rows 0,1000] [--before OLD_BUILD/bin/brimvale]
# It takes an existing build (BUILD_DIR=build by default; build it first) and installs
# nothing: `bash scripts/setup.sh bench` installs the peer. --before pairs an older build of
# the program in the same run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
[[ -x "$build/bench/startup_bench" ]] || { echo "startup.sh: no $build/bench/startup_bench: build first" >&2; exit 1; }
command -v speedcrunch >/dev/null || echo "startup.sh: no peer (speedcrunch): bash scripts/setup.sh bench installs it" >&2
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$build/bench/startup_bench" "$@"
