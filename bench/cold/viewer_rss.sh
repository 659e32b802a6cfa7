#!/usr/bin/env bash
# The viewer's resident size after a title search and an open page, as a user gets there: the
# viewer under Xvfb and openbox on the sample archive (a fresh copy of its settings each run),
# the Search tab (Alt+S), "antenna" and Enter (the results window opens on its own), then a click
# on the list's first row and Enter, which shows that result's first page. VmRSS and VmHWM are read from
# /proc after each step has settled.
#
#   bench/cold/viewer_rss.sh BUILD_DIR SAMPLE_BIN_DIR [RUNS]   (SAMPLE_BIN_DIR: db/, discs/, config/)
set -euo pipefail
build=${1:?build directory}
sample=${2:?folder holding the sample archive (db, discs, config)}
runs=${3:-3}
display=:${SCRIB_RSS_DISPLAY:-77}
export DISPLAY=$display
Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
openbox >/dev/null 2>&1 &
wm=$!
work=$(mktemp -d)
trap 'kill $wm $xvfb 2>/dev/null; rm -rf "$work"' EXIT
rss() { awk '/VmRSS|VmHWM/ { printf "%s %d kB  ", $1, $2 }' "/proc/$1/status"; }
for ((r = 0; r < runs; r++)); do
  rm -rf "$work/config" && cp -r "$sample/config" "$work/config"
  SCRIB_CONFIG_DIR="$work/config" SCRIB_DISCS_DIR="$sample/discs" "$build/bin/scrib" --db "$sample/db" >/dev/null 2>&1 &
  pid=$!
  sleep 4
  started=$(rss $pid)
  xdotool search --sync --name '^Scrib$' windowactivate --sync >/dev/null 2>&1 || true
  xdotool key alt+s && sleep 1 && xdotool type --delay 20 antenna && xdotool key Return && sleep 3
  searched=$(rss $pid)
  # The list's first row (where the window manager put the results window), then Enter opens it.
  eval "$(xdotool search --name '^Search Results - Scrib$' getwindowgeometry --shell)"
  xdotool mousemove $((X + 100)) $((Y + 26)) click 1 && sleep 0.5 && xdotool key Return && sleep 3
  echo "started: $started searched: $searched page open: $(rss $pid)"
  kill $pid
  wait $pid 2>/dev/null || true
done
