#!/usr/bin/env bash
# The unit and GUI tests once more, built with AddressSanitizer + UndefinedBehaviorSanitizer
# (build-asan/, preset "asan").
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"
