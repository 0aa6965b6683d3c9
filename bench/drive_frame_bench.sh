#!/usr/bin/env bash
# The driving frame of level 1 in the real window at 1280 x 720 (under Xvfb with Mesa's
# llvmpipe on a machine without a display or GPU), at each quality level 0..3:
#   game    the game itself running tests/scenarios/level/drive_level1.scn in the window
#           (--script --window --vsync off), the throttle held for SECONDS: median and p95 of
#           the frames of that stretch as the player sees them (the game's frame, the drawing
#           and the swap; --frame-times);
#   engine  the same driving frame in bench/bench_gameplay_frame (no swap, glFinish), and
#   bare    the bare GLES replay of one recorded frame of it, with engine / bare, and the game
#           against the replay plus one swap (swap: what showing a frame in the window costs).
# All of it twice: LP_NUM_THREADS unset (llvmpipe takes every core) and LP_NUM_THREADS=2.
# With `fly` the game runs tests/scenarios/flight/fly_frame.scn instead and measures the cruise
# over the world after the take-off (the winged series' level 1); engine and bare are the
# driving frame's, so there they are left out.
#
#   bench/drive_frame_bench.sh [SECONDS] [fly]   (default 20; builds build/release first;
#   CC_BENCH_QUALITIES="2" measures only those quality levels)
# Goals at quality 2: game median <= 16.7 ms and <= 1.25 x the bare replay (with its swap).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
mode=${2:-drive}
[[ "$mode" == drive || "$mode" == fly ]] || { echo "drive_frame_bench: mode is drive or fly, not '$mode'"; exit 2; }
build=${CC_BENCH_BUILD:-build/release}

source bench/windowed_bench.sh
in_own_display drive-frame-bench "$@"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
targets=(crude-courier)
[[ "$mode" == drive ]] && targets+=(bench_gameplay_frame)
cmake --build "$build" -j3 --target "${targets[@]}" >/dev/null
game="$build/crude-courier"

script=tests/scenarios/level/drive_level1.scn
marker='^input axis Vertical 1$'
if [[ "$mode" == fly ]]; then
  script=tests/scenarios/flight/fly_frame.scn
  marker='^set /GameplayHUD/FlyCanvas/SafeArea/Throttle:Slider.value = 0.5$'
fi
# The throttle's (or the cruise's) run: the frames measured are those the script ran on that line.
line=$(grep -n "$marker" "$script" | cut -d: -f1)
line=$((line + 1))
sed -n "${line}p" "$script" | grep -q '^run ' || { echo "drive_frame_bench: no run after the throttle in $script"; exit 2; }

# median p95 count of the frames of the throttle's line
stats() {
  awk -v l="$line" '$1 == l {print $2}' "$1" | sort -n |
    awk '{v[NR] = $1} END {if (!NR) {print "n/a n/a 0"; exit}
         p = int(NR * 0.95 + 0.999); if (p > NR) p = NR; print v[int((NR + 1) / 2)], v[p], NR}'
}

echo "drive_frame_bench: display $DISPLAY, level 1 ($mode), throttle held $seconds s per quality level"
for threads in "" 2; do
  label=${threads:-all}
  run_env=(-u LP_NUM_THREADS)
  [[ -n "$threads" ]] && run_env=(LP_NUM_THREADS="$threads")
  bare_json="$work/bare_$label.json"
  if [[ "$mode" == drive ]]; then
    env "${run_env[@]}" "$build/bench/bench_gameplay_frame" --benchmark_min_time=3 --benchmark_format=json \
      --benchmark_filter=BM_GameplayOverBare \
      >"$bare_json" 2>"$work/bare_$label.err" || { echo "bench_gameplay_frame failed:"; cat "$work/bare_$label.err"; }
  fi
  echo
  echo "LP_NUM_THREADS=$label"
  printf '  %-7s %-9s %-13s %-8s %-7s %-7s %-6s %-12s %-17s %s\n' quality scene "game median" "game p95" engine bare swap \
    "engine/bare" "game/(bare+swap)" frames
  for q in ${CC_BENCH_QUALITIES:-0 1 2 3}; do
    sed -e "s/^prefs set Quality int .*/prefs set Quality int $q/" -e "${line}s/.*/run $seconds/" "$script" >"$work/drive_$q.scn"
    rm -rf "$work/data_$q"
    if ! env "${run_env[@]}" "$game" --script "$work/drive_$q.scn" --window --vsync off --data-dir "$work/data_$q" \
         --frame-times "$work/times_$q.txt" >"$work/game_$q.out" 2>&1; then
      echo "  quality $q: the game's run failed:"; sed 's/^/    /' "$work/game_$q.out" | tail -20
      continue
    fi
    read -r median p95 count < <(stats "$work/times_$q.txt")
    python3 - "$bare_json" "$q" "$median" "$p95" "$count" <<'PY'
import json, sys
path, q, median, p95, count = sys.argv[1:]
bench = {}
try:
    for b in json.load(open(path)).get("benchmarks", []):
        # BM_GameplayOverBare/<quality>[/min_time:...]
        if b.get("name", "").split("/")[1:2] == [q]:
            bench = b
except (OSError, ValueError):
    pass
engine, bare, swap = bench.get("engine_ms"), bench.get("bare_ms"), bench.get("swap_ms")
scene = "%dx%d" % (bench["scene_w"], bench["scene_h"]) if "scene_w" in bench else "n/a"
fmt = lambda v: "%.2f" % v if isinstance(v, (int, float)) else "n/a"
try:
    game = float(median)
except ValueError:
    game = None
ratio = lambda a, b: "%.2f" % (a / b) if a is not None and b else "n/a"
shown = bare + swap if bare is not None and swap is not None else None
print("  %-7s %-9s %-13s %-8s %-7s %-7s %-6s %-12s %-17s %s" % (
    q, scene, (median + " ms") if game is not None else "n/a", p95, fmt(engine), fmt(bare), fmt(swap),
    ratio(engine, bare), ratio(game, shown), count))
PY
  done
done
echo
echo "goals at quality 2: game median <= 16.7 ms, game / (bare + swap) <= 1.25"
