#!/usr/bin/env bash
# Printing an article to PDF, whole process: scrib-tool print against tiff2pdf over the same
# page files (alternated run by run, so that a change in machine load hits both alike), and
# the peak resident size of a 10-page and a 100-page print.
#
#   bench/print/print_compare.sh [BUILD_DIR] [RUNS]      (defaults: build, 15)
#
# The archive: one issue of 100 pages whose files are the sample archive's RCM 1995 pages
# (bilevel CCITT G4, 2550 x 3300 at 300 dpi) taken in turn, an article on pages 1-10 and one
# on pages 1-100. tiff2pdf gets the same pages as one multi-page TIFF (made beforehand with
# tiffcp, not timed); by default it copies the G4 data into the PDF as it is, with -n it
# decodes and encodes every page again. Needs libtiff-tools (bench only).
set -euo pipefail
source "$(dirname "$0")/../lib/alternate.sh"
build=${1:-build}
runs=${2:-15}
tool="$build/bin/scrib-tool"
sample="$build/bin/discs/RCM_1995/RCM"
[ -x "$tool" ] || { echo "no $tool: build first" >&2; exit 1; }
[ -d "$sample" ] || { echo "no sample archive in $build/bin: build with SCRIB_GENERATE_SAMPLE" >&2; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

mkdir -p "$dir/discs/BEN_1995/BEN" "$dir/db" "$dir/config"
cat >"$dir/BEN.cat" <<'CAT'
short BEN
title Print Benchmark
publisher VELD Press
disc 1995 BEN_1995
issue 1995 1 BEN
pages 100 1 0
records
CAT
printf '1\t1995\t1\t1\t1-10\tTen pages\t\tSmith\tJohn\tW1ABC\t\n' >>"$dir/BEN.cat"
printf '2\t1995\t1\t1\t1-100\tA hundred pages\t\tSmith\tJohn\tW1ABC\t\n' >>"$dir/BEN.cat"
"$tool" mkdb --out "$dir/db" "$dir/BEN.cat" >/dev/null
mapfile -t pages < <(ls "$sample"/*.TIF | sort)
for ((n = 1; n <= 100; n++)); do
  cp "${pages[$(((n - 1) % ${#pages[@]}))]}" "$(printf '%s/discs/BEN_1995/BEN/9501%03d.TIF' "$dir" "$n")"
done
tiffcp "$dir"/discs/BEN_1995/BEN/95010{01..10}.TIF "$dir/ten.tif"
tiffcp "$dir"/discs/BEN_1995/BEN/9501*.TIF "$dir/hundred.tif"

print() { "$tool" print --db "$dir/db" --discs "$dir/discs" --config-dir "$dir/config" --pub BEN --record "$1" --out "$2"; }

names=(scrib-tool tiff2pdf tiff2pdf-n)
commands=(
  "print 1 $dir/scrib.pdf"
  "tiff2pdf -o $dir/t2p.pdf $dir/ten.tif"
  "tiff2pdf -n -o $dir/t2pn.pdf $dir/ten.tif"
)
time_alternated "$runs" "$dir/times"
declare -A median
for name in "${names[@]}"; do
  read -r med min count < <(time_stats "$name" "$dir/times")
  median[$name]=$med
  printf "10 pages  %-11s median %8.1f ms   min %8.1f ms   runs %d\n" "$name" "$med" "$min" "$count"
done
awk -v s="${median[scrib-tool]}" -v t="${median[tiff2pdf]}" -v n="${median[tiff2pdf-n]}" \
  'BEGIN { printf "scrib-tool / tiff2pdf: %.1fx   scrib-tool / tiff2pdf -n: %.2fx\n", s / t, s / n }'
printf "PDF sizes (10 pages): scrib-tool %d bytes, tiff2pdf %d bytes, tiff2pdf -n %d bytes\n" \
  "$(stat -c %s "$dir/scrib.pdf")" "$(stat -c %s "$dir/t2p.pdf")" "$(stat -c %s "$dir/t2pn.pdf")"

rss() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
rss10=$(rss "$tool" print --db "$dir/db" --discs "$dir/discs" --config-dir "$dir/config" --pub BEN --record 1 --out "$dir/r10.pdf")
start=$EPOCHREALTIME
rss100=$(rss "$tool" print --db "$dir/db" --discs "$dir/discs" --config-dir "$dir/config" --pub BEN --record 2 --out "$dir/r100.pdf")
end=$EPOCHREALTIME
printf "peak RSS: 10 pages %d kB, 100 pages %d kB (%.2fx); 100 pages took %.0f ms, PDF %d bytes\n" "$rss10" "$rss100" \
  "$(awk -v a="$rss10" -v b="$rss100" 'BEGIN { print b / a }')" \
  "$(awk -v a="$start" -v b="$end" 'BEGIN { print (b - a) * 1000 }')" "$(stat -c %s "$dir/r100.pdf")"
