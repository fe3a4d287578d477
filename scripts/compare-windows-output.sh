#!/usr/bin/env bash
# The Windows command line writes the same bytes as the Linux one: every sample design, into every
# format, with two sets of settings, converted by both builds and compared file by file.
# Usage: compare-windows-output.sh LINUX_BUILD WINDOWS_BUILD
set -euo pipefail
linux_cli=$1/src/cli/moraveen-cli
windows_build=$(cd "$2" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

library=(--palettes "$root/samples/library/Palettes" --symbols "$root/samples/library/Characters")
# All five settings given, so that no stored settings of either build take part.
settings_rectangles=(--cross-width 3 --cross-height 3 --thread 0.4 --rectangle --no-back-stitches)
settings_crosses=(--cross-width 2.5 --cross-height 2 --thread 0.3 --stitch-like-cross --back-stitches)
# The formats -f offers, as the program lists them: "{pes,pec,...}".
formats=$("$linux_cli" convert --help | grep -o -- '-f,--format[^{]*{[a-z0-9,]*}' | sed 's/.*{\(.*\)}/\1/' | tr , ' ')
[ -n "$formats" ] || { echo "no formats found in the help of convert" >&2; exit 1; }

compared=0
for variant in rectangles crosses; do
  declare -n settings="settings_$variant"
  for format in $formats; do
    mkdir -p "$work/linux/$variant" "$work/windows/$variant"
    HOME=$work XDG_CONFIG_HOME=$work/config "$linux_cli" convert "$root"/samples/*.xkv -f "$format" \
      -d "$work/linux/$variant" "${library[@]}" "${settings[@]}" >/dev/null
    "$root/scripts/wine-run.sh" "$windows_build/wine-prefix" "$windows_build/moraveen-cli.exe" convert \
      "$root"/samples/*.xkv -f "$format" -d "$work/windows/$variant" "${library[@]}" "${settings[@]}" >/dev/null
  done
  unset -n settings
done
for file in "$work"/linux/*/*; do
  twin=$work/windows/${file#"$work/linux/"}
  if ! cmp "$file" "$twin"; then
    echo "differs: ${file#"$work/linux/"} (Linux and Windows builds)" >&2
    exit 1
  fi
  compared=$((compared + 1))
done
expected=$(($(ls "$root"/samples/*.xkv | wc -l) * $(wc -w <<<"$formats") * 2))
[ "$compared" -eq "$expected" ] || { echo "compared $compared files, expected $expected" >&2; exit 1; }
echo "Windows and Linux builds wrote the same $compared files (formats: $formats)"
