#!/usr/bin/env bash
# Checks that every folder under src/ includes only its own headers and those of the layers below
# it, and that the core includes no Qt header. The build enforces the first through each layer's
# include root; this check says it in one table and fails with the offending line.
#
#   scripts/check-layers.sh [SRC_DIR]
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}

# folder: the folders it may include from (besides itself)
declare -A allowed=(
  [common]=""
  [design]="common"
  [open]="common design"
  [settings]="common"
  [stitches]="common design settings"
  [formats]="common design settings stitches"
  [output]="common design settings stitches formats"
  [report]="common design settings stitches formats output"
  [hoops]="common design settings stitches formats output"
  [sewing]="common design settings stitches formats output report hoops"
  [input]="common design open settings stitches formats output"
  [pictures]="common design open settings stitches formats output report"
  [window]="common design open settings stitches formats output report hoops sewing input pictures"
  [cli]="common design open settings stitches formats output report hoops sewing input pictures"
)
core="common design open settings stitches formats output report hoops sewing input"

status=0
for dir in "$src"/*/; do
  folder=$(basename "$dir")
  if [ -z "${allowed[$folder]+set}" ]; then
    echo "src/$folder: a folder the layer table does not know" >&2
    status=1
    continue
  fi
  while IFS=: read -r file line text; do
    target=$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$text")
    if [ "$target" != "$folder" ] && ! grep -qw -- "$target" <<<"${allowed[$folder]}"; then
      echo "$file:$line: $folder may not include $target: $text" >&2
      status=1
    fi
  done < <(grep -rHnE '^#include "[^/"]+/' "$dir" 2>/dev/null || true)
  if grep -qw -- "$folder" <<<"$core"; then
    if grep -rHnE '^#include <Q' "$dir" 2>/dev/null; then
      echo "src/$folder is core: no Qt header" >&2
      status=1
    fi
  fi
done
[ "$status" -eq 0 ] && echo "layers: every include follows the pipeline"
exit "$status"
