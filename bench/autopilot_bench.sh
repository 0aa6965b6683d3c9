#!/usr/bin/env bash
# How much faster than real time the autopilot plays a level headless (release build, fixed
# 1/60 s frames): game seconds over wall seconds, the load left out and counted in, median of
# RUNS runs. The figures come from the run's own log line ("autopilot: N frames (G s) in P s of
# wall time after a load of L s: ...").
#
#   bench/autopilot_bench.sh [RUNS] [LEVEL] [SERIES]   (defaults 9, 1 and 0; builds build/release first)
# Goal: level 1 at least 500x real time, the load left out, in either series (series 1 flies).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
level=${2:-1}
series=${3:-0}
build=${CC_BENCH_BUILD:-build/release}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target crude-courier >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -g | awk '{v[NR]=$1} END {if (NR) print v[int((NR+1)/2)]; else print "n/a"}'; }

: >"$work/play"
: >"$work/whole"
for k in $(seq "$runs"); do
    rm -rf "$work/data"
    line=$("$build/crude-courier" --headless --autopilot --level "$level" --series "$series" --data-dir "$work/data" 2>&1 |
        grep "x real time" || true)
    [ -n "$line" ] || { echo "autopilot_bench: run $k printed no timing line" >&2; exit 1; }
    echo "$line" | sed -n 's/.*: \([0-9.]*\)x real time.*/\1/p' >>"$work/play"
    echo "$line" | sed -n 's/.*, \([0-9.]*\)x with the load.*/\1/p' >>"$work/whole"
done
echo "autopilot_bench: level $level series $series, $runs runs: $(median <"$work/play")x real time, load left out;" \
     "$(median <"$work/whole")x with the load"
