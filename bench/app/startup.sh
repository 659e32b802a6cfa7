#!/usr/bin/env bash
# Start-up of the viewer to its main window shown and painted, on the sample archive.
# SCRIB_QUIT_AFTER_SHOW=1 makes scrib quit right after the first paint of its main window, so
# each run is one whole start: process start, settings, drive list, catalogue, window, paint.
# Usage: bench/app/startup.sh [build dir]   (needs hyperfine; runs under Xvfb when it is there,
# otherwise on the offscreen platform)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
bin="$PWD/$build/bin"
[ -x "$bin/scrib" ] || { echo "no $bin/scrib: build first" >&2; exit 1; }
cfg=$(mktemp -d)
cp "$bin/config/machine.ini" "$cfg/" 2>/dev/null || true
cleanup() { [ -n "${xpid:-}" ] && kill "$xpid" 2>/dev/null; rm -rf "$cfg"; }
trap cleanup EXIT
if command -v Xvfb >/dev/null; then
  Xvfb :77 -screen 0 1280x800x24 >/dev/null 2>&1 & xpid=$!
  sleep 1
  export DISPLAY=:77 QT_QPA_PLATFORM=xcb
else
  export QT_QPA_PLATFORM=offscreen
fi
export SCRIB_CONFIG_DIR="$cfg" SCRIB_QUIT_AFTER_SHOW=1 XDG_RUNTIME_DIR="$cfg"
hyperfine --warmup 3 --runs 30 --export-markdown /dev/stdout "$bin/scrib"
