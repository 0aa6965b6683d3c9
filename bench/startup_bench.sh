#!/usr/bin/env bash
# Whole-process measurement of the start-up: from the process start to the menu scene's first
# frame, without the splash's wait. A headless run plays on the virtual clock, so the splash's
# three seconds pass as frames without being waited out in real time; everything else (process
# start, the store, the start-up scene and its services, the frames of the splash, loading the
# menu and its first frame) is in the wall time. Median of RUNS launches, each with a fresh
# data folder (the first-run path: an empty store is created).
#
#   bench/startup_bench.sh [RUNS]        (default 21; builds build/release first)
# Goal: <= 100 ms.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-21}
build=${CC_BENCH_BUILD:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target crude-courier >/dev/null
game="$build/crude-courier"
work=$(mktemp -d /tmp/cc-startup-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT

# The splash waits 3 s, then the menu loads; 3.02 s of play ends on the menu's first frames.
play=(--headless --seconds 3.02)
"$game" --data-dir "$work/warm" "${play[@]}" >/dev/null 2>&1  # page cache
: >"$work/times"
for ((k = 0; k < runs; k++)); do
  rm -rf "$work/d"
  start=$(date +%s%N)
  "$game" --data-dir "$work/d" "${play[@]}" >"$work/out" 2>&1
  end=$(date +%s%N)
  grep -q "running scene: 'MenuScene'" "$work/out" || { echo "startup_bench: the menu was not reached:"; cat "$work/out"; exit 1; }
  echo $(( (end - start) / 10000 )) | awk '{printf "%.1f\n", $1 / 100}' >>"$work/times"
done
median=$(sort -n "$work/times" | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}')
echo "process start to the menu's first frame, outside the splash's wait: median $median ms over $runs runs (goal 100)"
echo "  all: $(tr '\n' ' ' <"$work/times")"
