#!/usr/bin/env bash
# Builds the Debian package of a build tree (cpack -G DEB) and runs lintian on it: any error
# fails; warnings and other tags are printed (docs/install.md says which remain and why).
# Exit 77 (skipped) without lintian or dpkg-shlibdeps.
# Usage: scripts/check-lintian.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
for tool in lintian dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "$tool not installed: lintian check skipped"; exit 77; }
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$out" && cpack --config "$build/CPackConfig.cmake" -G DEB >/dev/null)
deb=$(ls "$out"/scrib_*.deb)
# Root runs get a notice on stderr; the tags are on stdout.
tags=$(lintian --tag-display-limit 0 --display-info "$deb" 2>/dev/null || true)
[ -n "$tags" ] && echo "$tags"
if grep -q "^E: " <<<"$tags"; then
  echo "lintian: $(grep -c "^E: " <<<"$tags") error(s) in $(basename "$deb")"
  exit 1
fi
echo "lintian: no errors in $(basename "$deb")"
