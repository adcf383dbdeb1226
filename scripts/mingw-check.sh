#!/usr/bin/env bash
# Compiles every file of host/ with the mingw-w64 cross compiler against the real Windows
# headers and the engine's headers (compile only, no link), and checks the resource script,
# so the host stays Windows code that the project's Windows layer merely stands in for.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cxx=x86_64-w64-mingw32-g++
windres=x86_64-w64-mingw32-windres
for tool in "$cxx" "$windres"; do
  command -v "$tool" >/dev/null || { echo "mingw-check: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

status=0
for source in "$root"/host/*.cpp "$root"/host/window_control/*.cpp; do
  "$cxx" -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror -DUNICODE -D_UNICODE \
    -I"$root" "$source" || status=1
done
out=$(mktemp)
trap 'rm -f "$out"' EXIT
(cd "$root/host" && "$windres" -I . Runner.rc -O coff -o "$out") || status=1

if ((status == 0)); then
  echo "mingw-check: host/ compiles against the Windows headers"
fi
exit $status
