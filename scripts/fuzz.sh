#!/usr/bin/env bash
# Builds the fuzzers (Clang, libFuzzer, ASan, UBSan) twice and runs each for
# the given number of seconds (default 30) in both builds: one whose output
# block is shorter than any batch line, so that every line takes the way of a
# line longer than a block, and one whose block holds whole lines, so that
# they are composed in the block. Each starts from the seeds in
# tests/fuzz/corpus/; what they find on the way is kept in
# build/fuzz/corpus/.
# Usage: scripts/fuzz.sh [seconds] [fuzzer ...]
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/common.sh
. scripts/common.sh
seconds=${1:-30}
shift || true
fuzzers=("$@")
[ ${#fuzzers[@]} -eq 0 ] && fuzzers=(project_file build_config batch_writers)

scripts/setup.sh
for preset in fuzz fuzz-lines-fit; do
  quiet cmake --preset "$preset"
  cmake --build --preset "$preset"
done

for preset in fuzz fuzz-lines-fit; do
  for fuzzer in "${fuzzers[@]}"; do
    corpus=build/fuzz/corpus/$fuzzer
    log=build/$preset/$fuzzer.log
    mkdir -p "$corpus" build/fuzz/findings
    echo "== $fuzzer ($preset): ${seconds}s =="
    status=0
    "build/$preset/bin/${fuzzer}_fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="build/fuzz/findings/${fuzzer}-" "$corpus" "tests/fuzz/corpus/$fuzzer" \
      >"$log" 2>&1 || status=$?
    grep -E '^#[0-9]+[[:space:]]+DONE|^stat::number_of_executed_units' "$log" || true
    if [ "$status" -ne 0 ]; then
      # A finding: show it, and the input that caused it, kept under findings/.
      grep -E 'ERROR|property violated|SUMMARY|Test unit written' "$log" >&2 || tail -20 "$log" >&2
      exit 1
    fi
  done
done
