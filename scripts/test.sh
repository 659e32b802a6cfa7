#!/usr/bin/env bash
# Builds everything and runs the whole suite: unit and GUI tests and the format check (ctest,
# build/, preset "dev"), then the fuzz targets (clang + libFuzzer, build-fuzz/, preset "fuzz"):
# each replays its seed corpus and fuzzes for a short smoke run (SCRIB_FUZZ_SECONDS, default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)

cmake --preset dev
cmake --build --preset dev -j "$jobs"
ctest --preset dev -j "$jobs"

cmake --preset fuzz -DSCRIB_FUZZ_SECONDS="${SCRIB_FUZZ_SECONDS:-60}"
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz -j "$jobs"
