#!/usr/bin/env bash
# The user's path in a real window under Xvfb (1280 x 1024): a keystroke to the three result
# cards on the screen, and a wheel step over 10 000 saved calculations to the list on the
# screen; on the phone layout the list page opened with 10, 10 000 and 100 000 rows (in
# interleaved rounds, so that the three are paired) and a deletion with 10 000 (see
# bench/window_bench.cpp for how a frame is timed).
#   bash bench/window.sh [benchmark options]        (BUILD_DIR=build by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
BUILD_DIR=$build bash "$root/scripts/build.sh" >/dev/null
echo "load before: $(cat /proc/loadavg)"
# Each bench in a process of its own: the program opens its database once a process.
for bench in BM_KeystrokeToCardsOnScreen BM_WheelStepToListOnScreen10k BM_PhoneListDeletion10k; do
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$build/bench/window_bench" --benchmark_filter="$bench" "$@"
done
for round in 1 2 3; do
  for rows in 10 10000 100000; do
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$build/bench/window_bench" \
      --benchmark_filter="BM_PhoneListOpened/rows:$rows/" "$@"
  done
done
echo "load after: $(cat /proc/loadavg)"
