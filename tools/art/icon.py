"""Draws the game's desktop icon in the hicolor theme's sizes: the player on a station-tile badge.

Usage: icon.py THEME_DIR CONTENT_DIR
    writes THEME_DIR/<size>x<size>/apps/zarva-dungeon.png for every size, and the window's icon,
    CONTENT_DIR/icon/zarva-dungeon.png
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import chars  # noqa: E402
import items  # noqa: E402
from palette import rgba  # noqa: E402
from PIL import Image, ImageDraw  # noqa: E402

SIZES = (16, 24, 32, 48, 64, 128, 256)
NAME = "zarva-dungeon.png"


def badge():
    """The icon at 64 x 64 art pixels: a rounded floor tile, a star check-in mark and the player."""
    img = Image.new("RGBA", (64, 64), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([1, 1, 62, 62], radius=12, fill=rgba("coat_dark"), outline=(20, 20, 28, 255), width=2)
    d.rounded_rectangle([5, 5, 58, 58], radius=9, fill=(58, 62, 78, 255))
    for x in range(5, 59, 13):  # grout lines of the concourse floor
        d.line([x, 6, x, 57], fill=(48, 52, 66, 255))
        d.line([6, x, 57, x], fill=(48, 52, 66, 255))
    star = items.star().resize((18, 18), Image.Resampling.LANCZOS)
    img.alpha_composite(star, (41, 5))
    player = chars.frames()["player_f0.png"]  # content resolution: 2 pixels a point
    player = player.resize((player.width // 2, player.height // 2), Image.Resampling.NEAREST)
    big = player.resize((player.width * 3 // 2, player.height * 3 // 2), Image.Resampling.NEAREST)
    img.alpha_composite(big, ((64 - big.width) // 2, 64 - big.height - 4))
    return img


def main(out, content):
    art = badge()
    os.makedirs(os.path.join(content, "icon"), exist_ok=True)
    art.resize((128, 128), Image.Resampling.NEAREST).save(os.path.join(content, "icon", NAME), optimize=True)
    for size in SIZES:
        # Pixel art: shrink smoothly (thin lines survive), enlarge by whole pixels.
        resample = Image.Resampling.NEAREST if size >= 64 else Image.Resampling.LANCZOS
        pic = art.resize((size, size), resample)
        path = os.path.join(out, f"{size}x{size}", "apps")
        os.makedirs(path, exist_ok=True)
        pic.save(os.path.join(path, NAME), optimize=True)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
