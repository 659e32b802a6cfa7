# Whole-process timing of shell commands, alternated run by run so that a change in machine load
# hits each command alike. Sourced by the comparison scripts.

# time_alternated RUNS FILE: after one warm-up run of each entry of the caller's `commands` array
# (the page cache and the libraries), runs them in turn RUNS times and appends a line
# "NAME MILLISECONDS" per run to FILE, NAME from the caller's `names` array. Each round runs them
# in a new order (shuffled, the same shuffles on every call), and each run starts after a `sync`
# (not timed): a command that flushes its file to disk would otherwise also pay for what the
# ones before it left unwritten.
time_alternated() {
  local runs=$1 file=$2 n=${#commands[@]} r k j t i c start end
  local order=()
  for c in "${commands[@]}"; do $c >/dev/null; done
  RANDOM=1
  for ((r = 0; r < runs; r++)); do
    order=("${!commands[@]}")
    for ((k = n - 1; k > 0; k--)); do
      j=$((RANDOM % (k + 1)))
      t=${order[$k]} order[$k]=${order[$j]} order[$j]=$t
    done
    for i in "${order[@]}"; do
      sync
      start=$EPOCHREALTIME
      ${commands[$i]} >/dev/null
      end=$EPOCHREALTIME
      echo "${names[$i]} $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", (b - a) * 1000 }')" >>"$file"
    done
  done
}

# time_stats NAME FILE: prints "MEDIAN MIN COUNT" of NAME's times in FILE.
time_stats() {
  awk -v n="$1" '$1 == n { print $2 }' "$2" | sort -n |
    awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)], v[1], NR }'
}
