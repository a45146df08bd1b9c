"""Draws the station tilesets (map tiles, the walkability tile, world-map tiles) as PNGs into a folder, or with
--check tells whether the PNGs in a folder still show what the code draws."""
import argparse
import os
import sys

from PIL import Image

import tiles

SHEETS = {"station.png": tiles.station_sheet, "collision.png": tiles.collision_tile, "worldmap.png": tiles.world_sheet}


def stale(folder):
    """The sheets in `folder` that are missing or show other pixels than their code draws."""
    out = []
    for name, draw in SHEETS.items():
        try:
            with Image.open(os.path.join(folder, name)) as have:
                have = have.convert("RGBA")
        except OSError:
            out.append(name)
            continue
        want = draw().convert("RGBA")
        if have.size != want.size or have.tobytes() != want.tobytes():
            out.append(name)
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("folder")
    ap.add_argument("--check", action="store_true", help="fail when a sheet in the folder is out of date")
    args = ap.parse_args()
    if args.check:
        bad = stale(args.folder)
        if bad:
            print(f"tilesets out of date with tools/maps/tiles.py (run tools/maps/gen_tiles.py {args.folder}): " +
                  ", ".join(bad), file=sys.stderr)
            return 1
        return 0
    os.makedirs(args.folder, exist_ok=True)
    for name, draw in SHEETS.items():
        draw().save(os.path.join(args.folder, name))
    return 0


if __name__ == "__main__":
    sys.exit(main())
