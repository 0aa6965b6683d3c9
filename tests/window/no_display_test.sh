#!/usr/bin/env bash
# The game started for a window where there is no display at all: it says so in one plain line
# (no "error:" from the libraries it would have asked) and plays headless instead.
#
#   no_display_test.sh GAME WORK_DIR
set -uo pipefail
game=$1 work=$2

rm -rf "$work"
mkdir -p "$work"
env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER \
  "$game" --seconds 0 --data-dir "$work/data" >"$work/out" 2>"$work/err"
code=$?
cat "$work/err"
fail=0
if ((code != 0)); then echo "FAILED: exit code $code, expected 0"; fail=1; fi
said=$(grep -c 'no display' "$work/err")
if ((said != 1)); then echo "FAILED: the missing display is said $said times, expected once"; fail=1; fi
if grep -q 'error' "$work/err"; then echo "FAILED: an error line for a normal case"; fail=1; fi
if ! grep -q '^ran 0 frames' "$work/out"; then echo "FAILED: no headless run report"; cat "$work/out"; fail=1; fi
exit $fail
