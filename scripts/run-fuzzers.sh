#!/usr/bin/env bash
# Runs the fuzz targets of a fuzz build for a while each, one after the other, starting from the
# seed corpus in fuzz/corpus/<target>/ and the inputs earlier runs kept in BUILD/fuzz-corpus/<target>/.
#
#   scripts/run-fuzzers.sh BUILD SECONDS [TARGET...]     e.g. scripts/run-fuzzers.sh build-fuzz 600 convert
#
# Stops at the first finding (crash, sanitizer report, broken invariant, leak, timeout, out of
# memory) and exits non-zero; the input is kept in BUILD/fuzz-findings/<target>/.
set -euo pipefail

build=$1
seconds=$2
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for program in "$build"/fuzz/fuzz_*; do targets+=("${program##*/fuzz_}"); done
fi

passed=0
for name in "${targets[@]}"; do
  program=$build/fuzz/fuzz_$name
  work=$build/fuzz-corpus/$name
  findings=$build/fuzz-findings/$name
  log=$build/fuzz-$name.log
  mkdir -p "$work" "$findings"
  options=(-max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 -entropic=0
           -print_final_stats=1 -artifact_prefix="$findings/")
  [ -f "$root/fuzz/$name.dict" ] && options+=(-dict="$root/fuzz/$name.dict")
  echo "fuzz_$name: ${seconds} s"
  if ! "$program" "${options[@]}" "$work" "$root/fuzz/corpus/$name" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz_$name found a fault; the input is in $findings/ (full log: $log)"
    echo "fuzz: $passed passed, 1 failed"
    exit 1
  fi
  grep -E '^stat::number_of_executed_units' "$log" | sed "s/^/  /"
  passed=$((passed + 1))
done
echo "fuzz: $passed passed, 0 failed"
