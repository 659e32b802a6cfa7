#!/usr/bin/env bash
# Runs a test program on the xcb platform under openbox in Xvfb. Skips (77) without them.
# SCRIB_TEST_DISPLAY=:N uses that display (a window manager must run there); otherwise a
# private Xvfb on a free display is started with openbox and stopped afterwards.
set -u
test_bin=${1:?test program}
if [ -n "${SCRIB_TEST_DISPLAY:-}" ]; then
  export DISPLAY=$SCRIB_TEST_DISPLAY
else
  command -v Xvfb >/dev/null && command -v openbox >/dev/null || { echo "Xvfb or openbox missing: skipped"; exit 77; }
  # A free display well above the ones people use by hand.
  number=90
  while [ -e /tmp/.X11-unix/X$number ] || [ -e /tmp/.X$number-lock ]; do number=$((number + 1)); done
  Xvfb :$number -screen 0 1600x1000x24 >/dev/null 2>&1 &
  xpid=$!
  export DISPLAY=:$number
  sleep 0.5
  openbox >/dev/null 2>&1 &
  wmpid=$!
  trap 'kill $wmpid $xpid 2>/dev/null' EXIT
  sleep 1.5
fi
runtime=$(mktemp -d)
chmod 700 "$runtime"
XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb "$test_bin"
status=$?
rm -rf "$runtime"
exit $status
