#!/bin/sh
# Stands in for the game under the sweep: each level plays out one way the sweep must tell apart.
# It checks that its data folder is new and records an input log as the game would.
level= record= data=
while [ $# -gt 0 ]; do
  case "$1" in
    --level) level=$2; shift ;;
    --record) record=$2; shift ;;
    --data-dir) data=$2; shift ;;
  esac
  shift
done
if [ -e "$data" ]; then echo "data folder $data was used before"; exit 3; fi
mkdir -p "$data"
printf 'crude-courier input log 1\nlevel %s\n' "$level" > "$record"
case "$level" in
  1) echo "loading..."; echo "autopilot: level 1 series 0 finished: game time 41.3 s, reference 38.0 s, coins 120, attempts 1" ;;
  2) echo "autopilot: level 2 series 0 finished: game time 76.5 s, reference 38.0 s, coins 5, attempts 3" ;;
  3) echo "autopilot: level 3 series 0 not finished: stuck at (12.3, 4.0, -88.1) heading to checkpoint 3 (Checkpoint3), game time 76.0 s, reference 38.0 s, attempts 2"; exit 1 ;;
  4) echo "AddressSanitizer: SEGV on unknown address"; kill -SEGV $$ ;;
  5) exit 0 ;;
  6) echo "autopilot: level 6 series 0 finished: game time 76.0 s, reference 38.0 s, coins 0, attempts 1" ;;
esac
