#!/usr/bin/env bash
# PNG sizes of scrib-tool render over every page of an archive's disc folders (800 wide, fit
# width, scale to gray: the default), against the 8-bit stored (uncompressed) PNG the hand-written
# encoder used to write for the same bitmap. Prints the totals, the median, the worst and how many
# pages come out at least tenfold smaller.
#
#   bench/imaging/png_sizes.sh [BUILD_DIR] [DISCS_DIR] [JOBS]   (defaults: build,
#                                                  BUILD_DIR/bin/discs, 4)
set -euo pipefail
build=${1:-build}
discs=${2:-$build/bin/discs}
jobs=${3:-4}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
tool=$(realpath "$build/bin/scrib-tool")
# Page files by their TIFF name: a page stored only as JPEG is opened through that name too.
find "$discs" -type f \( -iname '*.tif' -o -iname '*.jpg' \) | sed 's/\.[^.]*$//' | sort -u >"$dir/pages"
render() {
  local name=$1 out
  out=$(mktemp -p "$2" XXXXXX.png)
  if [ -e "$name.TIF" ]; then page=$name.TIF; elif [ -e "$name.tif" ]; then page=$name.tif; else page=$name.TIF; fi
  read -r w h _ < <("$3" render "$page" --out "$out")
  echo "$w $h $(stat -c %s "$out")"
  rm -f "$out"
}
export -f render
xargs -P "$jobs" -I{} bash -c 'render "$@"' _ {} "$dir" "$tool" <"$dir/pages" >"$dir/sizes"
# Stored PNG: signature, IHDR, one IDAT, IEND; zlib header and Adler-32; 5 bytes a stored block
# of at most 65,535 bytes; rows of a filter byte and width bytes.
awk '{
  raw = ($1 + 1) * $2; stored = 8 + 25 + 12 + 12 + 2 + 4 + raw + 5 * int((raw + 65534) / 65535)
  printf "%.4f %d %d\n", stored / $3, $3, stored
}' "$dir/sizes" | sort -n | awk '{
  n++; total += $2; totalStored += $3; ratio[n] = $1
  if ($1 >= 10) ten++
}
END {
  printf "pages %d   PNG %d bytes (mean %d)   stored %d bytes   %.1fx smaller overall\n", n, total, total / n, totalStored, totalStored / total
  printf "per page: median %.1fx   worst %.1fx   at least tenfold %d of %d\n", ratio[int((n + 1) / 2)], ratio[1], ten + 0, n
}'
