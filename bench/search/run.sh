#!/usr/bin/env bash
# Runs every search benchmark in its own process, so that each peak_rss_MB is that
# benchmark's own peak. Usage: bench/search/run.sh BUILD_DIR DATA_DIR
set -euo pipefail
build=${1:?build directory}
export SCRIB_SEARCH_BENCH_DATA=${2:?data directory}
bench="$build/bin/search_bench"
for name in $("$bench" --benchmark_list_tests); do
    "$bench" --benchmark_filter="^${name}\$" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
        2>/dev/null | grep -E "_median|ERROR" || true
done
