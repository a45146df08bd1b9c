"""Draws every picture of the game and writes the shared sprite sheet and the plain image files.

Usage: build_art.py CONTENT_DIR      writes the pictures under CONTENT_DIR
       build_art.py --outputs        lists the files it writes, relative to CONTENT_DIR
"""

import os
import plistlib
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import blocks  # noqa: E402
import chars  # noqa: E402
import gates  # noqa: E402
import hazards  # noqa: E402
import items  # noqa: E402
import maker  # noqa: E402
import screens  # noqa: E402
import ui  # noqa: E402
from PIL import Image  # noqa: E402

SHEET = "sprite0_default"
SHEET_DIR = "resource-iphone-2x"
SHEET_WIDTH = 2048  # pixels; frames are packed in shelves across it
GAP = 2  # transparent pixels round every frame so filtering never bleeds a neighbour in


def collect():
    """Every sprite frame by name, at content resolution. Refuses a name drawn twice."""
    out = {}
    for module in (chars, gates, blocks, hazards, items, ui):
        for name, img in module.frames().items():
            if name in out:
                raise ValueError(f"frame {name} is drawn twice")
            out[name] = img
    return out


def pack(frames):
    """Shelf packing, tallest first; returns {name: (x, y)} and the sheet size."""
    order = sorted(frames, key=lambda n: (-frames[n].height, -frames[n].width, n))
    places = {}
    x = y = shelf = 0
    for name in order:
        w, h = frames[name].size
        if x + w + GAP > SHEET_WIDTH:
            x, y, shelf = 0, y + shelf + GAP, 0
        places[name] = (x + GAP, y + GAP)
        x += w + GAP
        shelf = max(shelf, h)
    return places, (SHEET_WIDTH, y + shelf + 2 * GAP)


def sheet_plist(frames, places, size):
    entries = {}
    for name, (x, y) in places.items():
        w, h = frames[name].size
        entries[name] = {
            "frame": f"{{{{{x},{y}}},{{{w},{h}}}}}",
            "offset": "{0,0}",
            "rotated": False,
            "sourceColorRect": f"{{{{0,0}},{{{w},{h}}}}}",
            "sourceSize": f"{{{w},{h}}}",
        }
    return {
        "frames": entries,
        "metadata": {
            "format": 2,
            "textureFileName": SHEET + ".png",
            "realTextureFileName": SHEET + ".png",
            "size": f"{{{size[0]},{size[1]}}}",
        },
    }


def outputs():
    names = [f"{SHEET_DIR}/{SHEET}.png", f"{SHEET_DIR}/{SHEET}.plist"]
    for folder, files in screens.FILES.items():
        names += [f"{folder}/{n}" for n in files]
    names += [f"{SHEET_DIR}/{n}" for n in ui.ALSO_FILES]
    names += [f"{maker.FOLDER}/{n}" for n in maker.TEXTS]
    return sorted(names)


def _save_png(img, path):
    # Written beside and renamed, so an interrupted build never leaves half a picture.
    tmp = path + ".tmp"
    img.save(tmp, format="PNG")
    os.replace(tmp, path)


def write(root):
    frames = collect()
    places, size = pack(frames)
    sheet = Image.new("RGBA", size, (0, 0, 0, 0))
    for name, (x, y) in places.items():
        sheet.paste(frames[name], (x, y))
    os.makedirs(os.path.join(root, SHEET_DIR), exist_ok=True)
    _save_png(sheet, os.path.join(root, SHEET_DIR, SHEET + ".png"))
    plist_path = os.path.join(root, SHEET_DIR, SHEET + ".plist")
    with open(plist_path + ".tmp", "wb") as f:
        plistlib.dump(sheet_plist(frames, places, size), f, sort_keys=True)
    os.replace(plist_path + ".tmp", plist_path)
    for folder, files in screens.FILES.items():
        os.makedirs(os.path.join(root, folder), exist_ok=True)
        for name, draw in files.items():
            _save_png(draw(), os.path.join(root, folder, name))
    for name in ui.ALSO_FILES:
        _save_png(frames[name], os.path.join(root, SHEET_DIR, name))
    for name, text in maker.TEXTS.items():
        path = os.path.join(root, maker.FOLDER, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path + ".tmp", "wb") as f:
            f.write(text())
        os.replace(path + ".tmp", path)


def main(argv):
    if len(argv) == 2 and argv[1] == "--outputs":
        print(";".join(outputs()))
        return 0
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    write(argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
