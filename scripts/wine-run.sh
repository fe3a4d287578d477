#!/usr/bin/env bash
# Runs a Windows program under Wine in the prefix given first: wine-run.sh PREFIX PROGRAM [ARGS...].
# The prefix is created on first use (about ten seconds); a lock keeps parallel tests from
# creating it twice.
set -euo pipefail
prefix=$1
shift
wine=${WINE:-/usr/lib/wine/wine64}
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    if [ ! -f "$prefix/system.reg" ]; then
      "$wine" wineboot --init >/dev/null 2>&1
      "$(dirname "$wine")/wineserver" -w 2>/dev/null || true
    fi
  ) 9>"$prefix.lock"
fi
exec "$wine" "$@"
