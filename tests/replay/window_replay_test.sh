#!/usr/bin/env bash
# A headless recording replayed in a window under Xvfb, at the recorded frame times: it ends
# where the recording did, to the bit. Exits 77 (ctest's skip) when there is no X server or GL
# context to be had; with CI=true that fails.
#
#   window_replay_test.sh GAME SCRIPT WORK_DIR
set -uo pipefail
game=$1 script=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
source "$(dirname "$0")/../support/must_run.sh"

"$game" --headless --level 1 --series 0 --vehicle 0 --mode challange --script "$script" --record "$work/drive.log" \
  --data-dir "$work/recorded" >"$work/recorded.out" 2>&1 || { cat "$work/recorded.out"; echo "FAILED: the recording"; exit 1; }
recorded=$(grep '^end state:' "$work/recorded.out")

# As the window tests run the game: Mesa and the X libraries keep allocations to the end.
export LSAN_OPTIONS="suppressions=$(dirname "$0")/../window/third_party_leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
asan=$(ldd "$game" 2>/dev/null | awk '/libasan/ {print $3; exit}')
driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1)
launch=(env)
if [[ -n "$asan" && -n "$driver" ]]; then
  launch=(env LD_PRELOAD="$asan $driver${LD_PRELOAD:+ $LD_PRELOAD}")
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
if ! command -v xvfb-run >/dev/null || ! command -v Xvfb >/dev/null; then
  skip_or_fail "no xvfb-run/Xvfb on this machine (scripts/install-deps installs xvfb and xauth)"
fi
unset DISPLAY WAYLAND_DISPLAY
xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" "${launch[@]}" "$game" --replay "$work/drive.log" --window \
  --vsync off --data-dir "$work/replayed" >"$work/replayed.out" 2>&1
code=$?
if [[ $code -eq 3 ]]; then
  cat "$work/replayed.out"
  skip_or_fail "the game got no window or no OpenGL ES 3.0 context under Xvfb (see above)"
fi
replayed=$(grep '^end state:' "$work/replayed.out")
if [[ $code -ne 0 || "$replayed" != "$recorded" ]]; then
  cat "$work/replayed.out"
  echo "FAILED: exit $code"
  echo "  recorded: $recorded"
  echo "  replayed: $replayed"
  exit 1
fi
echo "$replayed"
