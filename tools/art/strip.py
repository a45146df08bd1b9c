"""Puts screenshots side by side, each scaled down, into one picture strip.

Usage: strip.py OUT.png IN.png...
"""

import sys

from PIL import Image

HEIGHT = 284  # a 640 x 1136 shot at a quarter of its area
GAP = 6


def main():
    out, shots = sys.argv[1], [Image.open(p).convert("RGB") for p in sys.argv[2:]]
    thumbs = [s.resize((s.width * HEIGHT // s.height, HEIGHT), Image.LANCZOS) for s in shots]
    strip = Image.new("RGB", (sum(t.width for t in thumbs) + GAP * (len(thumbs) - 1), HEIGHT), (24, 24, 28))
    x = 0
    for t in thumbs:
        strip.paste(t, (x, 0))
        x += t.width + GAP
    strip.save(out, optimize=True)


if __name__ == "__main__":
    main()
