"""Renders every sprite frame and plain picture, each with its name under it, into one review picture.

Usage: contact_sheet.py OUT.png
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import build_art  # noqa: E402
import screens  # noqa: E402
from PIL import Image, ImageDraw  # noqa: E402
from pix import font  # noqa: E402

CELL_W, CELL_H = 150, 168  # one frame with its name
BOX = 136  # largest shown size; bigger pictures are shown smaller
COLUMNS = 14


def checker(w, h):
    """A light checkerboard so transparent parts show."""
    img = Image.new("RGBA", (w, h), (206, 200, 190, 255))
    d = ImageDraw.Draw(img)
    for y in range(0, h, 8):
        for x in range((y // 8) % 2 * 8, w, 16):
            d.rectangle([x, y, x + 7, y + 7], fill=(184, 178, 168, 255))
    return img


def fitted(img):
    scale = min(1.0, BOX / img.width, BOX / img.height)
    if scale == 1.0:
        return img
    return img.resize((max(1, round(img.width * scale)), max(1, round(img.height * scale))), Image.Resampling.LANCZOS)


def natural(name):
    """Sorts loading2 before loading10, and each English twin next to its Japanese picture."""
    plain = name.removeprefix("E_").lower()
    return [int(p) if p.isdigit() else p for p in re.split(r"(\d+)", plain)], name


def render(pictures):
    names = sorted(pictures, key=natural)
    rows = (len(names) + COLUMNS - 1) // COLUMNS
    sheet = Image.new("RGBA", (COLUMNS * CELL_W, rows * CELL_H), (60, 56, 64, 255))
    d = ImageDraw.Draw(sheet)
    label = font("en", 11)
    for i, name in enumerate(names):
        x0, y0 = (i % COLUMNS) * CELL_W, (i // COLUMNS) * CELL_H
        sheet.paste(checker(BOX, BOX), (x0 + 7, y0 + 4))
        pic = fitted(pictures[name])
        sheet.alpha_composite(pic, (x0 + 7 + (BOX - pic.width) // 2, y0 + 4 + (BOX - pic.height) // 2))
        d.text((x0 + CELL_W // 2, y0 + BOX + 16), name, font=label, fill=(250, 246, 236, 255), anchor="mm")
    return sheet


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    pictures = build_art.collect()
    for folder, files in screens.FILES.items():
        for name, draw in files.items():
            pictures[f"{name} (file)"] = draw()
    render(pictures).convert("RGB").save(argv[1], optimize=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
