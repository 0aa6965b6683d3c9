#!/usr/bin/env bash
# Whole-process measurements of the windowed game at 1280 x 720 (under Xvfb with Mesa's
# llvmpipe on a machine without a display or GPU):
#   (a) process start to the first presented frame: the wall clock before each launch against
#       the moment the game reports its first frame presented (--report-first-frame), median of
#       RUNS launches against one X server that is already up (as a desktop's is);
#   (b) peak resident memory of the game running the start-up and menu scenes for 6 s
#       (/usr/bin/time's maximum resident set size), median of 3;
#   (c) the frame time of the ~100,000-triangle, ~300-draw test scene with a full HUD in the
#       real window (bench/bench_window_frame: quality 2 (the default), 0 and 3, and the
#       time split by glFinish at quality 2).
#
#   bench/window_bench.sh [RUNS]        (default 11; builds build/release first)
# Goals: (a) <= 300 ms, (b) <= 150 MB, (c) <= 16.7 ms.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-11}
build=${CC_BENCH_BUILD:-build/release}

source bench/windowed_bench.sh
in_own_display window-bench "$@"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target crude-courier bench_window_frame >/dev/null
game="$build/crude-courier"

median() { sort -n | awk '{v[NR]=$1} END {if (NR) print v[int((NR+1)/2)]; else print "n/a"}'; }

renderer=$("$game" --data-dir "$work/r" --seconds 0 2>&1 | sed -n "s/^window: //p")
echo "window_bench: display $DISPLAY, $runs runs; $renderer"

# (a) Start to first frame. The first launch fills Mesa's shader cache and is not counted.
"$game" --data-dir "$work/a" --seconds 0 >/dev/null 2>&1 || true
: >"$work/first"
: >"$work/first_main"
for ((k = 0; k < runs; k++)); do
  rm -rf "$work/a"
  start=$(date +%s%N)
  line=$("$game" --data-dir "$work/a" --seconds 0 --report-first-frame 2>/dev/null | grep '^first frame:')
  presented=$(sed -E 's/.*presented at ([0-9]+) ns.*/\1/' <<<"$line")
  echo $(( (presented - start) / 100000 )) | awk '{printf "%.1f\n", $1 / 10}' >>"$work/first"
  sed -E 's/first frame: ([0-9.]+) ms after main.*/\1/' <<<"$line" >>"$work/first_main"
done
first=$(median <"$work/first")
echo "(a) start to first presented frame: median $first ms (goal 300); from main(): $(median <"$work/first_main") ms"
echo "    all: $(tr '\n' ' ' <"$work/first")"

# (b) Peak memory over the start-up scene and the menu it opens after three seconds.
if [[ -x /usr/bin/time ]]; then
  : >"$work/rss"
  for k in 1 2 3; do
    rm -rf "$work/b"
    /usr/bin/time -f '%M' -o "$work/rss_one" "$game" --data-dir "$work/b" --seconds 6 >"$work/b.out" 2>&1
    grep -q "scene 'MenuScene' loaded" "$work/b.out" || echo "    (the menu did not load in that run)"
    awk '{printf "%.1f\n", $1 / 1024}' "$work/rss_one" >>"$work/rss"
  done
  echo "(b) peak resident memory, start-up and menu for 6 s: median $(median <"$work/rss") MB (goal 150)"
else
  echo "(b) skipped: no /usr/bin/time (apt-get install time)"
fi

# (c) The heavy scene in the window.
echo "(c) test scene in the window, vsync off:"
"$build/bench/bench_window_frame" --benchmark_min_time=3 2>/dev/null |
  awk '/^BM_/ {print "    " $0}'
