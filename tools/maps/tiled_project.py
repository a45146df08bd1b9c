"""Writes the Tiled project of the content (custom types for every kind a map may hold, the object types Tiled
1.8 offers, a command that checks the maps), a template of every kind with its picture from the sprite sheet,
and the map makers' page, from the game's own table (`zarva --map-kinds`); with --check, tells whether the
committed ones are still what the table and the sheet give."""
import argparse
import json
import os
import plistlib
import re
import subprocess
import sys
from xml.sax.saxutils import quoteattr

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.normpath(os.path.join(HERE, "..", ".."))
PROJECT = os.path.join("content", "zarva.tiled-project")
OBJECT_TYPES = os.path.join("content", "tiled", "objecttypes.xml")
PAGE = os.path.join("docs", "map-kinds.md")
# .png and .tsx beside the maps: one tile a kind (and a gate colour and shape), its type the kind's name.
PIECES = os.path.join("content", "map-2x", "pieces")
TEMPLATES = os.path.join("content", "tiled", "templates")
TILE, COLUMNS = 64, 8

# One colour per group, so objects, enemies and events tell apart at a glance in Tiled.
COLOURS = {"object": "#ff2f80ff", "enemy": "#ffe0403a", "event": "#ff3ab04a", "board": "#ffe6e600"}


def enum_name(kind, prop):
    return f"{kind['name']}.{prop['name']}"


def member(kind, prop):
    """A property as a member of the kind's class: a number is an int, a choice an enum stored as its text."""
    m = {"name": prop["name"]}
    if prop["type"] == "number":
        m.update(type="int", value=prop["min"])
    elif prop["type"] == "choice":
        m.update(type="string", propertyType=enum_name(kind, prop), value=prop["choices"][0])
    else:
        m.update(type="string", value="")
    return m


def project(kinds):
    types, next_id = [], 1
    for kind in kinds:
        for prop in kind["properties"]:
            if prop["type"] == "choice":
                types.append({"id": next_id, "name": enum_name(kind, prop), "storageType": "string", "type": "enum",
                              "values": prop["choices"], "valuesAsFlags": False})
                next_id += 1
    for kind in kinds:
        # Tiled 1.9 and later take classes that objects may use as the object types.
        types.append({"color": COLOURS[kind["group"]], "drawFill": True, "id": next_id,
                      "members": [member(kind, p) for p in kind["properties"]], "name": kind["name"],
                      "type": "class", "useAs": ["object"]})
        next_id += 1
    return {
        "automappingRulesFile": "",
        "commands": [{
            "arguments": "--check-maps --resources %mappath/..",
            "enabled": True,
            "executable": "zarva",
            "name": "Check the maps (zarva --check-maps)",
            "saveBeforeExecute": True,
            "shortcut": "Ctrl+Shift+K",
            "showOutput": True,
            "workingDirectory": "%mappath",
        }],
        "extensionsPath": "tiled/extensions",
        "folders": ["map-2x", "tiled"],
        "objectTypesFile": "tiled/objecttypes.xml",
        "propertyTypes": types,
    }


def object_types(kinds):
    """Tiled 1.8's object types: each kind with its properties, so the type list and their fields come up."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<objecttypes>"]
    for kind in kinds:
        colour = "#" + COLOURS[kind["group"]][3:]
        lines.append(f' <objecttype name={quoteattr(kind["name"])} color="{colour}">')
        for prop in kind["properties"]:
            m = member(kind, prop)
            extra = f' propertytype={quoteattr(m["propertyType"])}' if "propertyType" in m else ""
            lines.append(f'  <property name={quoteattr(m["name"])} type="{m["type"]}"{extra} '
                         f'default={quoteattr(str(m["value"]))}/>')
        lines.append(" </objecttype>")
    lines.append("</objecttypes>")
    return "\n".join(lines) + "\n"


def values_of(prop):
    if prop["type"] == "number":
        return f"{prop['min']} to {prop['max']}"
    if prop["type"] == "choice":
        return ", ".join(f"`{v}`" for v in prop["choices"])
    return "text"


def page(kinds):
    out = ["# Map kinds",
           "",
           "Every kind a map may hold, from the game's own table (`host/map_kinds.cpp`, printed by",
           "`zarva --map-kinds`); `tools/maps/tiled_project.py` writes this page and the Tiled project from it.",
           "An object's name is its kind (the game goes by the name); its Tiled type (class) says the same.",
           "Place a kind from its template (`content/tiled/templates/`, one a gate colour and shape): it brings",
           "the name, the type, the picture from the sprite sheet and a value for every property the kind must",
           "have. A property the table marks optional may be left out, and the game then reads 0; every other one",
           "must be in the map or its template (Tiled does not save a type's default values into the map).",
           "Footprint: the cells the kind builds on, as (columns right, rows up) from its own cell; each must be",
           "walkable and free of other objects.",
           ""]
    groups = [("object", "Objects (group \"object\")"), ("enemy", "Enemies (group \"enemy\", not placed in free mode)"),
              ("event", "Tile events (group \"event\")"), ("board", "Boards (group \"board\")")]
    for group, title in groups:
        out += [f"## {title}", "", "| kind | what it is | properties | footprint |", "|---|---|---|---|"]
        for kind in (k for k in kinds if k["group"] == group):
            props = "<br>".join(f"`{p['name']}`{' (optional)' if p['optional'] else ''}: {p['meaning']}; "
                                f"{values_of(p)}" for p in kind["properties"]) or "–"
            cells = ", ".join(f"({dx}, {dy})" for dx, dy in kind["footprint"]) or "–"
            out.append(f"| `{kind['name']}` | {kind['what']} | {props} | {cells} |")
        out.append("")
    return "\n".join(out)


def frame_rects(sheet_dir):
    """Sprite frame name -> (x, y, w, h) in the sheet's picture."""
    with open(os.path.join(sheet_dir, "sprite0_default.plist"), "rb") as f:
        frames = plistlib.load(f)["frames"]
    out = {}
    for name, f in frames.items():
        x, y, w, h = (int(v) for v in re.findall(r"-?\d+", f["frame"]))
        out[name] = (x, y, w, h)
    return out


def looks(kinds):
    """(kind, the "param" that chooses its look or None, frame) for every kind with a picture, in table order."""
    out = []
    for kind in kinds:
        if kind["pictureByParam"]:
            out += [(kind, param, frame) for param, frame in kind["pictureByParam"].items()]
        elif kind["picture"]:
            out.append((kind, None, kind["picture"]))
    return out


def pieces(kinds, sheet_dir):
    """The pieces' picture (one 64-pixel tile a look, taller frames shrunk to fit) and (kind, param) -> tile id."""
    rects = frame_rects(sheet_dir)
    tiles = looks(kinds)
    rows = (len(tiles) + COLUMNS - 1) // COLUMNS
    picture = Image.new("RGBA", (COLUMNS * TILE, rows * TILE), (0, 0, 0, 0))
    with Image.open(os.path.join(sheet_dir, "sprite0_default.png")) as sheet:
        sheet = sheet.convert("RGBA")
        for i, (_, _, frame) in enumerate(tiles):
            if frame not in rects:
                raise KeyError(f"the sprite sheet has no frame {frame!r}")
            x, y, w, h = rects[frame]
            piece = sheet.crop((x, y, x + w, y + h))
            scale = min(1.0, TILE / w, TILE / h)
            if scale < 1:
                piece = piece.resize((max(1, round(w * scale)), max(1, round(h * scale))), Image.NEAREST)
            cx, cy = (i % COLUMNS) * TILE, (i // COLUMNS) * TILE
            picture.paste(piece, (cx + (TILE - piece.width) // 2, cy + TILE - piece.height))
    return picture, {(kind["name"], param): i for i, (kind, param, _) in enumerate(tiles)}


def tileset(picture, tiles):
    """Each tile says whose picture it is, so the map generator and Tiled's tile objects know the kind."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             f'<tileset version="1.8" tiledversion="1.8.2" name="pieces" tilewidth="{TILE}" tileheight="{TILE}" '
             f'tilecount="{(picture.width // TILE) * (picture.height // TILE)}" columns="{COLUMNS}">',
             f' <image source="pieces.png" width="{picture.width}" height="{picture.height}"/>']
    for (kind, param), i in tiles.items():
        if param is None:
            lines.append(f' <tile id="{i}" type={quoteattr(kind)}/>')
        else:
            lines += [f' <tile id="{i}" type={quoteattr(kind)}>', "  <properties>",
                      f'   <property name="param" value={quoteattr(param)}/>', "  </properties>", " </tile>"]
    lines.append("</tileset>")
    return "\n".join(lines) + "\n"


def template(kind, name, tile, fixed=None):
    """A kind ready to place: its name and type, its picture, and a value for each property it must have."""
    head = '<?xml version="1.0" encoding="UTF-8"?>\n<template>\n'
    if tile is not None:
        head += ' <tileset firstgid="1" source="../../map-2x/pieces.tsx"/>\n'
    gid = f' gid="{tile + 1}"' if tile is not None else ""
    obj = f' <object name={quoteattr(name)} type={quoteattr(kind["name"])}{gid} width="{TILE}" height="{TILE}"'
    props = []
    for prop in kind["properties"]:
        if prop["optional"]:
            continue
        m = member(kind, prop)
        value = fixed if fixed is not None else str(m["value"])
        if prop["type"] == "text" and prop["name"] == "go":
            value = "0"
        kind_attr = ' type="int"' if m["type"] == "int" else ""
        props.append(f'   <property name={quoteattr(prop["name"])}{kind_attr} value={quoteattr(value)}/>\n')
    if props:
        return head + obj + ">\n  <properties>\n" + "".join(props) + "  </properties>\n </object>\n</template>\n"
    return head + obj + "/>\n</template>\n"


def templates(kinds, tiles):
    out = {}
    for kind in kinds:
        name = "TEXT" if kind["group"] == "board" else kind["name"]
        if kind["pictureByParam"]:  # one template a look: a gate of each colour and shape
            for param in kind["pictureByParam"]:
                out[f"{kind['name']}-{param}.tx"] = template(kind, name, tiles[(kind["name"], param)], param)
        else:
            out[f"{kind['name']}.tx"] = template(kind, name, tiles.get((kind["name"], None)))
    return out


def outputs(kinds, picture, tiles):
    files = {PROJECT: json.dumps(project(kinds), indent=4, ensure_ascii=False) + "\n",
             OBJECT_TYPES: object_types(kinds), PAGE: page(kinds), PIECES + ".tsx": tileset(picture, tiles)}
    for name, text in templates(kinds, tiles).items():
        files[os.path.join(TEMPLATES, name)] = text
    return files


def same_picture(path, picture):
    try:
        with Image.open(path) as have:
            return have.convert("RGBA").tobytes() == picture.tobytes() and have.size == picture.size
    except OSError:
        return False


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--zarva", default=os.path.join(TOP, "build", "zarva"), help="the game, which prints its table")
    ap.add_argument("--top", default=TOP, help="the source tree to write into or check")
    ap.add_argument("--sheet", default=os.path.join(TOP, "build", "content", "resource-iphone-2x"),
                    help="the folder of the built sprite sheet (sprite0_default.plist and .png)")
    ap.add_argument("--check", action="store_true", help="fail when a committed file is not what the table gives")
    args = ap.parse_args()
    try:
        kinds = json.loads(subprocess.run([args.zarva, "--map-kinds"], check=True, capture_output=True,
                                          text=True).stdout)["kinds"]
    except (OSError, subprocess.CalledProcessError, ValueError, KeyError) as e:
        print(f"tiled_project: cannot read the table from {args.zarva} --map-kinds: {e}", file=sys.stderr)
        return 1
    try:
        picture, tiles = pieces(kinds, args.sheet)
    except (OSError, ValueError, KeyError) as e:
        print(f"tiled_project: cannot cut the pieces from the sprite sheet in {args.sheet}: {e}", file=sys.stderr)
        return 1
    stale = []
    png = os.path.join(args.top, PIECES + ".png")
    if args.check:
        if not same_picture(png, picture):
            stale.append(PIECES + ".png")
        folder = os.path.join(args.top, TEMPLATES)
        wanted = set(templates(kinds, tiles))
        stale += [os.path.join(TEMPLATES, n) for n in sorted(os.listdir(folder)) if n not in wanted] \
            if os.path.isdir(folder) else []
    else:
        os.makedirs(os.path.dirname(png), exist_ok=True)
        picture.save(png)
    for name, text in outputs(kinds, picture, tiles).items():
        path = os.path.join(args.top, name)
        if args.check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(name)
            except FileNotFoundError:
                stale.append(name)
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if stale:
        print("out of date with the game's table of map kinds (run tools/maps/tiled_project.py): " +
              ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
