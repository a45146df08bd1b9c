"""Writes the Tiled project of the content (custom types for every kind a map may hold, the object types Tiled
1.8 offers, a command that checks the maps) and the map makers' page, from the game's own table
(`zarva --map-kinds`); with --check, tells whether the committed ones are still what the table gives."""
import argparse
import json
import os
import subprocess
import sys
from xml.sax.saxutils import quoteattr

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.normpath(os.path.join(HERE, "..", ".."))
PROJECT = os.path.join("content", "zarva.tiled-project")
OBJECT_TYPES = os.path.join("content", "tiled", "objecttypes.xml")
PAGE = os.path.join("docs", "map-kinds.md")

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
        "folders": ["map-2x"],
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
           "A property the table marks optional may be left out, and the game then reads 0; every other one must",
           "be set on the object itself (Tiled does not save a type's default values into the map).",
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


def outputs(kinds):
    return {PROJECT: json.dumps(project(kinds), indent=4, ensure_ascii=False) + "\n",
            OBJECT_TYPES: object_types(kinds), PAGE: page(kinds)}


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--zarva", default=os.path.join(TOP, "build", "zarva"), help="the game, which prints its table")
    ap.add_argument("--top", default=TOP, help="the source tree to write into or check")
    ap.add_argument("--check", action="store_true", help="fail when a committed file is not what the table gives")
    args = ap.parse_args()
    try:
        kinds = json.loads(subprocess.run([args.zarva, "--map-kinds"], check=True, capture_output=True,
                                          text=True).stdout)["kinds"]
    except (OSError, subprocess.CalledProcessError, ValueError, KeyError) as e:
        print(f"tiled_project: cannot read the table from {args.zarva} --map-kinds: {e}", file=sys.stderr)
        return 1
    stale = []
    for name, text in outputs(kinds).items():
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
