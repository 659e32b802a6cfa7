#!/usr/bin/env bash
# Builds everything and runs the whole suite: unit and GUI tests (ctest, build/), then the fuzz
# targets (clang + libFuzzer, build-fuzz/): each replays its seed corpus and fuzzes for a short
# smoke run (SCRIB_FUZZ_SECONDS, default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DSCRIB_WARNINGS_AS_ERRORS=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DSCRIB_FUZZ=ON -DSCRIB_BUILD_GUI=OFF -DSCRIB_FUZZ_SECONDS="${SCRIB_FUZZ_SECONDS:-60}"
cmake --build build-fuzz -j "$jobs"
ctest --test-dir build-fuzz --output-on-failure -j "$jobs" -L fuzz
