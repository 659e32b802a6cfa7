#!/usr/bin/env bash
# Two builds' printing against each other, whole process: each build's scrib-tool prints pages
# 1-10 of the sample archive's RCM 1995/5 to PDF (the same archive, BUILD_DIR's), with tiff2pdf
# over the same ten page files for scale; the runs alternated as bench/lib/alternate.sh does.
#
#   bench/print/print_builds.sh BUILD_DIR OTHER_BUILD_DIR [RUNS]    (default 60 runs)
set -euo pipefail
source "$(dirname "$0")/../lib/alternate.sh"
[ $# -ge 2 ] || { echo "usage: $0 BUILD_DIR OTHER_BUILD_DIR [RUNS]" >&2; exit 1; }
one=$1
two=$2
runs=${3:-60}
for build in "$one" "$two"; do
  [ -x "$build/bin/scrib-tool" ] || { echo "no $build/bin/scrib-tool: build first" >&2; exit 1; }
done
sample="$one/bin/discs/RCM_1995/RCM"
[ -d "$sample" ] || { echo "no sample archive in $one/bin: build with SCRIB_GENERATE_SAMPLE" >&2; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/config"
tiffcp "$sample"/95050{03..12}.TIF "$dir/ten.tif"

print() {
  echo "$1/bin/scrib-tool print --db $one/bin/db --discs $one/bin/discs --config-dir $dir/config --pub RCM" \
    "--year 1995 --month 5 --pages 1-10 --out $dir/$2.pdf"
}
t2p="tiff2pdf -o $dir/t2p.pdf $dir/ten.tif"
names=(one two tiff2pdf)
commands=("$(print "$one" one)" "$(print "$two" two)" "$t2p")
time_alternated "$runs" "$dir/times"
cmp -s "$dir/one.pdf" "$dir/two.pdf" || echo "note: the two builds' PDF files differ"
for pair in "one:$one" "two:$two" "tiff2pdf:tiff2pdf"; do
  read -r med min count < <(time_stats "${pair%%:*}" "$dir/times")
  printf "10 pages  %-28s median %6.1f ms   min %6.1f ms   runs %d\n" "${pair#*:}" "$med" "$min" "$count"
done
