"""Things the player picks up or finds: exits, drops, crystals, keys, swords, tools, boxes and the statue."""

import math

from pix import canvas, box, rect, disc, cut, poly, line, dot, stamp, outlined, shadow, final


def star(c="brass_light", edge="brass_dark"):
    """A station exit. Pale so that the game's tints colour it."""
    img = canvas(32, 32)
    pts = [(16, 1), (20, 11), (31, 12), (22, 19), (25, 30), (16, 24), (7, 30), (10, 19), (1, 12), (12, 11)]
    poly(img, pts, c, edge)
    poly(img, [(16, 6), (18, 12), (14, 12)], "white")
    return img


def drop(stage):
    """The rainbow drop: 0 still, 1 to 3 a sparkle running over it, 4 taken."""
    img = canvas(32, 32)
    if stage == 4:
        for a, b in (((16, 2), (16, 9)), ((16, 23), (16, 30)), ((2, 16), (9, 16)), ((23, 16), (30, 16)),
                     ((6, 6), (10, 10)), ((26, 6), (22, 10)), ((6, 26), (10, 22)), ((26, 26), (22, 22))):
            line(img, [a, b], "glow", 2)
        disc(img, 11, 11, 10, 10, "white")
        return img
    # A teardrop: a cone on top of a round belly, filled row by row with the rainbow bands.
    bands = ("red", "orange", "yellow", "green", "blue", "purple")
    for y in range(3, 29):
        half = 8 * (y - 3) / 15 if y < 18 else math.sqrt(max(0, 64 - (y - 20) ** 2))
        if half < 0.5:
            half = 0.5
        c = bands[(y - 12) // 2] if 12 <= y < 24 else "ice"
        rect(img, round(16 - half), y, max(1, round(2 * half)), 1, c)
    img = outlined(img, "ice_dark")
    disc(img, 11, 13, 3, 4, "white")
    if stage:
        x, y = [(20, 8), (22, 15), (19, 22)][stage - 1]
        line(img, [(x - 3, y), (x + 3, y)], "white")
        line(img, [(x, y - 3), (x, y + 3)], "white")
    return img


def crystal():
    img = canvas(32, 32)
    poly(img, [(16, 2), (25, 11), (16, 30), (7, 11)], "purple")
    poly(img, [(16, 2), (25, 11), (16, 14)], "pink")
    poly(img, [(16, 2), (7, 11), (16, 14)], "ice")
    line(img, [(7, 11), (25, 11)], "purple_dark")
    line(img, [(16, 14), (16, 29)], "purple_dark")
    return shadow(outlined(img))


def key(small=False):
    img = canvas(32, 32)
    metal, dark = ("stone_light", "stone_dark") if small else ("brass", "brass_dark")
    if small:
        disc(img, 9, 9, 10, 10, metal, dark)
        cut(img, 12, 12, 4, 4)
        rect(img, 18, 13, 8, 3, metal)
        rect(img, 23, 16, 2, 3, metal)
    else:
        disc(img, 3, 8, 14, 14, metal, dark)
        cut(img, 7, 12, 6, 6)
        rect(img, 16, 13, 13, 4, metal)
        rect(img, 22, 17, 2, 5, metal)
        rect(img, 26, 17, 3, 4, metal)
    return shadow(outlined(img))


def sword(colour, mark):
    img = canvas(32, 32)
    poly(img, [(24, 3), (28, 3), (28, 7), (12, 23), (8, 19)], colour)  # blade
    line(img, [(26, 5), (11, 20)], "white")
    poly(img, [(5, 17), (8, 14), (17, 23), (14, 26)], "brass")  # guard
    poly(img, [(9, 22), (10, 21), (5, 26), (4, 27)], "wood")
    line(img, [(9, 22), (4, 27)], "wood", 3)
    disc(img, 1, 26, 5, 5, "brass")
    return shadow(outlined(img))


def sword_mark(img, mark):
    """The kind mark of a sword, matching the slime it cuts down."""
    if mark == "leaf":
        poly(img, [(22, 28), (22, 22), (28, 20), (27, 26)], "ygreen", "green_dark")
    elif mark == "flame":
        poly(img, [(20, 30), (22, 22), (24, 26), (26, 20), (28, 30)], "orange", "red_dark")
    else:
        poly(img, [(20, 30), (22, 21), (25, 29)], "stone_light", "outline")
        poly(img, [(25, 30), (28, 21), (30, 29)], "stone_light", "outline")


def boots():
    img = canvas(32, 32)
    for x in (4, 16):
        rect(img, x + 2, 6, 8, 16, "boot")
        rect(img, x, 20, 13, 6, "boot")
        rect(img, x, 25, 13, 2, "outline")
        rect(img, x + 2, 9, 8, 2, "brass")
        for sx in range(x + 1, x + 13, 3):
            dot(img, sx, 27, "iron_light")  # studs for walking over spikes
    return shadow(outlined(img))


def shovel():
    img = canvas(32, 32)
    line(img, [(6, 6), (19, 19)], "wood", 3)
    rect(img, 3, 3, 6, 3, "wood_dark")
    poly(img, [(17, 21), (22, 16), (29, 23), (29, 29), (23, 29)], "iron_light")
    line(img, [(20, 20), (26, 26)], "iron")
    return shadow(outlined(img))


def map_item():
    img = canvas(32, 32)
    poly(img, [(3, 7), (11, 4), (21, 7), (29, 4), (29, 25), (21, 28), (11, 25), (3, 28)], "paper")
    poly(img, [(11, 4), (21, 7), (21, 28), (11, 25)], "paper_dark")
    line(img, [(6, 20), (10, 14), (16, 18), (22, 11), (26, 14)], "red", 1)
    line(img, [(24, 18), (27, 21)], "red")
    line(img, [(27, 18), (24, 21)], "red")
    return shadow(outlined(img))


def chest(open_):
    img = canvas(32, 32)
    if open_:
        box(img, 3, 4, 26, 9, "wood_dark")
        rect(img, 5, 6, 22, 6, "pit")
    else:
        disc(img, 3, 4, 26, 12, "wood")
        rect(img, 3, 10, 26, 5, "wood")
    box(img, 3, 13, 26, 16, "wood")
    line(img, [(3, 13), (28, 13)], "wood_dark")
    for x in (7, 23):
        rect(img, x, 8 if not open_ else 13, 2, 16 if not open_ else 16, "brass")
    box(img, 13, 12, 6, 7, "brass", "brass_dark")
    return shadow(outlined(img))


def dog_statue():
    """The golden dog, sitting and facing the player, 28 x 36."""
    img = canvas(28, 36)
    disc(img, 6, 14, 16, 20, "brass")          # body
    rect(img, 6, 28, 16, 6, "brass")
    disc(img, 7, 2, 14, 14, "brass")           # head
    poly(img, [(7, 6), (5, 0), (11, 3)], "brass_dark")   # ears
    poly(img, [(21, 6), (23, 0), (17, 3)], "brass_dark")
    disc(img, 11, 9, 6, 5, "brass_light")      # muzzle
    dot(img, 13, 10, "outline")
    dot(img, 14, 10, "outline")
    rect(img, 10, 6, 2, 2, "outline")
    rect(img, 16, 6, 2, 2, "outline")
    rect(img, 10, 27, 3, 7, "brass_light")     # front legs
    rect(img, 15, 27, 3, 7, "brass_light")
    poly(img, [(21, 28), (26, 22), (25, 30)], "brass_dark")  # tail
    line(img, [(9, 16), (19, 16)], "red")      # collar
    return outlined(img, "brass_dark")


def pedestal():
    """The stone case the statue stands in; its top is 15 points up, where the dog sits."""
    img = canvas(32, 32)
    box(img, 1, 17, 30, 15, "stone", "outline")
    rect(img, 2, 18, 28, 3, "stone_light")
    rect(img, 2, 21, 28, 1, "brass")
    box(img, 5, 23, 22, 6, "stone_dark", "brass_dark")
    stamp(img, "symbols", "star", 12, 23, "brass_light")
    rect(img, 0, 29, 32, 3, "outline")
    return img


def holy_shaft():
    """The shaft of light over the statue: clear round the statue, the shaft's dark stone higher up.

    The game continues the top colour (60, 66, 60) as a solid column up to the top of the screen.
    """
    img = canvas(32, 96)
    top = (60, 66, 60)
    for y in range(96):
        a = max(0, min(255, int((40 - y) * 255 / 24)))  # opaque above y=16, clear below y=40 (56 points up)
        rect(img, 0, y, 32, 1, (*top, a))
    for x in (8, 16, 24):
        line(img, [(x, 24), (x + (x - 16) // 3, 92)], (255, 248, 190, 60), 2)
    for x, y in ((6, 70), (25, 58), (11, 48), (21, 84), (9, 88), (17, 40)):
        dot(img, x, y, "glow")
        dot(img, x - 1, y, (255, 248, 190, 120))
        dot(img, x + 1, y, (255, 248, 190, 120))
    return img


def frames():
    out = {
        "star.png": final(star()),
        "crystal.png": final(crystal()),
        "key.png": final(key()),
        "key_s.png": final(key(small=True)),
        "boots.png": final(boots()),
        "shavel.png": final(shovel()),
        "mapItem.png": final(map_item()),
        "tbox.png": final(chest(False)),
        "tbox_o.png": final(chest(True)),
        "hachi.png": final(dog_statue()),
        "hachibox.png": final(pedestal()),
        "holly.png": final(holy_shaft()),
    }
    for stage in range(5):
        out[f"rain{stage}.png"] = final(drop(stage))
    out["drop_col.png"] = final(drop(0))
    for code, colour, mark in (("g", "green", "leaf"), ("r", "red", "flame"), ("b", "black", "horns")):
        img = sword(colour, mark)
        sword_mark(img, mark)
        out[f"sword_{code}.png"] = final(img)
    return out
