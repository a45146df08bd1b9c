"""Posts, debris, spikes, spear traps, pits, cracks and the overlays the player walks under."""

from pix import canvas, box, rect, disc, poly, line, outlined, shadow, final


def post(kind):
    img = canvas(32, 32)
    if kind == "iron":
        rect(img, 11, 6, 10, 22, "iron")
        rect(img, 17, 6, 3, 22, "iron_dark")
        disc(img, 9, 2, 14, 8, "brass")
        rect(img, 10, 16, 12, 3, "yellow")
    elif kind == "ice":
        poly(img, [(9, 28), (8, 10), (13, 2), (19, 2), (24, 10), (23, 28)], "ice")
        poly(img, [(17, 28), (19, 8), (23, 10), (23, 28)], "ice_dark")
        line(img, [(11, 8), (11, 22)], "ice_light")
    else:
        # The breakable post: wood with a split down it.
        rect(img, 10, 4, 12, 24, "wood")
        rect(img, 18, 4, 3, 24, "wood_dark")
        line(img, [(14, 4), (16, 12), (13, 18), (15, 27)], "outline")
        rect(img, 9, 2, 14, 4, "wood_dark")
    return shadow(outlined(img))


def debris(red=False):
    img = canvas(32, 32)
    a, b, c = ("brick", "red_dark", "tile") if red else ("stone", "stone_dark", "stone_light")
    for (x, y, w, h), colour in (((3, 14, 14, 14), a), ((14, 10, 15, 18), b), ((8, 6, 12, 12), c),
                                 ((18, 18, 11, 10), a), ((2, 22, 9, 7), c)):
        poly(img, [(x, y + h), (x + 2, y), (x + w - 3, y + 1), (x + w, y + h)], colour)
    if red:
        # Loose bricks: a shovel clears these.
        for x, y in ((6, 18), (20, 13), (12, 9)):
            line(img, [(x, y), (x + 5, y)], "cream")
    return shadow(outlined(img))


def spikes(stage):
    """Floor spikes: 0 retracted holes, 1 half out, 2 fully out."""
    img = canvas(32, 32)
    box(img, 1, 1, 30, 30, "iron", "iron_dark")
    # Three rows of holes, the middle row set off by half a step.
    holes = [(x, y) for y in (5, 25) for x in (5, 15, 25)] + [(10, 15), (20, 15)]
    for ox, y in holes:
        if stage == 0:
            disc(img, ox - 1, y - 1, 4, 3, "iron_dark")
        elif stage == 1:
            poly(img, [(ox - 2, y + 2), (ox + 1, y - 2), (ox + 3, y + 2)], "iron_light", "outline")
        else:
            poly(img, [(ox - 3, y + 3), (ox + 1, y - 5), (ox + 4, y + 3)], "white", "outline")
    return img


def spear(stage):
    """A spear trap in the floor: 0 its slot, 1 to 4 the spear thrusting up out of it."""
    img = canvas(32, 32)
    box(img, 6, 22, 20, 9, "iron_dark", "outline")
    rect(img, 10, 25, 12, 3, "pit")
    if stage:
        top = 22 - stage * 5
        rect(img, 15, top + 4, 3, 24 - top - 2, "wood")
        poly(img, [(12, top + 5), (16, top - 3), (20, top + 5)], "iron_light", "outline")
    return img


def pit():
    img = canvas(32, 32)
    disc(img, 1, 2, 30, 28, "tile_dark")
    disc(img, 3, 4, 26, 24, "pit")
    for x, y in ((4, 10), (24, 8), (20, 24), (6, 22)):
        rect(img, x, y, 3, 2, "tile_dark")
    return img


def crack():
    img = canvas(32, 32)
    for points in ([(3, 6), (10, 12), (14, 11), (18, 18), (26, 20), (30, 27)],
                   [(14, 11), (16, 4)], [(18, 18), (12, 25), (13, 30)], [(10, 12), (5, 17)]):
        line(img, points, "pit", 2)
    return img


def cover(n):
    """Things the player walks under, drawn above the player."""
    img = canvas(32, 32)
    if n == 1:  # a brick arch
        rect(img, 0, 0, 32, 10, "brick")
        for x in range(0, 32, 8):
            line(img, [(x, 0), (x, 9)], "red_dark")
        line(img, [(0, 5), (31, 5)], "red_dark")
        rect(img, 0, 10, 32, 2, "outline")
    elif n == 2:  # a ceiling beam across
        rect(img, 0, 10, 32, 10, "wood")
        rect(img, 0, 17, 32, 3, "wood_dark")
        box(img, 0, 9, 32, 12, None, "outline")
    elif n == 3:  # an overpass deck
        rect(img, 0, 0, 32, 32, "stone")
        for y in (0, 16):
            line(img, [(0, y), (31, y)], "stone_dark")
        rect(img, 0, 28, 32, 4, "stone_dark")
    elif n == 4:  # a hanging platform sign
        line(img, [(8, 0), (8, 8)], "iron_dark")
        line(img, [(24, 0), (24, 8)], "iron_dark")
        box(img, 2, 8, 28, 12, "dblue", "outline")
        poly(img, [(20, 11), (26, 14), (20, 17)], "white")
        rect(img, 6, 13, 10, 2, "white")
    elif n == 5:  # leaves of a planter palm
        for cx, cy in ((6, 6), (16, 2), (26, 7), (11, 14), (22, 14)):
            disc(img, cx - 6, cy - 3, 12, 8, "green")
            line(img, [(cx - 4, cy + 1), (cx + 4, cy)], "green_dark")
    elif n == 6:  # a glass canopy edge
        rect(img, 0, 0, 32, 14, (180, 226, 246, 150))
        rect(img, 0, 14, 32, 3, "iron")
        for x in (0, 16):
            line(img, [(x, 0), (x, 14)], "iron")
    elif n == 7:  # the dark top of a tunnel mouth
        rect(img, 0, 0, 32, 32, (20, 16, 22, 200))
        rect(img, 0, 26, 32, 6, "stone_dark")
    elif n == 8:  # a shop awning
        for i, x in enumerate(range(0, 32, 8)):
            rect(img, x, 0, 8, 12, "red" if i % 2 == 0 else "white")
            disc(img, x, 8, 8, 7, "red" if i % 2 == 0 else "white")
        line(img, [(0, 0), (31, 0)], "outline")
    return outlined(img) if n in (4, 5) else img


COVERS = range(1, 9)


def frames():
    out = {
        "pole3.png": final(post("iron")),
        "icepale.png": final(post("ice")),
        "breakPale.png": final(post("wood")),
        "debris.png": final(debris()),
        "debris_red.png": final(debris(red=True)),
        "fallholl.png": final(pit()),
        "hibi.png": final(crack()),
    }
    for stage in range(3):
        out[f"hari{stage}.png"] = final(spikes(stage))
    for stage in range(5):
        out[f"lance{stage}.png"] = final(spear(stage))
    for n in COVERS:
        out[f"cover{n}.png"] = final(cover(n))
    return out
