#!/usr/bin/env bash
# The unit and GUI tests once more, built with AddressSanitizer + UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
cmake -S . -B build-asan -G Ninja -DSCRIB_SANITIZE=ON -DSCRIB_BUILD_BENCH=OFF \
      -DSCRIB_GENERATE_SAMPLE=OFF -DCMAKE_BUILD_TYPE=Debug
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
