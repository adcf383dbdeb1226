#!/usr/bin/env bash
# Start-up timings of the real program under Xvfb (1280 x 1024):
#   bash bench/startup.sh        (BUILD_DIR=build by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
BUILD_DIR=$build bash "$root/scripts/build.sh" >/dev/null
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$build/bench/startup_bench" "$@"
