#!/usr/bin/env bash
# Runs every fuzz target of a PRN_FUZZ build for a bounded time, from its seed corpus in
# tests/fuzz/corpus when it has one; fails on the first finding (the input is left in <build>/fuzz/findings).
#   bash scripts/fuzz.sh [build folder] [seconds per target]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/asan-clang}
seconds=${2:-10}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:halt_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
findings="$build/fuzz/findings"
mkdir -p "$findings"
status=0
for bin in "$build"/fuzz/fuzz_*; do
  [ -x "$bin" ] || continue
  name=$(basename "$bin")
  target=${name#fuzz_}
  # New inputs go to a scratch folder: the corpus in the tree stays as committed.
  work=$(mktemp -d)
  seeds=()
  [ -d "tests/fuzz/corpus/$target" ] && seeds=("tests/fuzz/corpus/$target")
  if "$bin" "$work" "${seeds[@]}" -max_total_time="$seconds" -timeout=25 \
      -artifact_prefix="$findings/$target-" > "$findings/$target.log" 2>&1; then
    echo "fuzz $target: $(grep -a 'DONE' "$findings/$target.log" | tail -1)"
  else
    echo "fuzz $target: FINDING (see $findings)"
    tail -40 "$findings/$target.log"
    status=1
  fi
  rm -rf "$work"
done
exit $status
