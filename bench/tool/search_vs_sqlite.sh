#!/usr/bin/env bash
# Whole-process comparison of `scrib-tool search` with the sqlite3 command line on the search
# benchmark's archive (bench/search/make_data.sh): the same records as master files and as an
# SQLite database with an FTS5 table of their indexed word roots. Four queries, each printing
# every row it finds (title, publication, year, month, author, call sign, column); the two
# programs alternate run by run so that a change in machine load hits both alike. Before timing,
# each query's rows are checked to be the same records in both (title, publication and year).
#
#   bench/tool/search_vs_sqlite.sh BUILD_DIR DATA_DIR [RUNS]   (default 40 runs)
#
# Needs sqlite3 (the command line) and python3 (for the word roots, from libstemmer).
set -euo pipefail
build=${1:?build directory}
data=${2:?data directory (bench/search/make_data.sh)}
runs=${3:-40}
tool="$build/bin/scrib-tool"
db="$data/db"
sqlite_db="$data/fts.sqlite"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

word() { awk -v k="$1" '$1 == k { print $2 }' "$data/queries.txt"; }
# The root the indexer files a word under: the English stemmer on its first 10 letters.
root() {
  python3 - "$1" <<'PY'
import ctypes, sys
lib = ctypes.CDLL("libstemmer.so.0d")
lib.sb_stemmer_new.restype = ctypes.c_void_p
lib.sb_stemmer_new.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
lib.sb_stemmer_stem.restype = ctypes.c_void_p
lib.sb_stemmer_stem.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
lib.sb_stemmer_length.argtypes = [ctypes.c_void_p]
s = lib.sb_stemmer_new(b"english", b"ISO_8859_1")
key = sys.argv[1][:10].lower().encode("latin-1")
stem = lib.sb_stemmer_stem(s, key, len(key))
print(ctypes.string_at(stem, lib.sb_stemmer_length(s)).decode("latin-1").upper())
PY
}

rare=$(word rare)
common=$(word common)
second=$(word second)
# A call sign of middling frequency without a portable suffix, as bench/search picks it.
call=$(sqlite3 "$sqlite_db" "SELECT call FROM recs WHERE call NOT LIKE '%/%' GROUP BY call ORDER BY count(*) DESC LIMIT 1 OFFSET 2000")
columns="r.title, r.pub, r.year, r.month, r.ulast, r.first, r.call, r.col"
match="SELECT $columns FROM fts JOIN recs r ON r.id = fts.rowid WHERE fts MATCH"

names=("rare word" "two words" "call sign" "author Sm*")
scrib=(
  "--title $rare"
  "--title $common $second"
  "--call $call"
  "--last Sm*"
)
sql=(
  "$match '\"$(root "$rare")\"'"
  "$match '\"$(root "$common")\" \"$(root "$second")\"'"
  "SELECT $columns FROM recs r WHERE r.call = '$call' OR (r.call >= '$call/' AND r.call < '${call}0')"
  "SELECT $columns FROM recs r WHERE r.ulast >= 'SM' AND r.ulast < 'SN'"
)

run_scrib() { # the title words go in as one argument
  local i=$1
  case $i in
    1) "$tool" search --db "$db" --order found --title "$common $second" ;;
    *) "$tool" search --db "$db" --order found ${scrib[$i]} ;;
  esac
}
run_sqlite() { sqlite3 -readonly -separator $'\t' "$sqlite_db" "${sql[$1]}"; }

echo "scrib-tool: $tool ($(ldd "$tool" | wc -l) shared objects)"
echo "sqlite3:    $(command -v sqlite3) $(sqlite3 --version | cut -d' ' -f1)"
for i in "${!names[@]}"; do
  # Same records: title, publication number and year of every row, in any order.
  run_scrib "$i" | awk -F'\t' '{ sub(/^P/, "", $2); print $1 "\t" $2 "\t" $3 }' | sort >"$work/scrib.$i"
  run_sqlite "$i" | awk -F'\t' '{ print $1 "\t" $2 "\t" $3 }' | sort >"$work/sqlite.$i"
  if cmp -s "$work/scrib.$i" "$work/sqlite.$i"; then same=yes; else same=NO; fi
  printf "%-11s rows %7d  same rows: %s\n" "${names[$i]}" "$(wc -l <"$work/scrib.$i")" "$same"
done

for ((r = 0; r < runs; r++)); do
  for i in "${!names[@]}"; do
    start=$EPOCHREALTIME
    run_scrib "$i" >/dev/null
    middle=$EPOCHREALTIME
    run_sqlite "$i" >/dev/null
    end=$EPOCHREALTIME
    awk -v q="$i" -v a="$start" -v b="$middle" -v c="$end" \
      'BEGIN { printf "%s scrib %.3f\n%s sqlite %.3f\n", q, (b - a) * 1000, q, (c - b) * 1000 }' >>"$work/times"
  done
done

stat() { # median and minimum of query $1, program $2
  awk -v q="$1" -v p="$2" '$1 == q && $2 == p { print $3 }' "$work/times" | sort -n |
    awk '{ v[NR] = $1 } END { printf "%8.2f ms (min %6.2f)", v[int((NR + 1) / 2)], v[1] }'
}
echo "whole process, median of $runs runs alternated ($(nproc) CPUs, load $(cut -d' ' -f1-3 /proc/loadavg))"
printf "%-11s %-28s %-28s\n" query scrib-tool sqlite3
for i in "${!names[@]}"; do
  printf "%-11s %-28s %-28s\n" "${names[$i]}" "$(stat "$i" scrib)" "$(stat "$i" sqlite)"
done
