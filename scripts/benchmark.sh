#!/usr/bin/env bash
# Measures a run on a generated project of N source entries (default 100000):
#  - natively, the portable pipeline against a plain copy of the same bytes,
#    with its peak memory;
#  - the real exe under Wine against three floors, in the same alternating
#    runs: a do-nothing Windows program plus a byte copy by cp; the I/O floor,
#    a Windows program that reads and writes the run's bytes in the tool's
#    block sizes through the tool's own file calls, parsing nothing; and the
#    raw floor, the same bytes through ReadFile and WriteFile alone.
# With BASELINE_EXE set to another build of the exe, that one runs in the
# same alternation too, so that a change is measured before and after in one
# run of this machine, after a check that both write the same bytes.
# Files lie on a memory file system (/dev/shm) where there is one, so that
# disk writeback does not swamp the figures; standard output goes to a file,
# as a log would take it. Medians of the runs.
# Usage: scripts/benchmark.sh [entries] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/common.sh
. scripts/common.sh
entries=${1:-100000}
runs=${2:-7}


scripts/setup.sh
quiet cmake --preset bench
quiet cmake --build --preset bench
quiet cmake --preset windows
quiet cmake --build --preset windows --target Brennholtzgate do_nothing io_floor raw_floor

scratch=/dev/shm
[ -d "$scratch" ] && [ -w "$scratch" ] || scratch=$PWD/build

echo "== native pipeline =="
native=$(TMPDIR=$scratch build/bench/bin/pipeline_benchmark "$entries" "$runs")
echo "$native"
pipeline_ms=$(awk '/^pipeline:/ { print $2 }' <<<"$native")
byte_copy_ms=$(awk '/^byte copy:/ { print $3 }' <<<"$native")

echo
echo "== Brennholtzgate.exe under Wine =="
wine_run=$PWD/build/windows/wine-run.sh
tree=$(mktemp -d "$scratch/bhg-benchmark-XXXXXX")
trap 'rm -rf "$tree"; "$wine_run" --stop' EXIT
"$wine_run" wineboot -i >/dev/null 2>&1

qac=$tree/Work/Proj/Tools/Qac
working=$tree/Work/Proj/Tmp/qac
mkdir -p "$qac" "$working" "$tree/copy" "$tree/floor"
cp build/windows/bin/Brennholtzgate.exe build/windows/bin/do_nothing.exe \
  build/windows/bin/io_floor.exe build/windows/bin/raw_floor.exe "$qac/"
[ -n "${BASELINE_EXE:-}" ] && cp "$BASELINE_EXE" "$qac/Baseline.exe"
build/bench/bin/pipeline_benchmark --generate "$working/_qac_gui.prj" "$entries"
outputs=(_qac_list.txt _qac_8_1_2-R_Analyse.bat _qac_8_1_2-R_View_Misra.bat)

now() { date +%s%N; }
run_tool() { "$wine_run" "$qac/Brennholtzgate.exe" >"$tree/console.txt"; }
run_noop() { "$wine_run" "$qac/do_nothing.exe" >"$tree/console.txt"; }
copy_bytes() {
  cat "$working/_qac_gui.prj" >/dev/null
  (cd "$working" && cp "${outputs[@]}" "$tree/copy/")
}
run_io_floor() { "$wine_run" "$qac/io_floor.exe" "${floor_arguments[@]}" >"$tree/console.txt"; }
run_baseline() { "$wine_run" "$qac/Baseline.exe" >"$tree/console.txt"; }
run_raw_floor() { "$wine_run" "$qac/raw_floor.exe" "${floor_arguments[@]}" >"$tree/console.txt"; }
nanoseconds() { local start; start=$(now); "$@"; echo $(($(now) - start)); }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

run_tool # warm up: the server, the page cache, and the files to copy
# A baseline that writes other bytes is no baseline: a change measured
# against it must leave the files as they were.
if [ -n "${BASELINE_EXE:-}" ]; then
  mkdir -p "$tree/baseline"
  run_baseline
  (cd "$working" && cp "${outputs[@]}" "$tree/baseline/")
  run_tool
  for file in "${outputs[@]}"; do
    cmp -s "$working/$file" "$tree/baseline/$file" ||
      { echo "$file differs from the baseline exe's" >&2; exit 1; }
  done
  echo "outputs:          byte-identical to the baseline exe's"
fi
floor_arguments=("$working/_qac_gui.prj")
for file in "${outputs[@]}"; do
  floor_arguments+=("$tree/floor/$file" "$(stat -c %s "$working/$file")")
done
run_noop
run_io_floor
run_raw_floor

tool_times=()
copy_floor_times=()
io_floor_times=()
raw_floor_times=()
baseline_times=()
for _ in $(seq "$runs"); do
  tool_times+=("$(nanoseconds run_tool)")
  copy_floor_times+=($(($(nanoseconds run_noop) + $(nanoseconds copy_bytes))))
  io_floor_times+=("$(nanoseconds run_io_floor)")
  raw_floor_times+=("$(nanoseconds run_raw_floor)")
  [ -n "${BASELINE_EXE:-}" ] && baseline_times+=("$(nanoseconds run_baseline)")
done
tool=$(printf '%s\n' "${tool_times[@]}" | median)
copy_floor=$(printf '%s\n' "${copy_floor_times[@]}" | median)
io_floor=$(printf '%s\n' "${io_floor_times[@]}" | median)
raw_floor=$(printf '%s\n' "${raw_floor_times[@]}" | median)
echo "entries:          $entries ($(stat -c %s "$working/_qac_gui.prj") bytes in, files on $scratch)"
echo "exe under Wine:   $((tool / 1000000)) ms (median of $runs)"
echo "copy floor:       $((copy_floor / 1000000)) ms (do-nothing exe + cat and cp)"
echo "I/O floor:        $((io_floor / 1000000)) ms (io_floor.exe: the same bytes, blocks and calls)"
echo "raw floor:        $((raw_floor / 1000000)) ms (raw_floor.exe: the same bytes, ReadFile and WriteFile)"
awk -v t="$tool" -v c="$copy_floor" -v f="$io_floor" -v r="$raw_floor" \
  'BEGIN { printf "ratio:            %.2f to the copy floor, %.2f to the I/O floor, %.2f to the raw floor\n", t / c, t / f, t / r }'
# The table of docs/performance.md, with this run as its row: the doc's rows
# are copied from here, and scripts/test.sh checks that the doc has these
# columns.
echo
echo "== as a row of the table in docs/performance.md =="
echo "| native pipeline / byte copy | exe under Wine | raw floor | exe / raw floor | exe / copy floor |"
echo "|---|---|---|---|---|"
awk -v p="$pipeline_ms" -v b="$byte_copy_ms" -v t="$tool" -v r="$raw_floor" -v c="$copy_floor" \
  'BEGIN { printf "| %.1f / %.1f ms = %.2f | %d ms | %d ms | %.2f | %.2f |\n", p, b, p / b, t / 1e6, r / 1e6, t / r, t / c }'
if [ -n "${BASELINE_EXE:-}" ]; then
  echo
  baseline=$(printf '%s\n' "${baseline_times[@]}" | median)
  awk -v b="$baseline" -v r="$raw_floor" -v t="$tool" \
    'BEGIN { printf "baseline exe:     %d ms, %.2f to the raw floor (this exe %.2f)\n", b / 1e6, b / r, t / r }'
  awk -v b="$baseline" -v t="$tool" \
    'BEGIN { printf "this exe:         %.3f of the baseline exe'"'"'s time\n", t / b }'
fi
