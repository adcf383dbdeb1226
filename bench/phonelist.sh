#!/usr/bin/env bash
# The phone's saved list under Xvfb (1280 x 1024): the list page opened with 10, 10 000 and
# 100 000 saved calculations, in interleaved rounds so that the three are paired, and a
# deletion with 10 000 (see bench/phonelist_bench.cpp for how a frame is timed).
#   bash bench/phonelist.sh [--rounds 3] [benchmark options]
# It takes an existing build (BUILD_DIR=build by default; build it first) and installs
# nothing (scripts/setup.sh does).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
bench=$build/bench/phonelist_bench
[[ -x "$bench" ]] || { echo "phonelist.sh: no $bench: build first" >&2; exit 1; }
rounds=3
if [[ "${1:-}" == --rounds ]]; then rounds=$2; shift 2; fi
run() { xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$bench" "$@"; }
echo "load before: $(cat /proc/loadavg)"
# Each run in a process of its own: the program opens its database once a process.
run --benchmark_filter=BM_PhoneListDeletion10k "$@"
for ((round = 1; round <= rounds; round++)); do
  for rows in 10 10000 100000; do
    run --benchmark_filter="BM_PhoneListOpened/rows:$rows/" "$@"
  done
done
echo "load after: $(cat /proc/loadavg)"
