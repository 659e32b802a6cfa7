#!/usr/bin/env bash
# Runs the search benchmarks: first once in one process, checking each query's result set
# against SQLite's (same_set=1), then every benchmark in its own process without that check,
# so that each peak_rss_MB is that benchmark's own peak.
# Usage: bench/search/run.sh BUILD_DIR DATA_DIR
set -euo pipefail
build=${1:?build directory}
export SCRIB_SEARCH_BENCH_DATA=${2:?data directory}
bench="$build/bin/search_bench"
echo "== result sets"
"$bench" --benchmark_filter='BM_Scrib/' --benchmark_min_time=0.01 2>/dev/null | grep -E "^BM_" || true
echo "== time and peak memory (median of 3, one process each)"
for name in $("$bench" --benchmark_list_tests); do
    SCRIB_SEARCH_BENCH_NO_CHECK=1 "$bench" --benchmark_filter="^${name}\$" --benchmark_repetitions=3 \
        --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "_median|ERROR" || true
done
