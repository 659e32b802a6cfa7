#!/usr/bin/env bash
# How long the viewer lives on after File > Exit: from the key to the main window unmapped, to
# the process ended (state Z: it has run its last instruction) and to the process reaped.
# Runs on $DISPLAY (a window manager should run there; xdotool and x11-utils needed), on the
# build's sample archive, with a fresh config directory. Twice per way of starting: as a
# child of this script (reaped by its wait) and detached (reaped by whoever adopts orphans).
# Usage: DISPLAY=:N bench/app/exit.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/../.."
bin="$PWD/${1:-build}/bin"
[ -x "$bin/scrib" ] || { echo "no $bin/scrib: build first" >&2; exit 1; }
cfg=$(mktemp -d)
chmod 700 "$cfg"
cp "$bin/config/machine.ini" "$cfg/" 2>/dev/null || true
trap 'rm -rf "$cfg"' EXIT
export SCRIB_CONFIG_DIR="$cfg" XDG_RUNTIME_DIR="$cfg"
since() { echo "$(date +%s.%N) - $1" | bc; }
measure() { # $1 = pid
  local pid=$1 wid t0 unmapped exited
  sleep 2.5
  wid=$(xdotool search --name "^Scrib$" | tail -1)
  xdotool windowactivate --sync "$wid"
  xdotool key alt+f
  sleep 0.4
  t0=$(date +%s.%N)
  xdotool key x
  while xwininfo -id "$wid" 2>/dev/null | grep -q IsViewable; do sleep 0.003; done
  unmapped=$(since "$t0")
  while grep -q "State:.[RSD]" /proc/"$pid"/status 2>/dev/null; do sleep 0.003; done
  exited=$(since "$t0")
  echo "$unmapped $exited"
}
for run in 1 2; do
  "$bin/scrib" >/dev/null 2>&1 &
  pid=$!
  read -r unmapped exited < <(measure "$pid")
  ended=$(date +%s.%N)
  wait "$pid" || true
  echo "child:    unmapped ${unmapped}s  ended ${exited}s  reaped $(since "$ended")s after it ended"
done
for run in 1 2; do
  pidfile="$cfg/pid"
  ( "$bin/scrib" >/dev/null 2>&1 & echo $! >"$pidfile" )
  pid=$(cat "$pidfile")
  read -r unmapped exited < <(measure "$pid")
  ended=$(date +%s.%N)
  while kill -0 "$pid" 2>/dev/null; do sleep 0.01; done
  echo "detached: unmapped ${unmapped}s  ended ${exited}s  reaped $(since "$ended")s after it ended"
done
