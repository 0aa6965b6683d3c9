#!/usr/bin/env bash
# Whole-process measurement of a level played headless by a scenario script: the script drives
# a mission from the objective panel to the results through input alone. The game plays on the
# virtual clock, so the figure is how much faster than real time a played level runs: the game
# seconds the script covers over the process's wall time (start-up and loads included).
# Median of RUNS launches.
#
#   bench/level_play_bench.sh [RUNS] [SCRIPT]   (defaults 9 and tests/scenarios/level/whole_level.scn)
# Goal: at least 500 times faster than real time.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
script=${2:-tests/scenarios/level/whole_level.scn}
build=${CC_BENCH_BUILD:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target crude-courier >/dev/null
game="$build/crude-courier"
work=$(mktemp -d /tmp/cc-level-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT

# The game seconds the script plays: its `run` seconds and its `frames` at the frame rate in force.
played=$(awk '
  BEGIN { fps = 60; s = 0 }
  $1 == "framerate" { fps = $2 }
  $1 == "run" { f = $2 * fps; if (f != int(f)) f = int(f) + 1; s += f / fps }
  $1 == "frames" { s += $2 / fps }
  END { printf "%.3f", s }' "$script")

"$game" --data-dir "$work/warm" --script "$script" >/dev/null 2>&1 || true  # page cache
: >"$work/times"
for ((k = 0; k < runs; k++)); do
  rm -rf "$work/d"
  start=$(date +%s%N)
  if ! "$game" --data-dir "$work/d" --script "$script" >"$work/out" 2>&1; then
    echo "level_play_bench: the script failed:"; cat "$work/out"; exit 1
  fi
  end=$(date +%s%N)
  echo $(( (end - start) / 1000 )) >>"$work/times"
done
median_us=$(sort -n "$work/times" | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}')
awk -v p="$played" -v us="$median_us" -v n="$runs" 'BEGIN {
  printf "%s game seconds played in a median %.1f ms of wall time over %d runs: %.0f times faster than real time (goal 500)\n",
         p, us / 1000, n, p / (us / 1e6) }'
