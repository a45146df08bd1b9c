#!/usr/bin/env bash
# Renders every map of a built resource root into docs/shots/maps with our own renderer and, to compare,
# into docs/shots/maps/tiled with Tiled's rasterizer: one pixel per map pixel, walkability layer hidden.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
maps=${1:-$top/build/content/map-2x}
zarva=${ZARVA:-$top/build/zarva}
out=$top/docs/shots/maps
mkdir -p "$out/tiled"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$maps"/*.png "$work"/
export QT_QPA_PLATFORM=offscreen
for tmx in "$maps"/*.tmx; do
    name=$(basename "$tmx" .tmx)
    hide=(--hide-layer collision)
    [ "$name" = worldmap ] && hide=()
    "$zarva" --render-map "$tmx" --out "$out/$name.png" "${hide[@]}"
    # Tiled draws object groups as outlines and ours never does; hiding them by name would also hide the
    # tile layer called "object", so Tiled gets a copy of the map without them.
    /usr/bin/python3 -c '
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
sys.stdout.write(re.sub(r"\s*(<objectgroup\b[^>]*/>|<objectgroup\b.*?</objectgroup>)", "", text, flags=re.S))
' "$tmx" >"$work/$name.tmx"
    tmxrasterizer --no-smoothing "${hide[@]}" "$work/$name.tmx" "$out/tiled/$name.png" 2>/dev/null
done
