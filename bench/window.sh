#!/usr/bin/env bash
# The user's path under Xvfb (1280 x 1024), in the real program in a process of its own: a
# key typed into the initial deposit, through the X server's input path, to the three result
# cards on the screen (and to the frame where the charts reach their final shapes), paired
# round by round with a floor program (a line edit and three labels in the same places); a
# wheel step over 10 000 saved calculations to the list on the screen (see
# bench/window_bench.cpp):
#   bash bench/window.sh [--rounds 6] [--before OLD_BUILD/bin/brimvale]
# It takes an existing build (BUILD_DIR=build by default; build it first) and installs
# nothing (scripts/setup.sh does).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
[[ -x "$build/bench/window_bench" ]] || { echo "window.sh: no $build/bench/window_bench: build first" >&2; exit 1; }
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$build/bench/window_bench" "$@"
