"""Writes the station tilesets (map tiles, the walkability tile, world-map tiles) as PNGs into a folder."""
import os
import sys

import tiles


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    tiles.station_sheet().save(os.path.join(out, "station.png"))
    tiles.collision_tile().save(os.path.join(out, "collision.png"))
    tiles.world_sheet().save(os.path.join(out, "worldmap.png"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
