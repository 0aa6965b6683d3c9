# Sourced by the windowed bench scripts: `in_own_display NAME "$@"` re-runs the calling script
# under its own Xvfb server at 1280 x 720 when there is no display (one X server for the whole
# script, as a desktop's is already up), and sets up what every windowed run needs: the dummy
# sound driver (test machines have no sound card) and a scratch folder `$work`, removed at exit.
in_own_display() {
  local name=$1
  shift
  if [[ -z "${CC_BENCH_OWN_DISPLAY:-}" && -z "${DISPLAY:-}" ]]; then
    command -v xvfb-run >/dev/null || { echo "$name: needs a display or xvfb-run (apt-get install xvfb xauth)"; exit 2; }
    exec xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" env CC_BENCH_OWN_DISPLAY=1 "$0" "$@"
  fi
  work=$(mktemp -d "/tmp/cc-$name.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
}
