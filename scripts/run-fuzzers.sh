#!/usr/bin/env bash
# Runs the fuzz targets of a fuzz build for a while each, as many at once as there are cores (each
# target still gets its full time), starting from the seed corpus in fuzz/corpus/<target>/ and the
# inputs earlier runs kept in BUILD/fuzz-corpus/<target>/.
#
#   scripts/run-fuzzers.sh BUILD SECONDS [TARGET...]     e.g. scripts/run-fuzzers.sh build-fuzz 600 convert
#
# A target stops at its first finding (crash, sanitizer report, broken invariant, leak, timeout, out
# of memory); the script then exits non-zero once all have run. The input is kept in
# BUILD/fuzz-findings/<target>/. FUZZ_JOBS sets how many run at once.
set -euo pipefail

build=$1
seconds=$2
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${FUZZ_JOBS:-$(nproc)}

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for program in "$build"/fuzz/fuzz_*; do targets+=("${program##*/fuzz_}"); done
fi

# Runs one target; its outcome is left in BUILD/fuzz-<target>.status.
fuzz_one() {
  local name=$1
  local program=$build/fuzz/fuzz_$name
  local work=$build/fuzz-corpus/$name
  local findings=$build/fuzz-findings/$name
  local log=$build/fuzz-$name.log
  mkdir -p "$work" "$findings"
  local options=(-max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 -entropic=0
                 -print_final_stats=1 -artifact_prefix="$findings/")
  [ -f "$root/fuzz/$name.dict" ] && options+=(-dict="$root/fuzz/$name.dict")
  if "$program" "${options[@]}" "$work" "$root/fuzz/corpus/$name" >"$log" 2>&1; then
    echo passed >"$build/fuzz-$name.status"
  else
    echo failed >"$build/fuzz-$name.status"
  fi
}

echo "fuzz: ${#targets[@]} targets, ${seconds} s each, $jobs at once"
for name in "${targets[@]}"; do
  rm -f "$build/fuzz-$name.status"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  fuzz_one "$name" &
done
wait

passed=0
failed=0
for name in "${targets[@]}"; do
  log=$build/fuzz-$name.log
  if [ "$(cat "$build/fuzz-$name.status" 2>/dev/null)" = passed ]; then
    echo "fuzz_$name: passed"
    grep -E '^stat::number_of_executed_units' "$log" | sed "s/^/  /"
    passed=$((passed + 1))
  else
    tail -n 60 "$log"
    echo "fuzz_$name found a fault; the input is in $build/fuzz-findings/$name/ (full log: $log)"
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
