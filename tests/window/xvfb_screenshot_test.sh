#!/usr/bin/env bash
# The game in a real window under Xvfb: renders the window test scene, writes a screenshot and
# has window_picture_check judge it; then plays the photo scene, whose photo moment writes a
# picture to the data folder. Exits 77 (ctest's skip) with the reason when there is no
# X server to be had or the window gets no OpenGL ES 3.0 context; with CI=true that fails.
#
#   xvfb_screenshot_test.sh GAME CHECKER CONTENT_DIR WORK_DIR
set -uo pipefail
game=$1 checker=$2 content=$3 work=$4

rm -rf "$work"
mkdir -p "$work/game" "$work/check"
shot="$work/window_test.png"
args=(--content "$content" --scene WindowTest --data-dir "$work/game" --screenshot "$shot" --screenshot-frames 5
      --size 1280x720)

# Sanitizer builds: Mesa, LLVM and the X libraries keep allocations to the end of the process.
export LSAN_OPTIONS="suppressions=$(dirname "$0")/third_party_leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# Mesa's software driver is unloaded when the context goes, and what it leaked then has no name
# to suppress it by; loading it up front keeps it (and its allocations) to the end.
asan=$(ldd "$game" 2>/dev/null | awk '/libasan/ {print $3; exit}')
driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1)
launch=(env)
if [[ -n "$asan" && -n "$driver" ]]; then
  launch=(env LD_PRELOAD="$asan $driver${LD_PRELOAD:+ $LD_PRELOAD}")
fi
# On CI the install step provides Xvfb and Mesa, so a window test that cannot run is a failure.
source "$(dirname "$0")/../support/must_run.sh"

# No sound card on test machines; the dummy driver keeps the run quiet and quick.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# CC_WINDOW_TEST_OWN_DISPLAY=1 uses the display already set (to watch the run on a desktop).
if [[ -n "${DISPLAY:-}" && "${CC_WINDOW_TEST_OWN_DISPLAY:-}" == 1 ]]; then
  run=("${launch[@]}" "$game")
elif command -v xvfb-run >/dev/null && command -v Xvfb >/dev/null; then
  run=(xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" "${launch[@]}" "$game")
  unset DISPLAY WAYLAND_DISPLAY
else
  skip_or_fail "no xvfb-run/Xvfb on this machine (scripts/install-deps installs xvfb and xauth)"
fi

"${run[@]}" "${args[@]}" >"$work/game.out" 2>&1
code=$?
cat "$work/game.out"
if [[ $code -eq 3 ]]; then
  skip_or_fail "the game got no window or no OpenGL ES 3.0 context under Xvfb (see above)"
fi
if [[ $code -ne 0 ]]; then
  echo "FAILED: the game exited with $code"
  exit 1
fi
if [[ ! -s "$shot" ]]; then
  echo "FAILED: no screenshot at $shot"
  exit 1
fi
"$checker" --image "$shot" --content "$content" --scene WindowTest --data-dir "$work/check" || exit 1

# The photo moment: the truck falls through the photo zone and the frame is kept as the next
# free photo-N.png of the data folder; the photo-1.png already there is an earlier one.
mkdir -p "$work/photo"
printf earlier >"$work/photo/photo-1.png"
"${run[@]}" --content "$content" --scene PhotoTest --data-dir "$work/photo" --size 640x360 --seconds 3 \
  >"$work/photo.out" 2>&1
code=$?
cat "$work/photo.out"
if [[ $code -ne 0 ]]; then
  echo "FAILED: the photo run exited with $code"
  exit 1
fi
if [[ "$(cat "$work/photo/photo-1.png")" != earlier ]]; then
  echo "FAILED: the photo was written over the earlier photo-1.png"
  exit 1
fi
if [[ "$(head -c 4 "$work/photo/photo-2.png" 2>/dev/null | tail -c 3)" != PNG ]]; then
  echo "FAILED: no PNG at $work/photo/photo-2.png"
  ls -l "$work/photo"
  exit 1
fi
if [[ -e "$work/photo/photo-3.png" ]]; then
  echo "FAILED: one photo moment wrote more than one picture"
  exit 1
fi
echo "photo: $work/photo/photo-2.png"

# A script watched in a window: every frame it runs is drawn, and its screenshot line keeps the
# frame it stands at, judged like the plain screenshot above.
mkdir -p "$work/watch"
printf 'load WindowTest\nframes 5\nscreenshot %s\n' "$work/watch/shot.png" >"$work/watch/watch.scn"
"${run[@]}" --content "$content" --data-dir "$work/watch" --size 1280x720 --script "$work/watch/watch.scn" --window \
  >"$work/watch.out" 2>&1
code=$?
cat "$work/watch.out"
if [[ $code -ne 0 ]]; then
  echo "FAILED: the watched script exited with $code"
  exit 1
fi
"$checker" --image "$work/watch/shot.png" --content "$content" --scene WindowTest --data-dir "$work/check" || exit 1
echo "watched script: $work/watch/shot.png"
