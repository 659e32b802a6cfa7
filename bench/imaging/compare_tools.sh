#!/usr/bin/env bash
# Whole-process comparison on the benchmark's text-dense page: scrib-tool render (800 wide,
# fit width, scale to gray) against vipsthumbnail -s 800x and ImageMagick convert -resize 800x,
# the three alternated run by run so that a change in machine load hits all of them alike.
#
#   bench/imaging/compare_tools.sh [BUILD_DIR] [RUNS] [PAGE.TIF]   (defaults: build, 40, the
#                                                    benchmark's generated page)
#   BEFORE=OTHER_BUILD_DIR bench/imaging/compare_tools.sh ...   also OTHER_BUILD_DIR's scrib-tool,
#                                                    alternated with the rest ("before")
#
# Needs libvips-tools and imagemagick (bench-only; see docs/performance.md). The real
# ImageMagick binary is called by path, so no wrapper on PATH is timed with it.
set -euo pipefail
source "$(dirname "$0")/../lib/alternate.sh"
build=${1:-build}
runs=${2:-40}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$build/bin/scrib_imaging_bench" --write-pages "$dir" >/dev/null
[ $# -ge 3 ] && cp "$3" "$dir/page.tif"
convert_bin=/usr/bin/convert-im6.q16
[ -x "$convert_bin" ] || convert_bin=/usr/bin/convert

names=(scrib-tool vipsthumbnail convert)
commands=(
  "$build/bin/scrib-tool render $dir/page.tif --out $dir/scrib.png"
  "vipsthumbnail $dir/page.tif -s 800x -o $dir/vips.png"
  "$convert_bin $dir/page.tif -resize 800x $dir/im.png"
)
if [ -n "${BEFORE:-}" ]; then
  names+=(before)
  commands+=("$BEFORE/bin/scrib-tool render $dir/page.tif --out $dir/before.png")
fi
time_alternated "$runs" "$dir/times"
declare -A median
for name in "${names[@]}"; do
  read -r med min count < <(time_stats "$name" "$dir/times")
  median[$name]=$med
  printf "%-14s median %8.2f ms   min %8.2f ms   runs %d\n" "$name" "$med" "$min" "$count"
done
awk -v s="${median[scrib-tool]}" -v v="${median[vipsthumbnail]}" -v c="${median[convert]}" \
  'BEGIN { printf "vipsthumbnail / scrib-tool: %.1fx   convert / scrib-tool: %.1fx\n", v / s, c / s }'
echo "scrib-tool render prints: $("$build/bin/scrib-tool" render "$dir/page.tif" --out "$dir/scrib.png")"
echo "PNG bytes: scrib-tool $(stat -c %s "$dir/scrib.png"), vipsthumbnail $(stat -c %s "$dir/vips.png"), convert $(stat -c %s "$dir/im.png")${BEFORE:+, before $(stat -c %s "$dir/before.png")}"
