"""Whole-screen pictures kept as plain image files: splash screens, the title background, the privacy
button and the maker's default house ad."""

import maker
from pix import canvas, rounded, box, rect, disc, poly, line, final, words, fit_size


def _arch_row(img, y, w, height):
    """A row of brick arches along the top of the hall."""
    for x in range(0, w, 64):
        rect(img, x, y, 64, height, "brick")
        disc(img, x + 8, y + 14, 48, 60, "night")
        rect(img, x + 8, y + 44, 48, height - 44, "night")
        for by in range(y + 4, y + height, 8):
            line(img, [(x, by), (x + 7, by)], "red_dark")
            line(img, [(x + 57, by), (x + 63, by)], "red_dark")


def title_background():
    w, h = 320, 518
    img = canvas(w, h)
    rect(img, 0, 0, w, h, "night")
    _arch_row(img, 0, w, 150)
    # Hanging lamps under the arches.
    for x in range(32, w, 64):
        line(img, [(x, 0), (x, 60)], "iron_dark")
        disc(img, x - 8, 58, 16, 12, "glow", "brass_dark")
        disc(img, x - 20, 52, 40, 30, (255, 248, 190, 40))
    # The departure board with amber lines.
    box(img, 40, 176, 240, 64, "black_dark", "brass")
    for i, y in enumerate(range(186, 232, 12)):
        for x in range(50, 50 + (150, 180, 120, 160)[i], 4):
            rect(img, x, y, 3, 6, "orange")
        for x in range(236, 270, 4):
            rect(img, x, y, 3, 6, "yellow")
    disc(img, 146, 150, 28, 28, "cream", "brass")  # the clock
    line(img, [(160, 164), (160, 154)], "outline")
    line(img, [(160, 164), (168, 164)], "outline")
    # The floor: warm tiles in two close shades, so the buttons over it stay easy to read.
    y, rowh, row = 260, 8, 0
    rect(img, 0, 250, w, 10, "stone_dark")
    while y < h:
        tw = rowh * 2
        for i, x in enumerate(range(-(row % 2) * tw // 2, w, tw)):
            rect(img, x, y, tw, rowh, "sand" if (i + row) % 2 else "cream")
        y += rowh
        rowh += 2
        row += 1
    rect(img, 0, h - 40, w, 40, (0, 0, 0, 90))
    return final(img)


def splash(height_pt):
    w = 320
    img = canvas(w, height_pt)
    rect(img, 0, 0, w, height_pt, "cream")
    cy = height_pt // 2
    disc(img, 120, cy - 70, 80, 80, "brick", "outline")
    poly(img, [(160, cy - 58), (186, cy - 18), (134, cy - 18)], "cream")  # the maker's mark: a peak
    rect(img, 134, cy - 18, 52, 6, "cream")
    img = final(img)
    words(img, "MORVALE", (w / 2, cy + 34), 34, "brick", "en", edge=None)
    words(img, "GAMES", (w / 2, cy + 64), 16, "wood_dark", "en", edge=None)
    return img


def privacy_button():
    w, h = 160, 20
    img = canvas(w, h)
    rounded(img, 0, 0, w, h, 5, "iron_dark", "outline")
    img = final(img)
    words(img, "Privacy Policy", (w / 2, h / 2), 12, "white", "en", edge=None)
    return img


def house_ad(jp):
    """The maker's own ad, shown when no other app is offered: a puzzle game with a little bird."""
    w, h = 260, 320
    img = canvas(w, h)
    rect(img, 0, 0, w, h, "ice")
    rect(img, 0, 220, w, 100, "moss")
    disc(img, 70, 70, 120, 110, "yellow", "outline")   # the bird
    disc(img, 150, 100, 14, 14, "white", "outline")
    disc(img, 155, 105, 6, 6, "outline")
    poly(img, [(188, 120), (214, 128), (188, 136)], "orange", "outline")
    poly(img, [(90, 140), (60, 120), (96, 118)], "yellow_dark", "outline")
    for i, c in enumerate(("red", "blue", "green", "purple")):
        box(img, 40 + i * 48, 236, 36, 36, c, "outline")
    img = final(img)
    title = "ことりパズル" if jp else "Little Bird Puzzle"
    kind = "jp" if jp else "en"
    words(img, title, (w / 2, 30), fit_size(title, kind, 28, w - 24), "white", kind, edge_px=4)
    words(img, "無料" if jp else "FREE", (w / 2, 296), 20, "yellow", kind, edge_px=3)
    return img


# Plain image files by folder under the content root; each value draws its picture.
FILES = {
    "resource-iphone-2x": {
        "splash.png": lambda: splash(480),
        "splash-4.png": lambda: splash(568),
        "bg.png": title_background,
        "priBtn.png": privacy_button,
    },
    f"{maker.FOLDER}/{maker.ADS}": maker.pictures(house_ad),
}
