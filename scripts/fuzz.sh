#!/usr/bin/env bash
# Builds the fuzz harnesses (fuzz/) with clang's libFuzzer and the address and undefined-
# behaviour sanitizers into build-fuzz/ (or $BUILD_DIR), then fuzzes each harness named (all
# by default) for the given time, starting from its seed corpus.
#
#   bash scripts/fuzz.sh [-t SECONDS_PER_HARNESS] [-j PARALLEL_JOBS] [harness...]
#
# New inputs go to build-fuzz/fuzz-corpus/<harness>/ (the seeds in fuzz/corpus/ are left as
# they are); crashes, timeouts and memory blow-ups to build-fuzz/fuzz-findings/<harness>/.
# Replay one with build-fuzz/fuzz/fuzz_<harness> FILE; a finding worth keeping is copied into
# fuzz/corpus/<harness>/, where the tests replay it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-fuzz}
seconds=60
jobs=1
while getopts "t:j:h" opt; do
  case $opt in
    t) seconds=$OPTARG ;;
    j) jobs=$OPTARG ;;
    *) sed -n '2,11p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  for d in "$root"/fuzz/corpus/*/; do harnesses+=("$(basename "$d")"); done
fi

clang=${CLANG:-clang}
clangxx=${CLANGXX:-clang++}
command -v "$clangxx" >/dev/null || { echo "fuzz.sh: $clangxx is missing (apt-get install clang)" >&2; exit 1; }

# With clang 14, -fsanitize=function breaks the coverage instrumentation of coroutine code; it
# is the one part of the undefined-behaviour sanitizer left out.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined"
flags="$flags -fno-omit-frame-pointer -gline-tables-only"
bash "$root/scripts/setup.sh"
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DCMAKE_C_COMPILER="$clang" -DCMAKE_CXX_COMPILER="$clangxx" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DBRIMVALE_FUZZ=ON -DBRIMVALE_SANITIZE=OFF -DBRIMVALE_BENCH=OFF >/dev/null
targets=()
for h in "${harnesses[@]}"; do targets+=("fuzz_$h"); done
cmake --build "$build" -j"${JOBS:-$jobs}" --target "${targets[@]}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
status=0
for h in "${harnesses[@]}"; do
  corpus=$build/fuzz-corpus/$h
  findings=$build/fuzz-findings/$h
  mkdir -p "$corpus" "$findings"
  echo "== fuzz_$h for ${seconds}s ($jobs job(s))"
  # Fork mode goes on past a finding, so one run reports every kind of fault it meets.
  "$build/fuzz/fuzz_$h" "$corpus" "$root/fuzz/corpus/$h" -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 \
    -ignore_ooms=1 -max_total_time="$seconds" -timeout=25 -rss_limit_mb=3072 -malloc_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=1 >"$build/fuzz-findings/$h.log" 2>&1 || true
  found=$(find "$findings" -type f | wc -l)
  # The last progress line: "#<executions>: ... exec/s <rate> ..." (fork mode).
  progress=$(grep -E '^#[0-9]+' "$build/fuzz-findings/$h.log" | tail -1 || true)
  echo "   ${progress:0:160}"
  echo "   $found finding(s) in $findings; log: $build/fuzz-findings/$h.log"
  # What each finding is, read from its replay: the property or the sanitizer's summary. Only
  # a finding that faults again on replay fails the campaign; one that does not (a timeout
  # or memory limit of a loaded machine) is listed.
  while read -r f; do
    [ -n "$f" ] || continue
    if out=$("$build/fuzz/fuzz_$h" "$f" 2>&1); then
      echo "no fault on replay"
    else
      line=$(grep -m1 -A1 "fuzz property failed" <<<"$out" | tr -s ' \n' ' ' || true)
      [ -n "$line" ] || line=$(grep -m1 "^SUMMARY: " <<<"$out" || echo "a fault on replay")
      echo "${line:0:180}"
    fi
  done < <(find "$findings" -type f | sort | head -40) | sort | uniq -c | sort -rn | sed 's/^/   /'
  if find "$findings" -type f | sort | head -40 | while read -r f; do "$build/fuzz/fuzz_$h" "$f" >/dev/null 2>&1 || exit 1; done; then :; else status=1; fi
done
exit $status
