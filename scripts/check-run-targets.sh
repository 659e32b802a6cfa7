#!/usr/bin/env bash
# What scripts/run.sh builds must hold every plug-in the viewer loads, or a first start misses
# their tabs. Asks Ninja for every command that builds run.sh's targets in BUILD_DIR.
# Usage: scripts/check-run-targets.sh BUILD_DIR PLUGIN_FILE...
set -euo pipefail
build=$1
shift
here=$(dirname "$0")
[ -f "$build/build.ninja" ] || { echo "not a Ninja build: skipped"; exit 77; }
targets=$(sed -n 's/^cmake --build .* --target \(.*\)$/\1/p' "$here/run.sh")
[ -n "$targets" ] || { echo "run.sh names no targets"; exit 1; }
# Targets this build does not have (a sanitizer build makes no sample archive) are left out.
known=""
for t in $targets; do
  ninja -C "$build" -t query "$t" >/dev/null 2>&1 && known="$known $t"
done
targets=$known
# shellcheck disable=SC2086
commands=$(ninja -C "$build" -t commands $targets)
fail=0
for plugin in "$@"; do
  rel=${plugin#"$build"/}
  grep -qF -- "-o $rel " <<<"$commands" || { echo "run.sh ($targets) does not build $rel"; fail=1; }
done
[ "$fail" -eq 0 ] && echo "run.sh builds: $*"
exit "$fail"
