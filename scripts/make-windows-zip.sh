#!/usr/bin/env bash
# Packs the Windows command line for users: BUILD/moraveen-<version>-windows.zip holds
# moraveen-cli.exe, README.txt (packaging/windows/README.txt) and the licences of what the
# statically linked .exe contains, all at the top level, text files with Windows line endings.
# Usage: make-windows-zip.sh BUILD
set -euo pipefail
build=$1
root=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^project(Moraveen VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
zip_file="$build/moraveen-$version-windows.zip"
staging="$build/zip"

rm -rf "$staging" "$zip_file"
mkdir -p "$staging"
# Without its symbol table (and the debugging information of a RelWithDebInfo build).
x86_64-w64-mingw32-strip -o "$staging/moraveen-cli.exe" "$build/moraveen-cli.exe"
cp "$root/packaging/windows/README.txt" "$staging/README.txt"
[ -f "$root/LICENSE" ] && cp "$root/LICENSE" "$staging/LICENSE.txt"
# The .exe carries code of these libraries; their licences travel with it.
{
  for package in libcli11-dev nlohmann-json3-dev mingw-w64-x86-64-dev gcc-mingw-w64-x86-64-posix-runtime; do
    printf '==== %s ====\n\n' "$package"
    cat "/usr/share/doc/$package/copyright"
    printf '\n'
  done
} >"$staging/THIRD-PARTY-LICENCES.txt"

(cd "$staging" && zip -q -X -l "../$(basename "$zip_file")" ./*.txt && zip -q -X "../$(basename "$zip_file")" moraveen-cli.exe)
echo "$zip_file"
