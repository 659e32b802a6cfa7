#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from .clang-format; exits 77 (a skip for ctest) when
# clang-format is not installed. Usage: scripts/check-format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  echo "clang-format not found: format check skipped (apt-get install clang-format)"
  exit 77
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -co --exclude-standard '*.cpp' '*.h' '*.c')
else
  mapfile -t files < <(find src tools tests fuzz bench plugins plugin-sdk -name '*.cpp' -o -name '*.h' -o -name '*.c' 2>/dev/null)
fi
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
clang-format --dry-run -Werror "${files[@]}"
echo "${#files[@]} files match .clang-format"
