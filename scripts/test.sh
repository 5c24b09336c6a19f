#!/usr/bin/env bash
# Runs every test: the portable code natively under AddressSanitizer and
# UndefinedBehaviorSanitizer; the Windows exe and its tests under Wine; the
# zip, and that two builds of it are the same bytes; static analysis; each
# fuzzer briefly (FUZZ_SECONDS, default 20); and the benchmark once on a
# small project, to prove it runs (no timing checked).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
# The zip this builds is the one CI uploads and a tag publishes: built the
# way anyone can rebuild it from the tag (checked by check-reproducible.sh).
SOURCE_DATE_EPOCH=$(scripts/source-date-epoch.sh)
export SOURCE_DATE_EPOCH

cmake --preset native
cmake --build --preset native
ctest --preset native

cmake --preset windows
cmake --build --preset windows
# No Wine process outlives the tests, whatever happens to them.
trap 'build/windows/wine-run.sh --stop' EXIT

scripts/check-package.sh
scripts/check-reproducible.sh
scripts/lint.sh
scripts/fuzz.sh "${FUZZ_SECONDS:-20}"
benchmark=$(scripts/benchmark.sh 2000 3)
echo "$benchmark"
# docs/performance.md holds the table the script prints.
columns=$(grep -m1 '^| native pipeline' <<<"$benchmark")
if ! grep -qxF -- "$columns" docs/performance.md; then
  echo "docs/performance.md has no table with the columns scripts/benchmark.sh prints: $columns" >&2
  exit 1
fi

# Last, so that its summary closes the output.
ctest --preset windows
