"""What a TMX map holds (cells, objects and their properties, tilesets by name), read so that two files that differ
only in how they are written (a map saved again by Tiled) compare equal."""
import base64
import gzip
import os
import xml.etree.ElementTree as ET
import zlib


class ContentError(Exception):
    pass


def _properties(node):
    props = {}
    for p in node.findall("properties/property"):
        # Multi-line strings are the element's text; a property's type does not change what it holds.
        props[p.get("name", "")] = p.get("value", p.text or "")
    return props


def _gids(layer, cells):
    data = layer.find("data")
    if data is None:
        raise ContentError(f"layer {layer.get('name')!r} has no <data>")
    if data.find("chunk") is not None:
        raise ContentError(f"layer {layer.get('name')!r} is stored in chunks (an infinite map)")
    encoding, compression = data.get("encoding"), data.get("compression")
    if encoding is None:
        return [int(t.get("gid", "0")) for t in data.findall("tile")]
    if encoding == "csv":
        return [int(v) for v in (data.text or "").replace("\n", "").split(",") if v.strip()]
    packed = base64.b64decode((data.text or "").strip())
    if compression == "zlib":
        packed = zlib.decompress(packed)
    elif compression == "gzip":
        packed = gzip.decompress(packed)
    elif compression:
        raise ContentError(f"layer {layer.get('name')!r}: {compression} layers cannot be compared here")
    if len(packed) != 4 * cells:
        raise ContentError(f"layer {layer.get('name')!r} holds {len(packed) // 4} cells, not {cells}")
    return [int.from_bytes(packed[i:i + 4], "little") for i in range(0, len(packed), 4)]


def _number(text):
    value = float(text or 0)
    return int(value) if value == int(value) else value


def _template(path, cache):
    if path not in cache:
        try:
            cache[path] = ET.parse(path).getroot().find("object")
        except (OSError, ET.ParseError) as e:
            raise ContentError(f"template {os.path.basename(path)}: {e}") from e
    return cache[path]


def _object(node, folder, cache):
    attrs, props = {}, {}
    if node.get("template"):
        base = _template(os.path.join(folder, node.get("template")), cache)
        if base is not None:
            attrs.update(base.attrib)
            props.update(_properties(base))
    attrs.update(node.attrib)
    props.update(_properties(node))
    return {
        "name": attrs.get("name", ""),
        # Tiled 1.9 and later write the object type as "class".
        "kind": attrs.get("type", attrs.get("class", "")),
        "at": tuple(_number(attrs.get(k)) for k in ("x", "y", "width", "height")),
        "gid": int(attrs.get("gid", "0")),
        "properties": props,
    }


def _tileset(node, folder):
    if node.get("source"):
        path = os.path.join(folder, node.get("source"))
        try:
            ts = ET.parse(path).getroot()
        except (OSError, ET.ParseError) as e:
            raise ContentError(f"tileset {node.get('source')}: {e}") from e
    else:
        ts = node
    image = ts.find("image")
    return ts.get("name", ""), {
        "firstgid": int(node.get("firstgid", "1")),
        "tile": (int(ts.get("tilewidth", "0")), int(ts.get("tileheight", "0"))),
        "image": os.path.basename(image.get("source", "")) if image is not None else "",
    }


def read(text, folder):
    """The map in `text` (its files named relative to `folder`) as plain data."""
    try:
        root = ET.fromstring(text)
    except ET.ParseError as e:
        raise ContentError(f"bad XML: {e}") from e
    if root.tag != "map":
        raise ContentError(f"root element is <{root.tag}>, not <map>")
    head = {k: root.get(k) for k in ("orientation", "width", "height", "tilewidth", "tileheight")}
    head["infinite"] = root.get("infinite", "0")
    cells = int(root.get("width", "0")) * int(root.get("height", "0"))
    layers, cache = [], {}
    # Groups only gather layers; what the game reads is the layers in file order.
    for node in root.iter():
        if node.tag == "layer":
            layers.append(("layer", node.get("name"), node.get("visible", "1"), _number(node.get("opacity", "1")),
                           _gids(node, cells)))
        elif node.tag == "objectgroup":
            layers.append(("objects", node.get("name"), [_object(o, folder, cache) for o in node.findall("object")]))
        elif node.tag == "imagelayer":
            layers.append(("image", node.get("name")))
    return {
        "map": head,
        "properties": _properties(root),
        "tilesets": dict(_tileset(ts, folder) for ts in root.findall("tileset")),
        "layers": layers,
    }


def _first_difference(want, have, where=""):
    if type(want) is not type(have):
        return f"{where}differs" if where else "the map differs"
    if isinstance(want, dict):
        for key in sorted(set(want) | set(have), key=str):
            if key not in have:
                return f"{where}{key} is missing"
            if key not in want:
                return f"{where}{key} is extra"
            found = _first_difference(want[key], have[key], f"{where}{key}: ")
            if found:
                return found
        return ""
    if isinstance(want, (list, tuple)):
        if len(want) != len(have):
            return f"{where}{len(have)} entries, not {len(want)}"
        for i, (a, b) in enumerate(zip(want, have)):
            if isinstance(want, tuple):  # the parts of a layer
                label = ""
            elif isinstance(a, tuple):  # a layer: (kind, name, ...)
                label = f"{a[0]} {a[1]!r}: "
            elif isinstance(a, dict):  # an object
                label = f"object {i + 1} ({a['name']}): "
            else:
                label = f"cell {i + 1}: " if isinstance(a, int) else f"entry {i + 1}: "
            found = _first_difference(a, b, where + label)
            if found:
                return found
        return ""
    return "" if want == have else f"{where}{want!r} became {have!r}"


def difference(expected_text, path):
    """'' when the file at `path` holds what `expected_text` holds, else where they first differ."""
    try:
        with open(path, encoding="utf-8") as f:
            have = f.read()
    except FileNotFoundError:
        return "missing"
    folder = os.path.dirname(os.path.abspath(path))
    try:
        return _first_difference(read(expected_text, folder), read(have, folder))
    except ContentError as e:
        return str(e)
