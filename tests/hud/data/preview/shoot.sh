#!/bin/sh
# Pictures of the gameplay HUD, one per panel, to look at as a player would:
#     tests/hud/data/preview/shoot.sh BUILD_DIR OUT_DIR [WIDTHxHEIGHT]
# The preview scenes show the prefab with one panel up and its panel manager switched off.
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../../.." && pwd)
game="$1/crude-courier"
out=$2
size=${3:-1280x720}
mkdir -p "$out"
content=$(mktemp -d)
data=$(mktemp -d)
trap 'rm -rf "$content" "$data"' EXIT
# The game's content with the preview build list and scenes in place of its own.
for f in "$root"/content/*; do ln -s "$f" "$content/"; done
rm "$content/build.json" "$content/scenes"
ln -s "$here/build.json" "$content/build.json"
ln -s "$here/scenes" "$content/scenes"
for scene in $(sed -n 's/.*"name": "\([^"]*\)".*/\1/p' "$here/build.json"); do
    xvfb-run -a -s "-screen 0 2560x1440x24" "$game" --content "$content" --data-dir "$data" --scene "$scene" --size "$size" \
        --screenshot "$out/$scene-$size.png" --screenshot-frames 20 >/dev/null 2>&1 || echo "$scene: failed"
done
