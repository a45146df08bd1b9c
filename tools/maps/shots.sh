#!/usr/bin/env bash
# Renders every map of a built resource root into docs/shots/maps with Tiled's rasterizer (walkability layer hidden).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
maps=${1:-$top/build/content/map-2x}
out=$top/docs/shots/maps
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen
for tmx in "$maps"/*.tmx; do
    name=$(basename "$tmx" .tmx)
    if [ "$name" = worldmap ]; then
        tmxrasterizer -s 1 "$tmx" "$out/$name.png" 2>/dev/null
    else
        tmxrasterizer -s 0.25 --hide-layer collision "$tmx" "$out/$name.png" 2>/dev/null
    fi
done
