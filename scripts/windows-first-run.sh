#!/usr/bin/env bash
# A new user's first conversion under Wine: Velloran's library in C:\ProgramData, a design named in
# another language in C:\designs, no settings and no library options. The file it writes beside
# the design must be the one the Linux build writes for the same design.
# Usage: windows-first-run.sh LINUX_BUILD WINDOWS_BUILD
set -euo pipefail
linux_cli=$1/src/cli/moraveen-cli
windows_build=$(cd "$2" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
prefix=$windows_build/wine-prefix
run_windows=("$root/scripts/wine-run.sh" "$prefix")
"${run_windows[@]}" cmd /c exit  # creates the prefix when it is new

drive_c=$prefix/drive_c
designs=$drive_c/designs
velloran="$drive_c/ProgramData/Brandovia/Velloran 5"
work=$(mktemp -d)
trap 'rm -rf "$work" "$designs" "$velloran"' EXIT
mkdir -p "$designs" "$velloran" "$work/config"
cp -r "$root/samples/library/Palettes" "$root/samples/library/Characters" "$velloran/"
cp "$root/samples/rose.xkv" "$designs/Rosé.xkv"

"${run_windows[@]}" "$windows_build/moraveen-cli.exe" convert 'C:\designs\Rosé.xkv' -f pes
HOME=$work XDG_CONFIG_HOME=$work/config "$linux_cli" convert "$root/samples/rose.xkv" -o "$work/rose.pes" \
  --palettes "$root/samples/library/Palettes" --symbols "$root/samples/library/Characters" >/dev/null
cmp "$designs/Rosé.pes" "$work/rose.pes"
echo "C:\\designs\\Rosé.pes is the file the Linux build writes"
