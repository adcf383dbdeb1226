#!/usr/bin/env bash
# Installs what is missing on a Debian 12 machine (as root): `setup.sh program` what the
# program needs to build and run (scripts/run.sh), `setup.sh` (or `all`) that and what the
# tests, benchmarks and the Windows check need (scripts/test.sh, .ci/run), `setup.sh bench`
# that and the peer calculator bench/startup.sh times beside the program.
set -euo pipefail
profile=${1:-all}

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qcoro-qt6-dev libgl-dev
  libicu-dev uuid-dev libsqlite3-0 libsqlite3-dev
  fonts-dejavu-core xvfb xauth x11-utils imagemagick tzdata
)
case "$profile" in
  program) ;;
  all | bench)
    packages+=(libgtest-dev libgmock-dev libbenchmark-dev libxcb1-dev libxcb-xtest0-dev libxcb-shm0-dev sqlite3
               g++-mingw-w64-x86-64 wine wine64 dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0 xdotool)
    [[ $profile == bench ]] && packages+=(speedcrunch) ;;
  *) echo "setup: unknown profile $profile (program, all or bench)" >&2; exit 2 ;;
esac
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
