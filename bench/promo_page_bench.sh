#!/usr/bin/env bash
# The more-apps page with 50 cached apps, in the real window at 1280 x 720 (under Xvfb with
# Mesa's llvmpipe on a machine without a display or GPU): the menu starts over a data folder
# that already holds the page's descriptor and icons (and a cached app for every promo panel),
# the MORE APPS button is pressed and the page is scrolled. Prints the script's longest frame
# and the longest frame from the press on; writes screenshots of the main screen with its promo
# panels and of the open page to SHOTS (default /work/shots):
#   SHOTS/promo_menu.png, SHOTS/promo_more_apps.png, SHOTS/promo_more_apps_scrolled.png
#
#   bench/promo_page_bench.sh [SHOTS]        (builds build/release first)
# Goal: no frame over 33 ms from the press on. The descriptor addresses of content/ are
# unreachable here, so the panels show their cache, as on a start without network.
set -euo pipefail
cd "$(dirname "$0")/.."
shots=$(realpath -m "${1:-/work/shots}")
build=${CC_BENCH_BUILD:-build/release}

source bench/windowed_bench.sh
in_own_display promo-page-bench "$@"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target crude-courier >/dev/null
game="$build/crude-courier"
mkdir -p "$shots" "$work/data"

# The cache: 50 apps for the page, 4 for each panel, each icon a 128 x 128 PNG of its own colour.
python3 - "$work/data" <<'PY'
import json, struct, sys, zlib
folder = sys.argv[1]
def png(path, rgb, mark):
    rows = []
    for y in range(128):
        row = bytearray(b"\0")
        for x in range(128):
            inside = (x - 64) ** 2 + (y - 64) ** 2 < 1600 if mark % 2 else abs(x - 64) < 36 and abs(y - 64) < 36
            row += bytes((255, 255, 255, 255) if inside else rgb + (255,))
        rows.append(bytes(row))
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 128, 128, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b""))
def cache(descriptor, prefix, count):
    apps = []
    for i in range(count):
        apps.append({"AppTitle": "Orvanta App %d" % (i + 1), "Id": "com.orvanta.app%d" % (i + 1),
                     "IconUrl": "https://promo.orvanta.example/icons/%d.png" % i})
        png("%s/%s%d.png" % (folder, prefix, i), ((i * 53) % 200 + 30, (i * 97) % 200 + 30, (i * 29) % 200 + 30), i)
    with open("%s/%s" % (folder, descriptor), "w") as f:
        json.dump({"Version": 1, "AppsList-Android": apps}, f)
cache("Orvanta_MoreApps.json", "MoreAppIcon_", 50)
for descriptor, prefix in [("Orvanta_SelfCrossPromo.json", "SelfCrossPromo_"), ("Orvanta_NativeAds.json", "NativeAds_"),
                           ("GameLink2_NativeAds.json", "Gamelink2NativeAds_"),
                           ("GameLink3_NativeAds.json", "Gamelink3NativeAds_"), ("icon_Ads.json", "IconAds_")]:
    cache(descriptor, prefix, 4)
PY

cat >"$work/page.scn" <<SCN
prefs set policy int 1
load MenuScene
frames 60
expect MoreAppsScrollController._itemCount == 50
screenshot $shots/promo_menu.png
press /MenuCanvas/Main/PromoPanels/MoreApps/Button
frames 60
screenshot $shots/promo_more_apps.png
set /MenuCanvas/Main/PromoPanels/MoreApps/Page/Box/Scroll:ScrollRect.verticalNormalizedPosition = 0.5
frames 30
screenshot $shots/promo_more_apps_scrolled.png
set /MenuCanvas/Main/PromoPanels/MoreApps/Page/Box/Scroll:ScrollRect.verticalNormalizedPosition = 0
frames 30
SCN

renderer=$("$game" --data-dir "$work/r" --seconds 0 2>&1 | sed -n "s/^window: //p")
echo "promo_page_bench: display $DISPLAY; $renderer"
"$game" --script "$work/page.scn" --window --data-dir "$work/data" --frame-times "$work/times" 2>"$work/log" |
  grep -E "passed|failed|longest" || { tail -20 "$work/log"; exit 1; }
press=$(grep -n '^press ' "$work/page.scn" | cut -d: -f1)
awk -v from="$press" '$1 >= from && $2 > max { max = $2; line = $1 } $1 >= from { n++ }
  END { printf "from the press on (line %d): %d frames, longest %.1f ms (line %d; goal 33)\n", from, n, max, line }' "$work/times"
echo "longest five from the press on (line ms): $(awk -v from="$press" '$1 >= from' "$work/times" | sort -k2 -n -r | head -5 | tr '\n' ' ')"
med() { sort -n | awk '{v[NR]=$1} END {if (NR) printf "%.1f", v[int((NR+1)/2)]; else printf "n/a"}'; }
echo "median frame: main screen $(awk '$1 == 3 {print $2}' "$work/times" | med) ms; page open $(awk -v from="$press" '$1 > from {print $2}' "$work/times" | med) ms"
echo "screenshots: $shots/promo_menu.png $shots/promo_more_apps.png $shots/promo_more_apps_scrolled.png"
