#!/usr/bin/env bash
# The packaged game against the build folder's: the Debian package (scripts/package) unpacked
# into a scratch root (dpkg-deb -x) starts as fast as build/release/crude-courier, which is the
# same release build reading the source tree's content. Two measurements, the two executables
# launched in turn (first one, then the other), RUNS times each, medians:
#   (a) in a window (its own Xvfb server when there is no display): process start to the first
#       presented frame (--report-first-frame);
#   (b) headless: process start to the menu's first frame (3.02 s of virtual play, as
#       bench/startup_bench.sh), wall time.
# It also prints the package's installed size.
#
#   bench/package_start_bench.sh [RUNS]        (default 11; runs scripts/package first)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-11}

source bench/windowed_bench.sh
in_own_display package-start-bench "$@"

package=$(scripts/package | tail -1)
dpkg-deb -x "$package" "$work/root"
installed="$work/root/usr/games/crude-courier"
built=build/release/crude-courier
echo "package_start_bench: $(basename "$package"): $(stat -c %s "$package") bytes, Installed-Size $(dpkg-deb -f "$package" Installed-Size) KiB; $runs runs each"

median() { sort -n | awk '{v[NR]=$1} END {if (NR) print v[int((NR+1)/2)]; else print "n/a"}'; }

# Each warms Mesa's shader cache and the page cache once, uncounted.
for game in "$built" "$installed"; do
  "$game" --data-dir "$work/w" --seconds 0 >/dev/null 2>&1 || true
  "$game" --data-dir "$work/w" --headless --seconds 3.02 >/dev/null 2>&1
done
: >"$work/a.built"; : >"$work/a.installed"; : >"$work/b.built"; : >"$work/b.installed"
for ((k = 0; k < runs; k++)); do
  # Turn about, so that neither always runs right after the other.
  order=(built installed)
  ((k % 2)) && order=(installed built)
  for which in "${order[@]}"; do
    if [[ $which == built ]]; then game=$built; else game=$installed; fi
    rm -rf "$work/d"
    start=$(date +%s%N)
    line=$("$game" --data-dir "$work/d" --seconds 0 --report-first-frame 2>/dev/null | grep '^first frame:')
    presented=$(sed -E 's/.*presented at ([0-9]+) ns.*/\1/' <<<"$line")
    echo $(( (presented - start) / 100000 )) | awk '{printf "%.1f\n", $1 / 10}' >>"$work/a.$which"

    rm -rf "$work/d"
    start=$(date +%s%N)
    "$game" --data-dir "$work/d" --headless --seconds 3.02 >"$work/out" 2>&1
    end=$(date +%s%N)
    grep -q "running scene: 'MenuScene'" "$work/out" || { echo "package_start_bench: $which did not reach the menu:"; cat "$work/out"; exit 1; }
    echo $(( (end - start) / 100000 )) | awk '{printf "%.1f\n", $1 / 10}' >>"$work/b.$which"
  done
done
echo "(a) window, start to first presented frame: build folder $(median <"$work/a.built") ms, package $(median <"$work/a.installed") ms"
echo "(b) headless, start to the menu's first frame: build folder $(median <"$work/b.built") ms, package $(median <"$work/b.installed") ms"
