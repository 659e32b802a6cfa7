#!/usr/bin/env bash
# Recognition quality over the sample archive: recognises a copy of it and scores the index
# against page-truth.tsv (bench/pagetext/ocr_quality). The sample's own JPEG pages are covers
# only, so the pages of the disc RCM_1996 are also turned into grayscale JPEG files (quality 80,
# as the sample writes JPEG) to score body text on JPEG pages.
# Usage: bench/pagetext/quality.sh BUILD_DIR SAMPLE_DIR [JOBS]   (needs ImageMagick's convert)
set -euo pipefail
build=$(realpath "${1:?build directory}")
sample=$(realpath "${2:?sample archive (scrib-tool sample --out DIR)}")
jobs=${3:-6}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/db"
cp "$sample"/db/*.DAT "$sample/db/w2r.bin" "$work/db/"
cp -r "$sample/discs" "$work/discs"
for f in "$work"/discs/RCM_1996/RCM/*.TIF; do
    convert "$f" -colorspace Gray -depth 8 -quality 80 "${f%.TIF}.jpg"
    rm "$f"
done
awk -F'\t' 'BEGIN { OFS = "\t" } $1 == "RCM_1996" { sub(/\.TIF$/, ".jpg", $2) } { print }' \
    "$sample/page-truth.tsv" >"$work/truth.tsv"
SCRIB_DISCS_DIR="$work/discs" "$build/bin/scrib-tool" ocr --db "$work/db" --config-dir "$sample/config" --jobs "$jobs"
"$build/bin/ocr_quality" "$work/db" "$work/truth.tsv"
ls -l "$work"/db/*.ptx
echo "page images: $(find "$work/discs" -type f -print0 | du -cb --files0-from=- | tail -1 | cut -f1) bytes"
