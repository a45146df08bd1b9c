"""Drawing helpers: pictures are drawn at one art pixel per point, outlined, then doubled to the 2x content scale."""

import os
import subprocess
from functools import lru_cache

from PIL import Image, ImageDraw, ImageFont

from palette import rgba

SCALE = 2  # pixels per point in resource-iphone-2x
HERE = os.path.dirname(os.path.abspath(__file__))


def canvas(w, h):
    """A transparent art-resolution picture (w x h points)."""
    return Image.new("RGBA", (w, h), (0, 0, 0, 0))


def col(c):
    """Accepts a palette name or an (r, g, b[, a]) tuple; None stays None (no fill)."""
    if c is None:
        return None
    if isinstance(c, str):
        return rgba(c)
    if len(c) == 3:
        return (*c, 255)
    return c


def _draw(img, fill, edge, op):
    """Runs a drawing op; translucent colours are drawn on a layer and blended, not written over."""
    f, e = col(fill), col(edge) if edge else None
    if (f and f[3] < 255) or (e and e[3] < 255):
        layer = canvas(*img.size)
        op(ImageDraw.Draw(layer), f, e)
        img.alpha_composite(layer)
    else:
        op(ImageDraw.Draw(img), f, e)


def rect(img, x, y, w, h, c):
    _draw(img, c, None, lambda d, f, e: d.rectangle([x, y, x + w - 1, y + h - 1], fill=f))


def box(img, x, y, w, h, fill, edge="outline"):
    """A filled rectangle with a one-pixel edge."""
    _draw(img, fill, edge, lambda d, f, e: d.rectangle([x, y, x + w - 1, y + h - 1], fill=f, outline=e))


def rounded(img, x, y, w, h, radius, fill, edge=None, width=1):
    _draw(img, fill, edge, lambda d, f, e: d.rounded_rectangle([x, y, x + w - 1, y + h - 1], radius, fill=f,
                                                               outline=e, width=width))


def disc(img, x, y, w, h, c, edge=None):
    _draw(img, c, edge, lambda d, f, e: d.ellipse([x, y, x + w - 1, y + h - 1], fill=f, outline=e))


def cut(img, x, y, w, h):
    """Makes an elliptical hole: the pixels become transparent."""
    ImageDraw.Draw(img).ellipse([x, y, x + w - 1, y + h - 1], fill=(0, 0, 0, 0))


def poly(img, points, c, edge=None):
    _draw(img, c, edge, lambda d, f, e: d.polygon(points, fill=f, outline=e))


def line(img, points, c, width=1):
    _draw(img, c, None, lambda d, f, e: d.line(points, fill=f, width=width))


def dot(img, x, y, c):
    if 0 <= x < img.width and 0 <= y < img.height:
        img.putpixel((x, y), col(c))


def paste(dst, src, x, y):
    """Draws src over dst with its transparency."""
    dst.alpha_composite(src, (x, y))


def outlined(img, c="outline"):
    """Adds a one-pixel outline round every opaque pixel, inside the picture's bounds."""
    out = img.copy()
    src = img.load()
    dst = out.load()
    w, h = img.size
    edge = col(c)
    for y in range(h):
        for x in range(w):
            if src[x, y][3]:
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nx, ny = x + dx, y + dy
                if 0 <= nx < w and 0 <= ny < h and src[nx, ny][3] > 128:
                    dst[x, y] = edge
                    break
    return out


def shadow(img):
    """A soft floor shadow under an object: an ellipse at the bottom of its box."""
    w, h = img.size
    s = canvas(w, h)
    ImageDraw.Draw(s).ellipse([3, h - 7, w - 4, h - 2], fill=(0, 0, 0, 70))
    s.alpha_composite(img)
    return s


def mirror(img):
    return img.transpose(Image.Transpose.FLIP_LEFT_RIGHT)


def final(img):
    """Art resolution to content resolution: every art pixel becomes 2 x 2 pixels."""
    return img.resize((img.width * SCALE, img.height * SCALE), Image.Resampling.NEAREST)


# --- pixel art as text -------------------------------------------------------------------------

def load_grids(name):
    """Reads frames/<name>.txt: a 'palette' block (key colour-name) and 'sprite NAME' grids.

    '.' is always transparent. A grid row may be shorter than the widest; it is padded with '.'.
    """
    path = os.path.join(HERE, "frames", name + ".txt")
    keys = {".": None}
    sprites = {}
    current = None
    with open(path, encoding="utf-8") as f:
        for raw in f:
            text = raw.rstrip("\n")
            if not text.strip() or text.lstrip().startswith("#"):
                continue
            words = text.split()
            if words[0] == "palette":
                current = "palette"
            elif words[0] == "sprite":
                current = words[1]
                sprites[current] = []
            elif current == "palette":
                keys[words[0]] = words[1]
            elif current:
                sprites[current].append(text.strip())
    out = {}
    for sname, rows in sprites.items():
        w = max(len(r) for r in rows)
        img = canvas(w, len(rows))
        for y, row in enumerate(rows):
            for x, ch in enumerate(row):
                if ch not in keys:
                    raise ValueError(f"{path}: sprite {sname} uses unknown key {ch!r}")
                if keys[ch]:
                    img.putpixel((x, y), col(keys[ch]))
        out[sname] = img
    return out


# --- words -------------------------------------------------------------------------------------

FONT_FAMILIES = {
    "jp": ("IPAGothic", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"),
    "en": ("Liberation Sans:style=Bold", "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"),
}


@lru_cache(maxsize=None)
def font_path(kind):
    pattern, fallback = FONT_FAMILIES[kind]
    try:
        found = subprocess.run(["fc-match", "-f", "%{file}", pattern], capture_output=True, text=True, check=True).stdout
        if found and os.path.exists(found):
            return found
    except (OSError, subprocess.CalledProcessError):
        pass
    return fallback


@lru_cache(maxsize=None)
def font(kind, px):
    return ImageFont.truetype(font_path(kind), px)


def words(img, text, centre, size_pt, fill="white", kind="en", edge="outline", edge_px=2):
    """Writes text onto a content-resolution picture, centred at `centre` (points), with a dark edge."""
    f = font(kind, int(size_pt * SCALE))
    cx, cy = centre[0] * SCALE, centre[1] * SCALE
    ImageDraw.Draw(img).text((cx, cy), text, font=f, fill=col(fill), anchor="mm",
                  stroke_width=edge_px if edge else 0, stroke_fill=col(edge) if edge else None)
    return img


def fit_size(text, kind, size_pt, max_w_pt):
    """The largest size not above size_pt at which text fits in max_w_pt."""
    size = size_pt
    while size > 6:
        left, _, right, _ = font(kind, int(size * SCALE)).getbbox(text)
        if right - left <= max_w_pt * SCALE:
            return size
        size -= 1
    return size


# --- marks and digits --------------------------------------------------------------------------

@lru_cache(maxsize=None)
def _grid_file(name):
    return load_grids(name)


def stamp(img, sheet, name, x, y, c="white"):
    """Draws a grid from frames/<sheet>.txt in one colour at (x, y)."""
    src = _grid_file(sheet)[name]
    tint = Image.new("RGBA", src.size, col(c))
    tint.putalpha(src.getchannel("A"))
    paste(img, tint, x, y)


def number(img, n, x, y, c="white"):
    """Writes the decimal number n with 3 x 5 digits, one pixel apart, left edge at x."""
    for i, ch in enumerate(str(n)):
        stamp(img, "digits", ch, x + i * 4, y, c)
