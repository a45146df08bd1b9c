"""Turns the ASCII map sources in src/ into Tiled maps (TMX) and, with --check, tells whether the committed ones hold
something else than their sources give (compared by content, so a map saved again by Tiled still agrees)."""
import argparse
import os
import re
import sys
import xml.etree.ElementTree as ET
from xml.sax.saxutils import quoteattr

import decor
import tiles
import tmx_content

HERE = os.path.dirname(os.path.abspath(__file__))

# Terrain characters: (tile-layer tile, object-layer tile or None, walkable).
TERRAIN = {
    ".": ("floor", None, True),
    ",": ("platform", None, True),
    "_": ("edge", None, True),  # tracks below
    "-": ("edge_top", None, True),  # tracks above
    "=": ("track", None, False),
    "#": ("wall", None, False),
    "+": ("tower_wall", None, False),
    ":": ("tower_floor", None, True),
    ";": ("street", None, True),
    "%": ("crossing", None, True),
    "^": ("stairs", None, True),
    "E": ("escalator", None, True),
    "G": ("floor", "gate_machine", False),
    "|": ("gate_lane", None, True),
    "S": ("shop", None, False),
    "P": ("floor", "pillar", False),
    "p": ("platform", "pillar", False),
    "B": ("floor", "bench", False),
    "b": ("platform", "bench", False),
    "T": ("floor", "plant", False),
    "L": ("floor", "locker", False),
    "N": ("floor", "signboard", False),
    "*": ("dark_floor", None, True),
    "~": ("ice_floor", None, True),
    " ": (None, None, False),
}
SHOPS = ["shop_red", "shop_green", "shop_blue", "shop_yellow"]
# Characters that name legend entries: every letter and digit that is not terrain.
MARKERS = set("acdefghijklmnoqrstuvwxyz0123456789ACDFHIJKMOQRUVWXYZ")
# The Tiled release whose files the generator writes byte for byte (the round-trip test holds it to that).
TILED_FORMAT, TILED_VERSION = "1.8", "1.8.2"
EVENTS = {"warp", "message", "evmessage", "flagger", "down_slide", "left_slide", "up_slide", "right_slide"}
ITEMS = {"star", "drop", "crystal"}
# The pieces' tileset follows the collision tile and the station's tiles (every tile their picture holds).
PIECES_FIRSTGID = 2 + (lambda w, h: (w // tiles.SIZE) * (h // tiles.SIZE))(*tiles.sheet_size(len(tiles.TILES), tiles.SIZE))


class SourceError(Exception):
    pass


def parse(path):
    """Reads one source: header lines, '---', the grid, '---', legend lines."""
    with open(path, encoding="utf-8") as f:
        parts = f.read().split("\n---\n")
    if len(parts) != 3:
        raise SourceError(f"{path}: expected header, grid and legend separated by '---' lines")
    header = {}
    for line in parts[0].splitlines():
        if line.strip() and not line.startswith("#"):
            key, _, value = line.partition(":")
            header[key.strip()] = value.strip()
    grid = parts[1].split("\n")
    width = max(len(r) for r in grid)
    grid = [r.ljust(width) for r in grid]
    legend = {}
    for n, line in enumerate(parts[2].splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        m = re.match(r"^(\S):\s+(\S+)\s*(.*)$", line)
        if not m:
            raise SourceError(f"{path}: legend line {n} unreadable: {line!r}")
        legend.setdefault(m.group(1), []).append((m.group(2), m.group(3).strip()))
    return header, grid, legend


def options(text):
    """Splits 'go=100003 return=3 on=^' into a dictionary and the remaining words."""
    opts, words = {}, []
    for token in text.split():
        key, eq, value = token.partition("=")
        if eq:
            opts[key] = value
        else:
            words.append(token)
    return opts, words


def cells_of(grid, letter):
    return [(c, r) for r, row in enumerate(grid) for c, ch in enumerate(row) if ch == letter]


def layout(path):
    """Resolves a source into terrain per cell and the map's objects, raising on inconsistent sources."""
    header, grid, legend = parse(path)
    width, height = len(grid[0]), len(grid)
    under = header.get("under", ".")
    terrain = [list(row) for row in grid]
    groups = {"enemy": [], "object": [], "board": [], "event": [], "planned": []}
    for letter, entries in legend.items():
        if letter not in MARKERS:
            raise SourceError(f"{path}: {letter!r} is terrain, not a marker")
        cells = cells_of(grid, letter)
        if not cells:
            raise SourceError(f"{path}: marker {letter!r} is in the legend but not in the grid")
        cols = [c for c, _ in cells]
        rows = [r for _, r in cells]
        box = (min(cols), min(rows), max(cols) - min(cols) + 1, max(rows) - min(rows) + 1)
        if box[2] * box[3] != len(cells):
            raise SourceError(f"{path}: marker {letter!r} does not form a rectangle")
        on = under
        for kind, rest in entries:
            opts, words = options(rest)
            on = opts.pop("on", on)
            if kind in EVENTS:
                if words:  # flagger, message and evmessage carry their number as "param"
                    opts["param"] = words[0]
                groups["event"].append((kind, box, opts))
                continue
            if len(cells) != 1:
                raise SourceError(f"{path}: marker {letter!r} for {kind} must be a single cell")
            if kind in ITEMS:
                groups["object"].append((kind, box, {"param": words[0]}))
            elif kind == "board":
                groups["board"].append((" ".join(words), box, {}))
            elif kind in ("object", "enemy"):
                # An object or enemy whose class the game has: 'object NAME [PARAM]'.
                props = {"param": words[1]} if len(words) > 1 else {}
                groups[kind].append((words[0], box, props))
            elif kind == "plan":
                # Objects and enemies whose classes come later: kept in their own group, named by their target group.
                target, name = words[0], words[1]
                props = {"param": words[2]} if len(words) > 2 else {}
                groups["planned"].append((name, box, dict(props, **{"": target})))
            else:
                raise SourceError(f"{path}: unknown legend kind {kind!r}")
        if on not in TERRAIN:
            raise SourceError(f"{path}: marker {letter!r} stands on unknown terrain {on!r}")
        for c, r in cells:
            terrain[r][c] = on
    for r, row in enumerate(terrain):
        for c, ch in enumerate(row):
            if ch not in TERRAIN:
                raise SourceError(f"{path}: unknown character {ch!r} at column {c}, row {r}")
    return header, width, height, terrain, groups


def piece_tiles(folder):
    """(kind, the "param" of its look or None) -> tile id in pieces.tsx beside the maps, which holds a picture of
    every kind (tools/maps/tiled_project.py writes it from the game's table), and the size of its picture;
    nothing when it is missing."""
    try:
        root = ET.parse(os.path.join(folder, "pieces.tsx")).getroot()
    except (OSError, ET.ParseError):
        return {}, None
    tiles = {}
    for tile in root.findall("tile"):
        param = tile.find("properties/property[@name='param']")
        tiles[(tile.get("type"), param.get("value") if param is not None else None)] = int(tile.get("id"))
    image = root.find("image")
    return tiles, (int(image.get("width")), int(image.get("height")))


def tile_gid(name, col):
    if name is None:
        return 0
    if name == "shop":
        name = SHOPS[(col // 3) % len(SHOPS)]
    return 2 + tiles.TILE_ID[name]  # gid 1 is the collision tile


def csv(rows):
    return "\n" + ",\n".join(",".join(str(g) for g in row) for row in rows) + "\n"


def tile_layer(lid, name, width, height, rows):
    return (f' <layer id="{lid}" name="{name}" width="{width}" height="{height}">\n'
            f'  <data encoding="csv">{csv(rows)}</data>\n </layer>\n')


def kind_of(group, obj_name, props):
    """The object's kind as Tiled's object type: its name ("gate" for the gates, which "param" chooses), "board"
    for boards; a planned entry keeps its target group there."""
    if group == "planned":
        return props[""]
    return "board" if group == "board" else obj_name


def object_group(gid_, name, entries, next_id, pieces=None):
    """The group's objects; those with a picture among the pieces are tile objects showing it (Tiled places a
    tile object by its lower edge)."""
    pieces = pieces or {}
    if not entries:
        return f' <objectgroup id="{gid_}" name="{name}"/>\n', next_id
    lines = [f' <objectgroup id="{gid_}" name="{name}">\n']
    for obj_name, (c, r, w, h), props in entries:
        kind = f" type={quoteattr(kind_of(name, obj_name, props))}"
        tile = pieces.get((obj_name, props.get("param")), pieces.get((obj_name, None)))
        shown = f' gid="{PIECES_FIRSTGID + tile}"' if tile is not None else ""
        bottom = r + h if tile is not None else r
        lines.append(f'  <object id="{next_id}" name={quoteattr(obj_name)}{kind}{shown} '
                     f'x="{c * 64}" y="{bottom * 64}" width="{w * 64}" height="{h * 64}"')
        next_id += 1
        shown = {k: v for k, v in props.items() if k}
        if shown:
            lines.append(">\n   <properties>\n")
            for k, v in sorted(shown.items()):
                lines.append(f"    <property name={quoteattr(k)} value={quoteattr(v)}/>\n")
            lines.append("   </properties>\n  </object>\n")
        else:
            lines.append("/>\n")
    lines.append(" </objectgroup>\n")
    return "".join(lines), next_id


def map_head(width, height, tile, next_layer, next_object):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<map version="{TILED_FORMAT}" tiledversion="{TILED_VERSION}" orientation="orthogonal" '
            f'renderorder="right-down" width="{width}" height="{height}" tilewidth="{tile}" tileheight="{tile}" '
            f'infinite="0" nextlayerid="{next_layer}" nextobjectid="{next_object}">\n')


def sheet_tileset(firstgid, name, count, size, image):
    # Tiled counts every tile the picture holds, the unused ones of the last row too.
    w, h = tiles.sheet_size(count, size)
    return (f' <tileset firstgid="{firstgid}" name="{name}" tilewidth="{size}" tileheight="{size}" '
            f'tilecount="{(w // size) * (h // size)}" columns="{tiles.COLUMNS}">\n'
            f'  <image source="{image}" width="{w}" height="{h}"/>\n </tileset>\n')


def tileset_xml(pieces_size):
    # The pieces' picture is embedded as a plain sheet, so a map copied alone into a resource folder still
    # loads (its pictures are found by name, as the station's are).
    pieces = ""
    if pieces_size:
        w, h = pieces_size
        pieces = (f' <tileset firstgid="{PIECES_FIRSTGID}" name="pieces" tilewidth="64" tileheight="64" '
                  f'tilecount="{(w // 64) * (h // 64)}" columns="{w // 64}">\n'
                  f'  <image source="pieces.png" width="{w}" height="{h}"/>\n </tileset>\n')
    return (' <tileset firstgid="1" name="collision" tilewidth="64" tileheight="64" tilecount="1" columns="1">\n'
            '  <image source="collision.png" width="64" height="64"/>\n </tileset>\n' +
            sheet_tileset(2, "station", len(tiles.TILES), tiles.SIZE, "station.png") + pieces)


def map_tmx(path, pieces, pieces_size):
    header, width, height, terrain, groups = layout(path)
    collision = [[1 if TERRAIN[ch][2] else 0 for ch in row] for row in terrain]
    ground_names, deco_names = decor.dress(terrain, TERRAIN)
    ground = [[tile_gid(name, c) for c, name in enumerate(row)] for row in ground_names]
    deco = [[tile_gid(name, c) for c, name in enumerate(row)] for row in deco_names]
    out = [map_head(width, height, 64, 9, "{next}"),
           f' <properties>\n  <property name="title" value={quoteattr(header.get("title", ""))}/>\n </properties>\n',
           tileset_xml(pieces_size),
           tile_layer(1, "collision", width, height, collision),
           tile_layer(2, "tile", width, height, ground),
           tile_layer(3, "object", width, height, deco)]
    next_id = 1
    for lid, name in enumerate(["enemy", "object", "board", "event", "planned"], 4):
        if name == "planned" and not groups[name]:
            continue
        shown = pieces if name in ("object", "enemy") else None
        xml, next_id = object_group(lid, name, groups[name], next_id, shown)
        out.append(xml)
    out.append("</map>\n")
    return "".join(out).replace("{next}", str(next_id))


def world_tmx(path):
    """The world map: a base 'station' layer with every area's outline and one layer per area."""
    header, grid, legend = parse(path)
    width, height = len(grid[0]), len(grid)
    areas = []  # (letter, layer name, world tile)
    for letter, entries in legend.items():
        for layer, rest in entries:
            areas.append((letter, layer, rest))
    out = [map_head(width, height, tiles.WORLD_SIZE, len(areas) + 2, 1),
           sheet_tileset(1, "world", len(tiles.WORLD_TILES), tiles.WORLD_SIZE, "worldmap.png")]
    frame = 1 + tiles.WORLD_ID["frame"]
    base = [[frame if ch != " " else 0 for ch in row] for row in grid]
    out.append(tile_layer(1, "station", width, height, base))
    for lid, (letter, layer, tile) in enumerate(areas, 2):
        gid = 1 + tiles.WORLD_ID[tile]
        rows = [[gid if ch == letter else 0 for ch in row] for row in grid]
        out.append(tile_layer(lid, layer, width, height, rows))
    known = {a[0] for a in areas} | {" ", "#"}
    for r, row in enumerate(grid):
        for c, ch in enumerate(row):
            if ch not in known:
                raise SourceError(f"{path}: unknown character {ch!r} at column {c}, row {r}")
    out.append("</map>\n")
    return "".join(out)


def plan(src):
    """The station's connections and placements per map as Markdown, for docs/station.md."""
    lines = []
    for name in sorted(os.listdir(src)):
        if not name.endswith(".txt") or name == "worldmap.txt":
            continue
        header, width, height, _, groups = layout(os.path.join(src, name))
        lines.append(f"### {name[:-4]}: {header.get('title', '')} ({width} x {height})\n")
        rows = []
        for kind, (c, r, w, h), opts in groups["event"]:
            if kind == "warp":
                where = "entry point only" if opts.get("go") == "0" else f"to {opts.get('go')}"
                rows.append((f"warp, entry {opts.get('return')}", where, c, r, w, h))
            else:
                rows.append((kind, opts.get("param", ""), c, r, w, h))
        for group in ("object", "board", "planned", "enemy"):
            for obj_name, (c, r, w, h), props in groups[group]:
                label = {"object": obj_name, "board": "board", "enemy": f"enemy {obj_name}",
                         "planned": f"later: {props.get('', '')} {obj_name}"}[group]
                rows.append((label, props.get("param", obj_name if group == "board" else ""), c, r, w, h))
        lines.append("| what | param / destination | cell (column, row from the top) |")
        lines.append("|---|---|---|")
        for what, param, c, r, w, h in rows:
            size = "" if w == h == 1 else f", {w} x {h}"
            lines.append(f"| {what} | {param} | ({c}, {r}){size} |")
        lines.append("")
    return "\n".join(lines)


def build_all(src, out_dir):
    """Returns {file name: TMX text} for every source."""
    pieces, pieces_size = piece_tiles(out_dir)
    result = {}
    for name in sorted(os.listdir(src)):
        if not name.endswith(".txt"):
            continue
        path = os.path.join(src, name)
        base = name[:-4]
        result[base + ".tmx"] = world_tmx(path) if base == "worldmap" else map_tmx(path, pieces, pieces_size)
    return result


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--src", default=os.path.join(HERE, "src"))
    ap.add_argument("--out", default=os.path.join(HERE, "..", "..", "content", "map-2x"))
    ap.add_argument("--check", action="store_true",
                    help="fail when a committed map holds something else than its source gives")
    ap.add_argument("--plan", action="store_true", help="print the connections and placements as Markdown")
    args = ap.parse_args()
    if args.plan:
        print(plan(args.src))
        return 0
    try:
        maps = build_all(args.src, args.out)
    except SourceError as e:
        print(f"map source error: {e}", file=sys.stderr)
        return 1
    stale = []
    for name, text in maps.items():
        target = os.path.join(args.out, name)
        if args.check:
            difference = tmx_content.difference(text, target)
            if difference:
                stale.append(f"{name} ({difference})")
        else:
            with open(target, "w", encoding="utf-8") as f:
                f.write(text)
    if stale:
        print("maps out of date with tools/maps/src (edit the source, or run tools/maps/build_maps.py): " +
              "; ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
