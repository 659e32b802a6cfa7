#!/usr/bin/env bash
# The manual pages against the programs: every scrib-tool command and every option its --help
# names must be in scrib-tool.1, every option of scrib --help in scrib.1, and the version of both pages must be the programs' version.
# Usage: scripts/check-man-pages.sh BIN_DIR MAN_DIR
set -euo pipefail
bin=$1
man=$2
page=$(sed 's/\\-/-/g' "$man/scrib-tool.1")
fail=0
commands=$("$bin/scrib-tool" --help | awk '/^Commands:/ { on = 1; next } on && NF { print $1 }')
[ -n "$commands" ] || { echo "no commands in scrib-tool --help"; exit 1; }
for c in $commands; do
  if ! grep -Eq "^\.(B|BI|TP).*\\b$c\\b" <<<"$page"; then
    echo "scrib-tool.1: command $c not described"
    fail=1
  fi
  for opt in $("$bin/scrib-tool" "$c" --help | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u); do
    if ! grep -q -- "$opt" <<<"$page"; then
      echo "scrib-tool.1: $c $opt not described"
      fail=1
    fi
  done
done
version=$("$bin/scrib-tool" --version | awk '{ print $2 }')
for f in scrib.1 scrib-tool.1; do
  grep -q "^\.TH .*\"Scrib $version\"" "$man/$f" || { echo "$f: not for version $version"; fail=1; }
done
viewer_options=$("$bin/scrib" --help | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u)
[ -n "$viewer_options" ] || { echo "no options in scrib --help"; exit 1; }
for opt in $viewer_options; do
  sed 's/\\-/-/g' "$man/scrib.1" | grep -q -- "$opt" || { echo "scrib.1: $opt not described"; fail=1; }
done
[ "$fail" -eq 0 ] && echo "manual pages cover: $(echo $commands)"
exit "$fail"
