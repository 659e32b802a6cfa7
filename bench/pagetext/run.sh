#!/usr/bin/env bash
# Recognition throughput: scrib-tool ocr against the tesseract command line on the same pages,
# one core each (pinned with taskset), then scrib-tool ocr with 1, 2, 4 and 8 jobs on as many
# cores. The pages are the N (default 8) largest, densest Group 4 pages of the sample's RCM_1995
# disc for the one-core comparison, and the S (default 32) largest for the jobs, copied into a
# scratch disc folder (the catalogue's other pages are then missing and skipped).
# Usage: bench/pagetext/run.sh BUILD_DIR SAMPLE_DIR [N [S]]   (needs the tesseract-ocr package)
set -euo pipefail
build=$(realpath "${1:?build directory}")
sample=$(realpath "${2:?sample archive (scrib-tool sample --out DIR)}")
n=${3:-8}
s=${4:-32}
tool="$build/bin/scrib-tool"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/discs/RCM_1995/RCM" "$work/config" "$work/db"
cp "$sample"/db/*.DAT "$sample/db/w2r.bin" "$work/db/"
use() { # copies the N largest pages into the disc folder
    rm -f "$work"/discs/RCM_1995/RCM/*
    mapfile -t pages < <(ls -S "$sample"/discs/RCM_1995/RCM/*.TIF | head -n "$1")
    cp "${pages[@]}" "$work/discs/RCM_1995/RCM/"
    echo "pages: ${#pages[@]} G4 pages, $(cat "${pages[@]}" | wc -c) bytes"
}
cpu=$(taskset -pc $$ | awk -F': ' '{ print $2 }' | cut -d, -f1 | cut -d- -f1)

# user+sys seconds and wall seconds of a command
measure() { /usr/bin/time -f "%e %U %S" "$@" 2>&1 >/dev/null | tail -1; }
report() { # label, "wall user sys", pages
    read -r wall user sys <<<"$2"
    awk -v l="$1" -v w="$wall" -v u="$user" -v s="$sys" -v p="$3" \
        'BEGIN { printf "%-44s wall %6.1f s  cpu %6.1f s  %.2f s cpu/page  %.3f pages/s\n", l, w, u + s, (u + s) / p, p / w }'
}
ocr() { # jobs, cores
    rm -f "$work"/db/*.ptx "$work"/db/*.journal
    SCRIB_DISCS_DIR="$work/discs" measure taskset -c "$2" "$tool" ocr --db "$work/db" --config-dir "$work/config" \
        --pub RCM --jobs "$1"
}
use "$n"
echo "== one core (cpu $cpu)"
report "tesseract CLI, OMP_THREAD_LIMIT=1" "$(measure taskset -c "$cpu" env OMP_THREAD_LIMIT=1 bash -c \
    'for f in "$0"/*.TIF; do tesseract "$f" - --psm 3 --oem 1 >/dev/null 2>&1; done' "$work/discs/RCM_1995/RCM")" "${#pages[@]}"
report "tesseract CLI, its own OpenMP threads" "$(measure taskset -c "$cpu" bash -c \
    'for f in "$0"/*.TIF; do tesseract "$f" - --psm 3 --oem 1 >/dev/null 2>&1; done' "$work/discs/RCM_1995/RCM")" "${#pages[@]}"
report "scrib-tool ocr --jobs 1" "$(ocr 1 "$cpu")" "${#pages[@]}"
use "$s"
echo "== jobs on as many cores"
for j in 1 2 4 8; do
    report "scrib-tool ocr --jobs $j (cores 0-$((j - 1)))" "$(ocr "$j" "0-$((j - 1))")" "${#pages[@]}"
done
