#!/usr/bin/env bash
# The real program in its phone layout, its list page open over ROWS saved calculations
# (60 000 by default), then SIGTERM: how long the program takes to end, and its exit code,
# ROUNDS times. Runs on the X server of DISPLAY (an Xvfb of its own, say).
#   DISPLAY=:NN bash bench/phone_end.sh        (BUILD_DIR=build by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
rows=${ROWS:-60000}
rounds=${ROUNDS:-3}
: "${DISPLAY:?an X server to run on}"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_DATA_HOME=$home/share BRIMVALE_DEVICE=android
data=$home/share/Velqor/brimvale
db=$data/appdatas/data/sqlite/brimvale.db
mkdir -p "$data"
echo '{"privacyconsent": true}' >"$data/preferences.json"

# Starts the program and waits until it has opened its database (it prints the path) and
# its window has had time to come up; the pid in $pid.
start() {
  "$build/bin/brimvale" >"$home/out" 2>"$home/err" &
  pid=$!
  for _ in $(seq 600); do
    if grep -q "brimvale.db" "$home/out" 2>/dev/null; then
      sleep "${START_WAIT:-3}"
      return 0
    fi
    sleep 0.05
  done
  echo "the program did not open its database" >&2
  return 1
}

# A first start makes the database; the rows go in as the edit form writes them.
start
kill -TERM "$pid"
wait "$pid" || true
sqlite3 "$db" "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $rows)
  INSERT INTO ITEMS (IdKey, IdFile, AddDate, ModDate, Deleted, Tag, Title, ActionDate,
                     InitialDeposit, RegularDeposit, Duration, InterestRate, Comment)
  SELECT lower(hex(randomblob(16))), -1, '2024-01-01 10:00:00', '2024-01-01 10:00:00', 0, '',
         'Épargne ' || i, printf('%04d-%02d-%02d 10:00:00', 2000 + i % 25, 1 + i % 12, 1 + i % 28),
         1000 + i, i % 500, 1 + i % 30, 1 + i % 9, '' FROM n;"
echo "rows: $(sqlite3 "$db" 'SELECT COUNT(*) FROM ITEMS WHERE Deleted = 0')  load before: $(cut -d' ' -f1-3 /proc/loadavg)"

for round in $(seq "$rounds"); do
  start
  # The list button of the calculator's app bar (LIST_X, LIST_Y in the window).
  window=$(xdotool search --sync --pid "$pid" | tail -1)
  xdotool mousemove --window "$window" "${LIST_X:-336}" "${LIST_Y:-28}" click 1
  sleep "${OPEN_WAIT:-2}"
  # SHOT=prefix: the screen before the signal, to check the list is what is shown.
  [ -z "${SHOT:-}" ] || import -window root "$SHOT.$round.png"
  began=$(date +%s%N)
  kill -TERM "$pid"
  code=0
  wait "$pid" || code=$?
  ended=$(date +%s%N)
  echo "round $round: ended $(( (ended - began) / 1000000 )) ms after SIGTERM, exit $code"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
