#!/usr/bin/env bash
# Where the exe's time goes under Wine: `perf record` of RUNS runs (default
# 8) on a generated project of ENTRIES source paths (default 100000), files
# on /dev/shm where there is one, then the share of the exe process's samples
# per library ("dso"). Needs perf (Debian's linux-perf) and a kernel that lets
# it sample (perf_event_paranoid 2 or lower samples the user's own processes).
# Usage: scripts/profile.sh [entries] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/common.sh
. scripts/common.sh
entries=${1:-100000}
runs=${2:-8}

command -v perf >/dev/null || { echo "perf is missing (Debian: apt-get install linux-perf)" >&2; exit 1; }
scripts/setup.sh
quiet cmake --preset bench
quiet cmake --build --preset bench
quiet cmake --preset windows
quiet cmake --build --preset windows --target Brennholtzgate

scratch=/dev/shm
[ -d "$scratch" ] && [ -w "$scratch" ] || scratch=$PWD/build
wine_run=$PWD/build/windows/wine-run.sh
tree=$(mktemp -d "$scratch/bhg-profile-XXXXXX")
trap 'rm -rf "$tree"; "$wine_run" --stop' EXIT
"$wine_run" wineboot -i >/dev/null 2>&1
qac=$tree/Work/Proj/Tools/Qac
working=$tree/Work/Proj/Tmp/qac
mkdir -p "$qac" "$working"
cp build/windows/bin/Brennholtzgate.exe "$qac/"
build/bench/bin/pipeline_benchmark --generate "$working/_qac_gui.prj" "$entries"
"$wine_run" "$qac/Brennholtzgate.exe" >/dev/null # warm up

perf record -q -F 4000 -o "$tree/perf.data" -- bash -c \
  "for _ in \$(seq $runs); do '$wine_run' '$qac/Brennholtzgate.exe' >/dev/null; done" 2>/dev/null
# The exe's process carries its file name, cut to 15 characters; Wine maps
# the exe's own code without a file, which perf calls "[JIT] tid <thread>".
echo "share of the exe process's samples ($runs runs, $entries entries):"
perf report -i "$tree/perf.data" --sort comm,dso --stdio 2>/dev/null |
  awk '$2 == "Brennholtzgate." {
         share = $1; sub(/%/, "", share)
         dso = $3; if (dso == "[JIT]") dso = "the exe'"'"'s own code"
         shares[dso] += share; total += share
       }
       END { for (dso in shares) printf "%6.1f%%  %s\n", 100 * shares[dso] / total, dso }' |
  sort -rn
