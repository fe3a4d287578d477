#!/usr/bin/env bash
# Checks the Debian package that `make package` left in BUILD_DIR: its file list, lintian (no
# errors), the desktop entry and AppStream data it carries; then installs it with apt, runs the
# installed programs, finds the manual page, and removes it again together with whatever the
# install pulled in, so the machine's packages are as they were.
#
#   scripts/check-package.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}

debs=("$build"/moraveen_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "expected one moraveen_*.deb in $build" >&2; exit 1; }
deb=$(realpath "${debs[0]}")
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

echo "== file list of $(basename "$deb")"
listing=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
expected=(
  ./usr/bin/moraveen
  ./usr/bin/moraveen-cli
  ./usr/share/applications/moraveen.desktop
  ./usr/share/icons/hicolor/scalable/apps/moraveen.svg
  ./usr/share/mime/packages/moraveen.xml
  ./usr/share/metainfo/org.moraveen.Moraveen.metainfo.xml
  ./usr/share/man/man1/moraveen.1.gz
  ./usr/share/man/man1/moraveen-cli.1.gz
  ./usr/share/bash-completion/completions/moraveen-cli
  ./usr/share/doc/moraveen/copyright
  ./usr/share/doc/moraveen/changelog.Debian.gz
)
status=0
for file in "${expected[@]}"; do
  grep -qxF -- "$file" <<<"$listing" || { echo "missing: $file" >&2; status=1; }
done
# Directories end in "/"; every file must be one of the expected ones.
while read -r file; do
  printf '%s\n' "${expected[@]}" | grep -qxF -- "$file" || { echo "unexpected: $file" >&2; status=1; }
done < <(grep -v '/$' <<<"$listing")
[ $status -eq 0 ] || exit 1

echo "== lintian"
lintian --fail-on error --tag-display-limit 0 "$deb"

echo "== desktop entry and AppStream data"
contents=$(mktemp -d)
trap 'rm -rf "$contents"' EXIT
dpkg-deb -x "$deb" "$contents"
desktop-file-validate "$contents/usr/share/applications/moraveen.desktop"
appstreamcli validate --no-net "$contents/usr/share/metainfo/org.moraveen.Moraveen.metainfo.xml"
# The software centre shows the release the package holds.
version=$(dpkg-deb -f "$deb" Version)
grep -qF "<release version=\"${version%-*}\"" "$contents/usr/share/metainfo/org.moraveen.Moraveen.metainfo.xml" ||
  { echo "the AppStream data has no release ${version%-*}" >&2; exit 1; }

echo "== install, run, remove"
if dpkg-query -W -f='${Status}' moraveen 2>/dev/null | grep -q "install ok installed"; then
  echo "moraveen is installed already; remove it first, this check must leave the machine as it was" >&2
  exit 1
fi
before=$(dpkg-query -W -f='${Package}\n' | sort)
remove_again() {
  local added
  added=$(comm -13 <(echo "$before") <(dpkg-query -W -f='${Package}\n' | sort) | tr '\n' ' ')
  [ -z "$added" ] || as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq $added >/dev/null
  rm -rf "$contents"
}
trap remove_again EXIT
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
/usr/bin/moraveen-cli --version
env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/moraveen --version
man -w moraveen-cli
man -w moraveen
