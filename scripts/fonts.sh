#!/usr/bin/env bash
# Puts the icon font (Font Awesome 5 Free, solid and regular) into <build>/bin/data/fonts.
# The font comes from npm into <build>/npm and is never committed.
set -euo pipefail
build=${1:?usage: fonts.sh <build folder>}
mkdir -p "$build"
build=$(cd "$build" && pwd)
pkg="$build/npm/node_modules/@fortawesome/fontawesome-free"
if [[ ! -f "$pkg/webfonts/fa-solid-900.ttf" || ! -f "$pkg/webfonts/fa-regular-400.ttf" ]]; then
  echo "fonts: installing @fortawesome/fontawesome-free@5 into $build/npm"
  mkdir -p "$build/npm"
  npm install --no-audit --no-fund --silent --prefix "$build/npm" @fortawesome/fontawesome-free@5 >/dev/null
fi
dest="$build/bin/data/fonts"
mkdir -p "$dest"
for f in fa-solid-900.ttf fa-regular-400.ttf; do
  cmp -s "$pkg/webfonts/$f" "$dest/$f" || cp "$pkg/webfonts/$f" "$dest/$f"
done
