#!/usr/bin/env bash
# Runs the three fuzzers side by side on their seeds, each with the libFuzzer
# flags given (a time, `-max_total_time=60`, or a count, `-runs=1000000`), and
# fails when any of them finds a crash, a sanitizer report, a leak or a hang.
#     fuzz/run.sh BUILD_DIR FLAG...
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
shift
python3 fuzz/seeds.py "$build/fuzz-seeds" > /dev/null
mkdir -p "$build/fuzz-artifacts"
pids=()
for name in scene frames input; do
  dict=fuzz/scene.dict seeds=scene
  if [ "$name" = input ]; then dict=fuzz/input.dict seeds=input; fi
  mkdir -p "$build/fuzz-corpus/$name"
  # New finds go to the first folder; the seeds are only read.
  "$build/fuzz/${name}_fuzzer" -dict="$dict" -timeout=20 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-artifacts/$name-" "$@" \
    "$build/fuzz-corpus/$name" "$build/fuzz-seeds/$seeds" > "$build/fuzz-$name.log" 2>&1 &
  pids+=($!)
done
status=0
names=(scene frames input)
for i in 0 1 2; do
  if wait "${pids[$i]}"; then
    result="ok"
  else
    result="FAILED (see $build/fuzz-${names[$i]}.log and $build/fuzz-artifacts/)"
    status=1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-${names[$i]}.log" | grep -o '[0-9]*$' || echo '?')
  echo "fuzz ${names[$i]}: $runs executions, $result"
done
exit $status
