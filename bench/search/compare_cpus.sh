#!/usr/bin/env bash
# Runs the search benchmarks of two builds in turn, restricted to 1 CPU and to 2 CPUs
# (taskset), for ROUNDS rounds, and prints each query's median wall time per build and CPU
# set, with SQLite's median from the same processes. The builds alternate run by run, so that
# the load of a shared machine falls on both alike.
# Usage: bench/search/compare_cpus.sh OLD_BUILD NEW_BUILD DATA_DIR [ROUNDS] [CPU_SETS...]
set -euo pipefail
old=${1:?old build directory}
new=${2:?new build directory}
export SCRIB_SEARCH_BENCH_DATA=${3:?data directory}
rounds=${4:-5}
shift $(($# < 4 ? $# : 4))
cpusets=("$@")
[ ${#cpusets[@]} -gt 0 ] || cpusets=(0 0,1)
export SCRIB_SEARCH_BENCH_NO_CHECK=1
out=$(mktemp)
for ((r = 1; r <= rounds; ++r)); do
    for cpus in "${cpusets[@]}"; do
        for build in "$old" "$new"; do
            taskset -c "$cpus" "$build/bin/search_bench" --benchmark_filter='BM_Scrib|BM_Sqlite/|BM_Sqlite_' --benchmark_min_time=0.2 --benchmark_color=false 2>/dev/null \
                | awk -v b="$build" -v c="$cpus" '/^BM_/ && $3 == "ms" {print c, b, $1, $2}' >>"$out"
        done
    done
done
# One line per query and CPU set: the medians of old Scrib, new Scrib and SQLite (both builds).
python3 - "$out" "$old" "$new" <<'PY'
import sys, statistics, collections
path, old, new = sys.argv[1:4]
t = collections.defaultdict(list)
for line in open(path):
    cpus, build, name, ms = line.split()
    scrib = name.startswith('BM_Scrib')
    query = name.split('/')[-1].replace('BM_Scrib_', '').replace('BM_Sqlite_', '')
    key = 'sqlite' if not scrib else ('old' if build == old else 'new')
    t[(cpus, query, key)].append(float(ms))
rows = sorted({(c, q) for c, q, _ in t})
print('cpus query old_scrib_ms new_scrib_ms sqlite_ms (medians; runs per column)')
for c, q in rows:
    m = lambda k: '%.3f(%d)' % (statistics.median(t[(c, q, k)]), len(t[(c, q, k)])) if t[(c, q, k)] else '-'
    print(c, q, m('old'), m('new'), m('sqlite'))
PY
rm -f "$out"
