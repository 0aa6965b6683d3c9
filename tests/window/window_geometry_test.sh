#!/usr/bin/env bash
# The window opens where the player left it, under Xvfb (one 1280x720 screen): a run writes
# window.txt in the data folder, the next run opens at what it holds, a saved place on a monitor
# that is gone falls back to the default size, --size still wins, and fullscreen is kept. Exits 77 (ctest's skip)
# without an X server; with CI=true that fails.
#
#   window_geometry_test.sh GAME CONTENT_DIR WORK_DIR
set -uo pipefail
game=$1 content=$2 work=$3

rm -rf "$work"
mkdir -p "$work/game"
saved="$work/game/window.txt"

export LSAN_OPTIONS="suppressions=$(dirname "$0")/third_party_leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
asan=$(ldd "$game" 2>/dev/null | awk '/libasan/ {print $3; exit}')
driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1)
launch=(env)
if [[ -n "$asan" && -n "$driver" ]]; then
  launch=(env LD_PRELOAD="$asan $driver${LD_PRELOAD:+ $LD_PRELOAD}")
fi
source "$(dirname "$0")/../support/must_run.sh"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
command -v xvfb-run >/dev/null && command -v Xvfb >/dev/null ||
  skip_or_fail "no xvfb-run/Xvfb on this machine (scripts/install-deps installs xvfb and xauth)"
unset DISPLAY WAYLAND_DISPLAY

fail() {
  echo "FAILED: $*"
  exit 1
}

# Runs the window test scene for a moment; its output is in $work/game.out.
play() {
  xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" "${launch[@]}" "$game" --content "$content" \
    --scene WindowTest --data-dir "$work/game" --seconds 0.3 "$@" >"$work/game.out" 2>&1
  local code=$?
  cat "$work/game.out"
  [[ $code -eq 3 ]] && skip_or_fail "the game got no window under Xvfb (see above)"
  [[ $code -eq 0 ]] || fail "the game exited with $code"
}
said() { grep -qF -- "$1" "$work/game.out" || fail "the run did not say: $1"; }
holds() { grep -qx -- "$1" "$saved" || { cat "$saved"; fail "window.txt does not hold $1"; }; }

# A first start: the default size, kept at the end.
play
[[ -f "$saved" ]] || fail "no window.txt after a windowed run"
holds "width=1280"
holds "height=720"
holds "fullscreen=0"

# A window left smaller and off the corner opens there again.
printf 'x=100\ny=50\nwidth=800\nheight=600\nfullscreen=0\n' >"$saved"
play
said "window: restored to 800x600 at (100, 50)"
said "window: 800x600 pixels"
holds "width=800"
holds "x=100"

# Left on a second monitor that is gone now.
printf 'x=2200\ny=40\nwidth=1000\nheight=700\nfullscreen=0\n' >"$saved"
play
said "window: the saved 1000x700 at (2200, 40) fits no display now; 1280x720 on the primary display"
said "window: 1280x720 pixels"

# --size wins over what was saved.
printf 'x=100\ny=50\nwidth=800\nheight=600\nfullscreen=0\n' >"$saved"
play --size 640x480
said "window: 640x480 pixels"
grep -qF "window: restored" "$work/game.out" && fail "--size was given, yet the saved window was used"
# Left in fullscreen: it comes back fullscreen, and what is kept is the windowed size to go
# back to, not the display's.
play --fullscreen --size 800x600
holds "fullscreen=1"
holds "width=800"
play
said "window: restored to 800x600 at (240, 60), fullscreen"
said "window: 1280x720 pixels"
holds "fullscreen=1"
holds "width=800"
echo "window geometry: ok"
