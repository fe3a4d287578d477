#!/usr/bin/env bash
# Checks that the manual pages document every command and option the programs' help lists, and
# that the bash completion offers every command and option of moraveen-cli.
#
#   scripts/check-documented-options.sh BUILD_DIR SRC_DIR
set -euo pipefail
build=$1
src=$2
cli=$build/src/cli/moraveen-cli
window=$build/src/window/moraveen
completion=$src/src/cli/completion/moraveen-cli
status=0

# The long options of a help text, one per line.
options_of() { grep -oE -- '(^|[ ,])--[a-z][a-z-]*' | sed -E 's/^[ ,]//' | sort -u; }
# The subcommands of moraveen-cli's help.
commands_of() { sed -n '/^Subcommands:/,$p' | awk 'NR > 1 && NF { print $1 }'; }
# How roff writes a name: every "-" as "\-".
in_roff() { sed 's/-/\\-/g' <<<"$1"; }

expect_in() {  # file word what
  if ! grep -qF -- "$2" "$1"; then
    echo "$(basename "$1"): $3 is not there" >&2
    status=1
  fi
}

commands=$("$cli" --help | commands_of)
[ -n "$commands" ] || { echo "moraveen-cli --help lists no commands" >&2; exit 1; }
for option in $("$cli" --help | options_of); do
  expect_in "$build/man/moraveen-cli.1" "$(in_roff "$option")" "moraveen-cli $option"
done
for command in $commands; do
  expect_in "$build/man/moraveen-cli.1" ".BI $command " "the command $command"
  expect_in "$completion" " $command" "the command $command"
  for option in $("$cli" "$command" --help | options_of); do
    expect_in "$build/man/moraveen-cli.1" "$(in_roff "$option")" "moraveen-cli $command $option"
    expect_in "$completion" "$option" "moraveen-cli $command $option"
  done
done

# The window program answers --help without a display.
for option in $(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$window" --help | options_of); do
  expect_in "$build/man/moraveen.1" "$(in_roff "$option")" "moraveen $option"
done
exit $status
