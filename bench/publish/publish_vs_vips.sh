#!/usr/bin/env bash
# scrib-tool publish against `vips dzsave --layout iiif3` (Debian libvips-tools) on the same
# pages with the same tile size (512), whole process, alternated as bench/lib/alternate.sh does:
# the 21 bilevel pages of the sample archive's HBT 1995/1. vips makes one page a process (its
# own threads), one after another and, for every core, N at once; publish makes the issue's
# image services (--no-pdf) with 1 and N jobs, in its own choice of formats (PNG for bilevel
# pages) and with JPEG for every page. Prints the median and least time per page, the median
# processor time (user + system, all threads and children) per page and the bytes per page.
#
#   bench/publish/publish_vs_vips.sh BUILD_DIR [RUNS]    (default 10 runs)
set -euo pipefail
source "$(dirname "$0")/../lib/alternate.sh"
[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [RUNS]" >&2; exit 1; }
build=$(cd "$1" && pwd)
runs=${2:-10}
command -v vips >/dev/null || { echo "no vips: scripts/deps.sh libvips-tools" >&2; exit 1; }
[ -x "$build/bin/scrib-tool" ] || { echo "no $build/bin/scrib-tool: build first" >&2; exit 1; }
pages=("$build"/bin/discs/HBT_ARCHIVE/HBT/9501*.TIF)
[ -f "${pages[0]}" ] || { echo "no sample archive in $build/bin: build with SCRIB_GENERATE_SAMPLE" >&2; exit 1; }
count=${#pages[@]}
cpus=$(nproc)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# Each command is a script of its own that starts from an empty output folder.
publish_script() { # NAME JOBS FORMAT
  cat >"$dir/$1.sh" <<SH
rm -rf "$dir/out-$1"
TIMEFORMAT="$1 %U %S"
{ time "$build/bin/scrib-tool" publish --db "$build/bin/db" --discs "$build/bin/discs" --config-dir "$build/bin/config" \
  --pub HBT --year 1995 --month 1 --no-pdf --jobs $2 --format $3 --out "$dir/out-$1" --base-url http://127.0.0.1/ \
  2>/dev/null; } 2>>"$dir/cpu"
SH
}
publish_script publish-auto-j1 1 auto
publish_script publish-auto-jN "$cpus" auto
publish_script publish-jpg-jN "$cpus" jpg
cat >"$dir/vips-serial.sh" <<SH
rm -rf "$dir/out-vips-serial"; mkdir "$dir/out-vips-serial"
TIMEFORMAT="vips-serial %U %S"
{ time for f in ${pages[*]}; do vips dzsave "\$f" "$dir/out-vips-serial/\$(basename "\$f" .TIF)" --layout iiif3 --tile-size 512; done 2>/dev/null; } 2>>"$dir/cpu"
SH
cat >"$dir/vips-parallel.sh" <<SH
rm -rf "$dir/out-vips-parallel"; mkdir "$dir/out-vips-parallel"
TIMEFORMAT="vips-parallel %U %S"
{ time printf '%s\n' ${pages[*]} | xargs -P $cpus -I{} sh -c 'vips dzsave "{}" "$dir/out-vips-parallel/\$(basename "{}" .TIF)" --layout iiif3 --tile-size 512' 2>/dev/null; } 2>>"$dir/cpu"
SH
names=(publish-auto-j1 publish-auto-jN publish-jpg-jN vips-serial vips-parallel)
commands=()
for n in "${names[@]}"; do commands+=("bash $dir/$n.sh"); done
time_alternated "$runs" "$dir/times"

echo "$count pages of 2550 x 3300, tiles of 512, $cpus CPUs, $runs runs each"
for n in "${names[@]}"; do
  read -r med min got < <(time_stats "$n" "$dir/times")
  cpu=$(awk -v n="$n" '$1 == n { print ($2 + $3) * 1000 }' "$dir/cpu" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  # Bytes of the image files (links counted once) and of the files as a host stores them.
  bytes=$(find "$dir/out-$n" -type f \( -name '*.jpg' -o -name '*.png' -o -name info.json \) -printf '%i %s\n' |
    sort -u | awk '{ t += $2 } END { print t }')
  files=$(find "$dir/out-$n" -type f \( -name '*.jpg' -o -name '*.png' \) | wc -l)
  printf "%-16s median %6.1f ms/page  min %6.1f ms/page  cpu %6.1f ms/page  %8.0f bytes/page  %3d files/page  runs %d\n" \
    "$n" "$(awk -v m="$med" -v c="$count" 'BEGIN { print m / c }')" "$(awk -v m="$min" -v c="$count" 'BEGIN { print m / c }')" \
    "$(awk -v m="$cpu" -v c="$count" 'BEGIN { print m / c }')" \
    "$(awk -v b="$bytes" -v c="$count" 'BEGIN { print b / c }')" $((files / count)) "$got"
done
