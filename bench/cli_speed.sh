#!/usr/bin/env bash
# End-to-end speed of moraveen-cli on a large design, beside the pure I/O time of the same job.
#
#   bench/cli_speed.sh [BUILD_DIR]     (default: build; run `make` first)
#
# Generates a 600 x 600-cell design with 60 colours (about 7 MB, mostly filled) and reports wall
# time and peak memory of `info` and of `convert` to each format with the default settings, and
# the time of merely reading the design and writing a file of the output's size. PCS counts its
# stitches in 16 bits, so it converts a 50 x 50-cell design made the same way.
set -euo pipefail

build=${1:-build}
cli="$build/src/cli/moraveen-cli"
make_samples="$build/samples/make_samples"
library="$(dirname "$0")/../samples/library"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 60 colour keys; the cells cycle through them in 40 x 40 blocks, one cell in 200 left empty (PES
# counts its runs of stitches in 16 bits).
design() {  # side, output
awk -v side="$1" 'BEGIN {
  keys = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz01234567"
  print "title: Speed"
  print "palette: Moraveen Basic v1"
  print "symbols: Standard Art Symbole"
  for (i = 0; i < 60; i++)
    printf "colour %s \"Colour %d\" %d %02X%02X%02X %d\n", substr(keys, i + 1, 1), i, 1000 + i, (i * 37) % 256, (i * 91) % 256, (i * 53) % 256, i % 10
  print "grid:"
  for (y = 0; y < side; y++) {
    row = ""
    for (x = 0; x < side; x++) row = row (((x + y) % 200 == 0) ? "." : substr(keys, (int(x / 40) + 2 * int(y / 40)) % 60 + 1, 1))
    print row
  }
}' > "$work/$2.design"
"$make_samples" "$work/$2.design" "$work/$2.xkv"
}
design 600 speed
design 50 small

# Settings are the defaults: point the settings folder at an empty place.
export XDG_CONFIG_HOME="$work/config" HOME="$work"
libs=(--palettes "$library/Palettes" --symbols "$library/Characters")

measure() {  # prints "seconds peak-MB" of the command, best of three
  local best=""
  for _ in 1 2 3; do
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null
    read -r seconds kb <"$work/time"
    if [ -z "$best" ] || awk "BEGIN { exit !($seconds < ${best%% *}) }"; then best="$seconds $((kb / 1024))"; fi
  done
  echo "$best"
}

printf 'design: %s bytes, 600 x 600 cells, 60 colours\n\n' "$(stat -c %s "$work/speed.xkv")"
printf '%-14s %9s %8s %12s %9s\n' command wall[s] peak[MB] "pure I/O[s]" ratio
read -r s m < <(measure "$cli" info "$work/speed.xkv" "${libs[@]}")
printf '%-14s %9s %8s %12s %9s\n' info "$s" "$m" - -
for format in pes pec pcs xxx; do
  input="$work/speed.xkv"
  [ "$format" = pcs ] && input="$work/small.xkv"
  read -r s m < <(measure "$cli" convert "$input" -o "$work/out.$format" "${libs[@]}")
  size=$(stat -c %s "$work/out.$format")
  read -r io _ < <(measure sh -c "cat '$input' >/dev/null && head -c $size /dev/zero > '$work/io.$format' && sync -f '$work/io.$format'")
  ratio=$(awk "BEGIN { printf \"%.1f\", ($io > 0) ? $s / $io : 0 }")
  printf '%-14s %9s %8s %12s %9s\n' "convert $format" "$s" "$m" "$io" "${ratio}x"
done
