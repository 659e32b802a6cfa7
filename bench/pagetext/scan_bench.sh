#!/usr/bin/env bash
# Recognition of scan-like pages: this program (scrib-tool ocr and its text search) beside the
# tesseract command line on the same images. From PAGES (default 12) dense pages of the sample
# archive it makes one set of pages per kind of damage with ImageMagick, recognises every set
# with both, and scores them against the sample's true text (bench/pagetext/scan_quality):
# word recall, character error rate, search recall and false hits, CPU time per page.
# Sets run in parallel, JOBS (default: all CPUs) at a time, each recogniser on one CPU.
# Usage: bench/pagetext/scan_bench.sh BUILD_DIR SAMPLE_DIR [JOBS [PAGES]]
#   (needs the packages imagemagick and tesseract-ocr; KEEP=DIR keeps the work in DIR)
set -euo pipefail
build=$(realpath "${1:?build directory}")
sample=$(realpath "${2:?sample archive (scrib-tool sample --out DIR)}")
jobs=${3:-$(nproc)}
count=${4:-12}
if [ -n "${KEEP:-}" ]; then
    work=$(realpath -m "$KEEP")
    rm -rf "$work"
    mkdir -p "$work"
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi
im=""
for c in magick /usr/bin/convert convert; do
    if "$c" -version 2>/dev/null | grep -q ImageMagick; then im=$c; break; fi
done
[ -n "$im" ] || { echo "ImageMagick is needed (apt-get install imagemagick)" >&2; exit 1; }
command -v tesseract >/dev/null || { echo "tesseract is needed (apt-get install tesseract-ocr)" >&2; exit 1; }

# The pages: every k-th of the pages with the most body text, in disc and file order.
awk -F'\t' '$3 == "body" { n[$1 "\t" $2] += split($8, a, " ") } END { for (k in n) if (n[k] >= 400) print k }' \
    "$sample/page-truth.tsv" | sort >"$work/dense.tsv"
total=$(wc -l <"$work/dense.tsv")
awk -v n="$count" -v t="$total" 'NR == 1 || (NR - 1) % int(t / n) == 0 { if (c++ < n) print }' \
    "$work/dense.tsv" >"$work/pages.tsv"

# name | what is done to the 8-bit gray page | scale | degrees | format (g4 or jpeg QUALITY)
sets=(
    "clean||1|0|g4"
    "noise-light|-blur 0x0.8 ( +clone -fill gray50 -colorize 100 -attenuate 5 +noise Gaussian ) -compose Mathematics -define compose:args=0,1,1,-0.5 -composite|1|0|g4"
    "noise-strong|-blur 0x0.8 ( +clone -fill gray50 -colorize 100 -attenuate 8 +noise Gaussian ) -compose Mathematics -define compose:args=0,1,1,-0.5 -composite|1|0|g4"
    "blur-thick|-blur 0x1.5 -threshold 75%|1|0|g4"
    "blur-broken|-blur 0x1.2 -threshold 24%|1|0|g4"
    "skew-0.7|-virtual-pixel white -distort SRT 0.7|1|0.7|g4"
    "skew-2|-virtual-pixel white -distort SRT 2|1|2|g4"
    "specks-1px|( +clone -fill white -colorize 100 -attenuate 1 +noise Random -channel G -separate +channel -threshold 99.8% -negate ) -compose Darken -composite|1|0|g4"
    "specks-3x3|( +clone -fill white -colorize 100 -attenuate 1 +noise Random -channel G -separate +channel -threshold 99.97% -negate -morphology Erode Square:1 ) -compose Darken -composite|1|0|g4"
    "dpi-200|-filter Triangle -resize 66.6667% -density 200|0.666667|0|g4"
    "dpi-150|-filter Triangle -resize 50% -density 150|0.5|0|g4"
    "jpeg-40||1|0|jpeg 40"
    "jpeg-15||1|0|jpeg 15"
)

make_set() { # one line of sets
    IFS='|' read -r name ops scale degrees format <<<"$1"
    local dir="$work/$name"
    mkdir -p "$dir/db" "$dir/cli"
    cp "$sample"/db/*.DAT "$sample/db/w2r.bin" "$dir/db/"
    cp "$work/pages.tsv" "$dir/pages.tsv"
    printf 'scale %s\nrotate %s\n' "$scale" "$degrees" >"$dir/set.conf"
    local seed=1
    while IFS=$'\t' read -r label file; do
        local in="$sample/discs/$label/$file" out="$dir/discs/$label/$file"
        mkdir -p "$(dirname "$out")" "$(dirname "$dir/cli/$label/$file")"
        seed=$((seed + 1))
        # shellcheck disable=SC2086 # the operations are words
        if [ "${format%% *}" = jpeg ]; then
            "$im" "$in" -colorspace Gray -depth 8 $ops -quality "${format#jpeg }" "${out%.TIF}.jpg"
            echo "jpeg 1" >"$dir/set.conf.jpeg"
        else
            "$im" "$in" -seed "$seed" -colorspace Gray -depth 8 $ops -threshold 50% -type Bilevel \
                -compress Group4 "$out"
        fi
    done <"$dir/pages.tsv"
    [ -f "$dir/set.conf.jpeg" ] && cat "$dir/set.conf.jpeg" >>"$dir/set.conf" && rm "$dir/set.conf.jpeg"
    local first
    first=$(find "$dir/discs" -type f | head -1)
    echo "size $(identify -format '%w %h' "$first")" >>"$dir/set.conf"
}
export -f make_set
export work sample im

echo "pages: $(wc -l <"$work/pages.tsv") of $total with at least 400 body words; making ${#sets[@]} sets"
printf '%s\n' "${sets[@]}" | xargs -d '\n' -P "$jobs" -I{} bash -c 'make_set "$1"' _ {}

run_ours() { # set name
    local dir="$work/$1"
    SCRIB_DISCS_DIR="$dir/discs" /usr/bin/time -f "%e %U %S" -o "$dir/ours.time" \
        "$build/bin/scrib-tool" ocr --db "$dir/db" --config-dir "$sample/config" --jobs 1 >"$dir/ours.log" 2>&1
}
run_cli() { # set name
    local dir="$work/$1"
    /usr/bin/time -f "%e %U %S" -o "$dir/cli.time" env OMP_THREAD_LIMIT=1 bash -c '
        while IFS=$'"'\t'"' read -r label file; do
            img="$0/discs/$label/$file"; [ -f "$img" ] || img="${img%.TIF}.jpg"
            tesseract "$img" "$0/cli/$label/$file" --psm 3 --oem 1 tsv >/dev/null 2>&1
        done <"$0/pages.tsv"' "$dir"
}
export -f run_ours run_cli
export build
for s in "${sets[@]}"; do
    echo "run_ours ${s%%|*}"
    echo "run_cli ${s%%|*}"
done | xargs -P "$jobs" -I{} bash -c '{}'

echo
echo "| set | recogniser | words | recall | CER | search recall | false hits | CPU a page |"
echo "|---|---|---|---|---|---|---|---|"
for s in "${sets[@]}"; do
    "$build/bin/scan_quality" "$work/${s%%|*}" "$sample/page-truth.tsv" "$work/clean/cli"
done
