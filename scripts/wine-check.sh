#!/usr/bin/env bash
# The host as a real Windows program: every file of host/, unchanged, compiled with the mingw-w64
# cross compiler against the real Windows headers and linked with the resource script against
# the stub engine, plugin and application libraries of tests/wine/ (plain Win32, no Qt). The
# program is then run under wine on a virtual X display, at 96 and at 144 DPI: its window must
# be made centred at 1024 x 768 (scaled by the DPI), close with exit code 0, and without
# data\app.so end with exit code 1 after saying why on stderr and in a message box.
# It also checks that no host file includes a header of the project's own Windows layer, and
# that the program imports nothing that Windows 7 lacks for the DPI.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cxx=x86_64-w64-mingw32-g++
windres=x86_64-w64-mingw32-windres
objdump=x86_64-w64-mingw32-objdump
for tool in "$cxx" "$windres" "$objdump" wine wineboot wineserver Xvfb; do
  command -v "$tool" >/dev/null || { echo "wine-check: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
started=$SECONDS
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [[ -d $work/prefix ]]; then WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true; fi
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "wine-check: $*" >&2; exit 1; }

# The host's own files may use the Windows headers, the engine's contract and the plugins'
# registration headers, nothing else of the project.
if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^>"]*(platform/win32|machine\.h|qtbridge\.h)' \
  -r "$root/host"; then
  fail "a host file includes a header of the project's Windows layer"
fi
stage=$work/stage
mkdir -p "$stage/platform/engine" "$stage/platform/plugins/window_control"
cp -r "$root/host" "$stage/host"
cp "$root/platform/engine/engine.h" "$stage/platform/engine/"
cp "$root/platform/plugins/window_control/window_control_api.h" "$stage/platform/plugins/window_control/"
for header in "$root"/platform/plugins/*/*_plugin.h; do
  dir=$(basename "$(dirname "$header")")
  mkdir -p "$stage/platform/plugins/$dir"
  cp "$header" "$stage/platform/plugins/$dir/"
done
mkdir -p "$stage/tests"
cp -r "$root/tests/wine" "$stage/tests/wine"

echo "== build (mingw-w64)"
out=$work/out
obj=$work/obj
mkdir -p "$out/data/app_assets" "$obj"
# ccache, where the machine has it; compiled from the work folder with relative paths, so the
# throw-away folder's name does not keep it from hitting.
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(env CCACHE_BASEDIR="$work" ccache)
flags=(-std=c++20 -O1 -Wall -Wextra -Wpedantic -Werror -DUNICODE -D_UNICODE -Istage)
link=("$cxx" -static-libgcc -static-libstdc++)
plugins=(DesktopWindow:desktop_window FileSelector:file_selector Menubar:menubar UrlLauncher:url_launcher
         WindowSize:window_size)
# Every translation unit at once (at most JOBS), then the links.
compile() { # object, source, extra flags...
  local object=$1 source=$2
  shift 2
  (cd "$work" && "${launcher[@]}" "$cxx" "${flags[@]}" "$@" -c "$source" -o "obj/$object.o")
}
units=()
queue() { units+=("$*"); }
for source in "$stage"/host/*.cpp "$stage"/host/window_control/*.cpp; do
  queue "host_$(basename "$source" .cpp) ${source#"$work/"}"
done
queue "engine stage/tests/wine/stub_engine.cpp"
queue "app stage/tests/wine/stub_app.cpp"
queue "close_box stage/tests/wine/close_box.cpp -municode"
for plugin in "${plugins[@]}"; do
  queue "plugin_${plugin#*:} stage/tests/wine/stub_plugin.cpp -DSTUB_PLUGIN=${plugin%%:*}"
done
jobs_max=${JOBS:-$(nproc)}
pids=()
for unit in "${units[@]}"; do
  # shellcheck disable=SC2086 # a unit is its object name, source and flags, none with spaces
  compile $unit &
  pids+=($!)
  while (($(jobs -rp | wc -l) >= jobs_max)); do wait -n || true; done
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
((status == 0)) || fail "a file did not compile"
(cd "$stage/host" && "$windres" -I . Runner.rc -O coff -o "$obj/runner.o")

"${link[@]}" -shared -o "$out/brimvale_engine.dll" "$obj/engine.o" \
  -Wl,--out-implib,"$obj/libbrimvale_engine.a",--exclude-libs,ALL -lgdi32
plugin_libs=()
for plugin in "${plugins[@]}"; do
  dir=${plugin#*:}
  "${link[@]}" -shared -o "$out/brimvale_${dir}_plugin.dll" "$obj/plugin_$dir.o" \
    -Wl,--out-implib,"$obj/libbrimvale_${dir}_plugin.a",--exclude-libs,ALL -L"$obj" -lbrimvale_engine
  plugin_libs+=("-lbrimvale_${dir}_plugin")
done
"${link[@]}" -municode -mwindows -o "$out/brimvale.exe" "$obj"/host_*.o "$obj/runner.o" \
  -L"$obj" -lbrimvale_engine "${plugin_libs[@]}" -lcomctl32 -lole32 -lgdi32
"${link[@]}" -shared -o "$out/data/app.so" "$obj/app.o"
"${link[@]}" -municode -o "$out/close_box.exe" "$obj/close_box.o"

imports=$("$objdump" -p "$out/brimvale.exe")
if grep -qE 'GetDpiForWindow|GetDpiForMonitor|DLL Name: (SHCORE|shcore)' <<<"$imports"; then
  fail "brimvale.exe imports a DPI function that Windows 7 lacks: $(grep -E 'GetDpiFor|shcore' -i <<<"$imports" | tr -s ' ')"
fi
grep -q 'brimvale_window_control_api' <<<"$imports" || fail "brimvale.exe does not export the window-control table"

echo "== run (wine, virtual display 2560x1600)"
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(head -n1 "$work/display")
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" HOME=${HOME:-$work}
wineboot --init </dev/null >"$work/wineboot.log" 2>&1 || fail "wineboot failed: $(cat "$work/wineboot.log")"
wineserver -w

# Runs the program with its arguments; its stdout, stderr and exit code land in $work/run.*.
run() {
  local code=0
  (cd "$out" && timeout 60 wine brimvale.exe "$@" </dev/null >"$work/run.raw" 2>"$work/run.rawerr") || code=$?
  # The C run-time library writes CR LF.
  tr -d '\r' <"$work/run.raw" >"$work/run.out"
  tr -d '\r' <"$work/run.rawerr" >"$work/run.err"
  echo "$code" >"$work/run.code"
}

expect_window() { # dpi, expected geometry line
  local dpi=$1 geometry=$2
  run a "b c"
  local code
  code=$(cat "$work/run.code")
  grep '^stub:' "$work/run.out" | sed "s/^/  [$dpi dpi] /"
  echo "  [$dpi dpi] exit code $code"
  [[ $code == 0 ]] || fail "at $dpi DPI the program ended with $code: $(cat "$work/run.err")"
  grep -q '^stub: all checks passed$' "$work/run.out" || fail "at $dpi DPI a check of the stub application failed"
  grep -q '^stub: entry arguments <a><b c>$' "$work/run.out" || fail "the entry arguments did not arrive"
  [[ $(grep -c '^stub: plugin registered under' "$work/run.out") == 6 ]] || fail "not all six plugins registered"
  grep -qF "stub: main window $geometry" "$work/run.out" || fail "at $dpi DPI the window is not $geometry"
}

# Centred on the 2560 x 1600 screen: 1024 x 768 at 96 DPI, 1536 x 1152 at 144.
expect_window 96 "768,416 1024x768, view"
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
wineserver -w
expect_window 144 "512,224 1536x1152, view"

rm "$out/data/app.so"
(cd "$out" && timeout 60 wine close_box.exe 30 </dev/null 2>/dev/null | tr -d '\r' >"$work/box.out") &
box_pid=$!
run
box_code=0
wait "$box_pid" || box_code=$?
code=$(cat "$work/run.code")
line=$(grep '^brimvale:' "$work/run.err" || true)
echo "  [no data\\app.so] exit code $code, stderr: $line"
echo "  [no data\\app.so] $(cat "$work/box.out")"
[[ $code == 1 ]] || fail "without data\\app.so the program ended with $code, not 1"
[[ $line == "brimvale: the application library "*'\data\app.so is missing' ]] || fail "no line about the missing library"
[[ $box_code == 0 ]] && grep -q '^box: the application library .*\\data\\app.so is missing$' "$work/box.out" ||
  fail "no message box about the missing library"

echo "wine-check: host/ links against the Windows libraries and runs under wine ($((SECONDS - started)) s)"
