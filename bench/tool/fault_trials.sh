#!/usr/bin/env bash
# The fault trials, by hand: kill -9 at random moments of mkdb, print, sample and ocr; the lock
# race between ocr and mkdb; sample on a full disk; and a loop that copies new master files and
# page-text indexes over old ones (and cuts them short) while `search --title` and
# `search --text` run. One line of figures per trial; docs/fault-trials.md keeps them.
#
#   bench/tool/fault_trials.sh BUILD_DIR [KILLS] [SECONDS]
#
# KILLS: kills per command (default 30; sample and ocr take a third of that, each run costing
# seconds). SECONDS: length of the copy loop (default 20). Needs about 400 MB in $TMPDIR.
set -uo pipefail
build=${1:?build directory}
kills=${2:-30}
seconds=${3:-20}
tool="$build/bin/scrib-tool"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
RANDOM=$$

# A random number of microseconds below $1. The short runs (mkdb, print) are killed within three
# times a run's time: a run under the trial's load takes longer than the one measured, and a
# kill after the end only counts as "not killed".
random_us() { echo $(((RANDOM * 32768 + RANDOM) % $1)); }
# Microseconds one run of the command takes.
run_us() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}
# kill_after US COMMAND...: kill -9 after US microseconds; status 0 when the kill stopped it.
kill_after() {
  local us=$1 pid
  shift
  "$@" >/dev/null 2>&1 &
  pid=$!
  sleep "$(printf '%d.%06d' $((us / 1000000)) $((us % 1000000)))"
  if kill -9 "$pid" 2>/dev/null; then
    wait "$pid" 2>/dev/null
    return 0
  fi
  wait "$pid" 2>/dev/null
  return 1
}
sum() { cat "$@" 2>/dev/null | md5sum | cut -c1-32; }
temporaries() { find "$@" -name '*.tmp-??????' 2>/dev/null | wc -l; }

echo "writing the sample archive ..."
"$tool" sample --out "$work/arch" >/dev/null 2>&1 || { echo "sample failed" >&2; exit 1; }
arch=$work/arch
cats=("$arch/db-src/RCM.cat" "$arch/db-src/HBT.cat")

# --- mkdb: two builds differing in every file (another stop list); killed at random moments,
# the folder must hold one build's three files, and a search must answer as that build does.
printf 'the\nof\nand\n' >"$work/stop-b.txt"
"$tool" mkdb --out "$work/ref-a" "${cats[@]}" >/dev/null
"$tool" mkdb --out "$work/ref-b" --stop-words "$work/stop-b.txt" "${cats[@]}" >/dev/null
set_sum() { sum "$1/RCM.DAT" "$1/HBT.DAT" "$1/w2r.bin"; }
search_sum() { "$tool" search --db "$1" --title "antenna tuner" 2>&1 | md5sum | cut -c1-32; }
a=$(set_sum "$work/ref-a") b=$(set_sum "$work/ref-b")
sa=$(search_sum "$work/ref-a") sb=$(search_sum "$work/ref-b")
"$tool" mkdb --out "$work/t" "${cats[@]}" >/dev/null
took=$(run_us "$tool" mkdb --out "$work/t" --stop-words "$work/stop-b.txt" "${cats[@]}")
killed=0 old=0 new=0 mixed=0 wrong=0
for ((i = 0; i < kills; i++)); do
  rm -rf "$work/t"
  "$tool" mkdb --out "$work/t" "${cats[@]}" >/dev/null
  kill_after "$(random_us $((took * 3)))" "$tool" mkdb --out "$work/t" --stop-words "$work/stop-b.txt" "${cats[@]}" &&
    killed=$((killed + 1))
  s=$(set_sum "$work/t") q=$(search_sum "$work/t")
  if [[ $s == "$a" ]]; then old=$((old + 1)); [[ $q == "$sa" ]] || wrong=$((wrong + 1))
  elif [[ $s == "$b" ]]; then new=$((new + 1)); [[ $q == "$sb" ]] || wrong=$((wrong + 1))
  else mixed=$((mixed + 1)); fi
done
"$tool" mkdb --out "$work/t" "${cats[@]}" >/dev/null
echo "mkdb: $kills runs ($took us each), $killed killed: $old old set, $new new set, $mixed mixed, $wrong searches not the set's; $(temporaries "$work/t") temporaries and $(find "$work/t" -maxdepth 1 -name '.scrib-set-*' | wc -l) set folders after the next run"

# --- print: the PDF under its name is the old one or a whole new one; temporaries a kill leaves
# are gone after the next print to the same file.
pdf=$work/out.pdf
print=("$tool" print --db "$arch/db" --config-dir "$arch/config" --discs "$arch/discs" --pub RCM --year 1995 --month 3 --all --out "$pdf")
"${print[@]}" >/dev/null 2>&1
took=$(run_us "${print[@]}")
killed=0 whole=0 left=0
for ((i = 0; i < kills; i++)); do
  kill_after "$(random_us $((took * 3)))" "${print[@]}" && killed=$((killed + 1))
  tail -c 6 "$pdf" | grep -q '%%EOF' && whole=$((whole + 1))
  left=$((left + $(temporaries "$work")))
  "${print[@]}" >/dev/null 2>&1
done
echo "print: $kills runs ($took us each), $killed killed: $whole whole PDFs under the name after the kill; $left temporaries seen after the kills, $(temporaries "$work") after the next print"

# --- sample: killed at random moments; the next full run leaves no temporary.
took=$(run_us "$tool" sample --out "$arch")
n=$(((kills + 2) / 3)) killed=0 left=0
for ((i = 0; i < n; i++)); do
  kill_after "$(random_us "$took")" "$tool" sample --out "$arch" && killed=$((killed + 1))
  left=$((left + $(temporaries "$arch")))
done
"$tool" sample --out "$arch" >/dev/null 2>&1
echo "sample: $n runs ($((took / 1000)) ms each), $killed killed, $left temporaries seen after the kills, $(temporaries "$arch") after the next run; database $("$tool" info "$arch/db" >/dev/null 2>&1 && echo readable || echo UNREADABLE)"

# --- ocr: one issue's pages (a disc folder with 9401*.TIF only); killed at random moments and
# run again, the index must be the one an uninterrupted run writes.
mkdir -p "$work/discs/RCM_1994/RCM"
cp "$arch"/discs/RCM_1994/RCM/9401*.TIF "$work/discs/RCM_1994/RCM/"
# Through env, so that the process kill_after stops is scrib-tool itself.
ocr() { env SCRIB_DISCS_DIR="$work/discs" "$tool" ocr --db "$1" --config-dir "$arch/config" --pub RCM --jobs 4; }
fresh_db() { rm -rf "$1" && mkdir -p "$1" && cp -L "$arch"/db/*.DAT "$arch"/db/w2r.bin "$1/"; }
fresh_db "$work/ocr-ref"
took=$(run_us ocr "$work/ocr-ref")
ref=$(sum "$work/ocr-ref/RCM.ptx")
n=$(((kills + 2) / 3)) killed=0 same=0
for ((i = 0; i < n; i++)); do
  fresh_db "$work/o"
  kill_after "$(random_us "$took")" env SCRIB_DISCS_DIR="$work/discs" "$tool" ocr --db "$work/o" --config-dir "$arch/config" --pub RCM --jobs 4 &&
    killed=$((killed + 1))
  ocr "$work/o" >/dev/null 2>&1
  [[ $(sum "$work/o/RCM.ptx") == "$ref" ]] && same=$((same + 1))
done
echo "ocr: $n runs ($((took / 1000)) ms each), $killed killed; after the next run $same of $n indexes identical to an uninterrupted run's"

# --- the lock race: mkdb and a second ocr while an ocr runs; each refused naming the first.
fresh_db "$work/lock"
ocr "$work/lock" >/dev/null 2>&1 &
first=$!
sleep 1
mk=$("$tool" mkdb --out "$work/lock" "${cats[@]}" 2>&1 >/dev/null)
mk_rc=$?
second=$(ocr "$work/lock" 2>&1 >/dev/null)
second_rc=$?
wait "$first"
first_rc=$?
after=$("$tool" mkdb --out "$work/lock" "${cats[@]}" >/dev/null 2>&1 && echo "ran" || echo "FAILED")
echo "lock race: mkdb during ocr exit $mk_rc ($mk); second ocr exit $second_rc ($second); first ocr exit $first_rc; mkdb after it $after"

# --- sample on a full disk: one line naming the cause. A small tmpfs where this may mount one,
# else a file size limit (the same failing write).
mkdir -p "$work/full"
if mount -t tmpfs -o size=4m tmpfs "$work/full" 2>/dev/null; then
  msg=$("$tool" sample --out "$work/full/arch" 2>&1 >/dev/null | grep '^scrib-tool')
  umount "$work/full"
  echo "sample on a 4 MB tmpfs: $msg"
else
  msg=$( (trap '' XFSZ; ulimit -f 64; "$tool" sample --out "$work/full/arch") 2>&1 >/dev/null | grep '^scrib-tool')
  echo "sample with files limited to 32 KB (no tmpfs could be mounted): $msg"
fi

# --- files copied over while in use: new master files and page-text indexes copied over the
# old ones (and cut short now and then) while searches run; no search may end by a signal.
fresh_db "$work/live"
cp "$work/ocr-ref/RCM.ptx" "$work/live/RCM.ptx"
cp "$work/live/RCM.DAT" "$work/RCM.orig"
cp "$work/live/RCM.ptx" "$work/PTX.orig"
word=$("$tool" search --db "$work/live" --text antenna 2>/dev/null | head -1 | cut -f1 | tr -cs 'A-Za-z' '\n' | awk 'length > 3' | head -1)
word=${word:-antenna}
(
  end=$((SECONDS + seconds))
  while ((SECONDS < end)); do
    cp "$work/RCM.orig" "$work/live/RCM.DAT"
    cp "$work/PTX.orig" "$work/live/RCM.ptx"
    ((RANDOM % 4 == 0)) && truncate -s 4096 "$work/live/RCM.DAT" "$work/live/RCM.ptx"
  done
) &
copier=$!
title_runs=0 title_signals=0 text_runs=0 text_signals=0
# (The shell's own "Bus error" lines go to /dev/null; the counts say it.)
while kill -0 "$copier" 2>/dev/null; do
  "$tool" search --db "$work/live" --title antenna >/dev/null 2>&1
  (($? > 128)) && title_signals=$((title_signals + 1))
  title_runs=$((title_runs + 1))
  "$tool" search --db "$work/live" --text "$word" >/dev/null 2>&1
  (($? > 128)) && text_signals=$((text_signals + 1))
  text_runs=$((text_runs + 1))
done 2>/dev/null
wait "$copier"
echo "copy loop ($seconds s): search --title $title_signals of $title_runs runs ended by a signal, search --text $text_signals of $text_runs"
