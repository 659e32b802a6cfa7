#!/usr/bin/env bash
# Builds the search benchmark's archive (10 publications x 100,000 records, master files,
# w2r.bin and the SQLite comparison database) into DIR.
# Usage: bench/search/make_data.sh BUILD_DIR DIR [RECORDS_PER_PUBLICATION]
set -euo pipefail
build=${1:?build directory}
out=${2:?output directory}
cmake --build "$build" --target search_bench_data search_bench
mkdir -p "$out"
time "$build/bin/search_bench_data" "$out" "${3:-100000}"
