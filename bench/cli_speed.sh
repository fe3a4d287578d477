#!/usr/bin/env bash
# End-to-end speed of moraveen-cli on large designs, beside the pure I/O time of the same job.
#
#   bench/cli_speed.sh [BUILD_DIR]     (default: build; run `make` first)
#
# Generates designs of 200 x 200, 600 x 600 and 800 x 800 cells with 60 colours in 40 x 40 blocks
# (one cell in 200 empty) and reports, best of five (RUNS=N for another count), wall time and peak memory of `info`,
# `preview` and `convert` to each format with the default settings, and the time of merely reading
# the design and writing a file of the output's size, measured in the same run, with the ratio.
# A conversion the format refuses (PES and PEC hold up to 16777195 bytes of stitch data, DST up to
# 9999999 records) is timed all the same and marked "refused". PCS counts its stitches in 16 bits, so it converts a 50 x 50-cell
# design made the same way. Last, a batch of 20 different 200 x 200-cell designs converted to PES
# with `-j 1` and with the default number of jobs (one per core).
set -euo pipefail

build=${1:-build}
cli="$build/src/cli/moraveen-cli"
make_samples="$build/samples/make_samples"
library="$(dirname "$0")/../samples/library"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 60 colour keys; the cells cycle through them in 40 x 40 blocks, one cell in 200 left empty (PES
# counts its runs of stitches in 16 bits). A seed shifts the blocks and the colours' RGB.
design() {  # side, output, seed
  awk -v side="$1" -v seed="${3:-0}" 'BEGIN {
  keys = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz01234567"
  print "title: Speed"
  print "palette: Moraveen Basic v1"
  print "symbols: Standard Art Symbole"
  for (i = 0; i < 60; i++)
    printf "colour %s \"Colour %d\" %d %02X%02X%02X %d\n", substr(keys, i + 1, 1), i, 1000 + i, (i * 37 + seed * 11) % 256, (i * 91 + seed * 5) % 256, (i * 53) % 256, i % 10
  print "grid:"
  for (y = 0; y < side; y++) {
    row = ""
    for (x = 0; x < side; x++) row = row (((x + y) % 200 == 0) ? "." : substr(keys, (int(x / 40) + 2 * int(y / 40) + seed) % 60 + 1, 1))
    print row
  }
}' >"$work/$2.design"
  "$make_samples" "$work/$2.design" "$work/$2.xkv"
}

sides=(200 600 800)
for side in "${sides[@]}"; do design "$side" "speed$side"; done
design 50 small
mkdir -p "$work/batch" "$work/batch-out"
batch=()
for seed in $(seq 1 20); do
  design 200 "batch/design$seed" "$seed"
  batch+=("$work/batch/design$seed.xkv")
done

# Settings are the defaults: point the settings folder at an empty place.
export XDG_CONFIG_HOME="$work/config" HOME="$work"
libs=(--palettes "$library/Palettes" --symbols "$library/Characters")

measure() {  # prints "seconds peak-MB status cpu-seconds" of the command, best of RUNS
  local best="" start end seconds kb user system status
  for _ in $(seq "${RUNS:-5}"); do
    status=0
    start=$(date +%s%N)
    /usr/bin/time -f "%M %U %S" -o "$work/time" "$@" >/dev/null 2>"$work/stderr" || status=$?
    end=$(date +%s%N)
    seconds=$(awk "BEGIN { printf \"%.3f\", ($end - $start) / 1e9 }")
    read -r kb user system < <(tail -n 1 "$work/time")
    if [ -z "$best" ] || awk "BEGIN { exit !($seconds < ${best%% *}) }"; then
      best="$seconds $((kb / 1024)) $status $(awk "BEGIN { printf \"%.2f\", $user + $system }")"
    fi
  done
  echo "$best"
}

# Reading the input and writing a file of the output's size, to the disk.
pure_io() {  # input, bytes
  measure sh -c "cat '$1' >/dev/null && head -c $2 /dev/zero >'$work/io' && sync -f '$work/io'"
}

row() { printf '%-16s %-9s %8s %9s %12s %7s  %s\n' "$@"; }

echo "cores (nproc): $(nproc); load average before the run: $(cut -d ' ' -f 1-3 /proc/loadavg)"
for side in "${sides[@]}"; do
  printf 'design %dx%d: %s bytes, 60 colours\n' "$side" "$side" "$(stat -c %s "$work/speed$side.xkv")"
done
echo
row command cells wall[s] peak[MB] "pure I/O[s]" ratio result
has_preview=1
"$cli" preview --help >/dev/null 2>&1 || has_preview=0
for side in "${sides[@]}"; do
  input="$work/speed$side.xkv"
  read -r s m _ < <(measure "$cli" info "$input" "${libs[@]}")
  row info "${side}x$side" "$s" "$m" - - ok
  if [ "$has_preview" = 1 ]; then
    read -r s m _ < <(measure "$cli" preview "$input" -o "$work/preview.png")
    row preview "${side}x$side" "$s" "$m" - - ok
  fi
  for format in pes pec xxx dst; do
    rm -f "$work/out.$format"
    read -r s m status _ < <(measure "$cli" convert "$input" -o "$work/out.$format" "${libs[@]}")
    if [ "$status" != 0 ]; then
      grep -q "holds up to" "$work/stderr" || { cat "$work/stderr" >&2; exit 1; }
      row "convert $format" "${side}x$side" "$s" "$m" - - refused
      continue
    fi
    read -r io _ _ < <(pure_io "$input" "$(stat -c %s "$work/out.$format")")
    ratio=$(awk "BEGIN { printf \"%.1fx\", ($io > 0) ? $s / $io : 0 }")
    row "convert $format" "${side}x$side" "$s" "$m" "$io" "$ratio" ok
  done
done
read -r s m _ < <(measure "$cli" convert "$work/small.xkv" -o "$work/out.pcs" "${libs[@]}")
read -r io _ _ < <(pure_io "$work/small.xkv" "$(stat -c %s "$work/out.pcs")")
row "convert pcs" 50x50 "$s" "$m" "$io" - ok

echo
# The CPU time (user and system) beside the wall time tells a busy machine from a slow batch.
echo "batch: ${#batch[@]} designs of 200x200 cells, convert -f pes -d OUT"
printf '%-14s %8s %8s %9s %9s\n' jobs wall[s] cpu[s] peak[MB] speed-up
read -r one m _ cpu < <(measure "$cli" convert "${batch[@]}" -f pes -d "$work/batch-out" -j 1 "${libs[@]}")
printf '%-14s %8s %8s %9s %9s\n' "-j 1" "$one" "$cpu" "$m" 1.0x
read -r s m _ cpu < <(measure "$cli" convert "${batch[@]}" -f pes -d "$work/batch-out" "${libs[@]}")
printf '%-14s %8s %8s %9s %9s\n' "default" "$s" "$cpu" "$m" "$(awk "BEGIN { printf \"%.2fx\", ($s > 0) ? $one / $s : 0 }")"
