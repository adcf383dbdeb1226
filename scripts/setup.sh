#!/usr/bin/env bash
# Installs what the build, the tests and the program need on a Debian 12 machine (as root).
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qcoro-qt6-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libicu-dev uuid-dev libsqlite3-0 libsqlite3-dev
  fonts-dejavu-core xvfb xauth x11-utils imagemagick
  g++-mingw-w64-x86-64 wine wine64 tzdata
)
# npm fetches the icon font; a machine may carry its own Node.js build that bundles npm.
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "setup: missing packages (${missing[*]}); run as root to install them" >&2
    exit 1
  fi
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
