"""Ticket gates, the tickets that open them, doors and the four-lamp light door."""

from pix import canvas, box, rect, disc, line, dot, stamp, outlined, shadow, final

# One row per ticket colour: frame code, palette colour, the mark that tells it apart by shape.
TICKET_COLOURS = [
    ("o", "orange", "circle"),
    ("db", "dblue", "moon"),
    ("h", "gray", "square"),
    ("g", "green", "triangle"),
    ("k", "ygreen", "plus"),
    ("t", "brown", "diamond"),
    ("r", "red", "heart"),
    ("y", "yellow", "star"),
    ("b", "blue", "drop"),
    ("p", "pink", "flower"),
    ("m", "purple", "cross"),
]

# Which gate shapes each colour has (the maps use only these).
GATE_SHAPES = {
    "o": "x y ys", "db": "x y ys", "h": "x y ys", "g": "x y ys", "k": "y ys", "t": "x y ys",
    "r": "x y ys", "y": "x", "b": "x y ys", "p": "x y ys", "m": "x y ys",
}


def _plate(img, x, y, colour, mark):
    """The colour plate with its mark that every gate and ticket carries."""
    box(img, x, y, 11, 11, colour, colour + "_dark")
    stamp(img, "symbols", mark, x + 2, y + 2, "white")


def _bar(img, x0, x1, y, colour):
    """The striped flap bar of a gate, so it reads as a barrier."""
    for i, x in enumerate(range(x0, x1, 3)):
        rect(img, x, y, min(3, x1 - x), 4, colour if i % 2 == 0 else "white")


def gate_x(colour, mark):
    """Passed moving up or down: a cabinet at each side, the bar across between them."""
    img = canvas(32, 32)
    for x in (0, 21):
        box(img, x, 4, 11, 26, "stone_light")
        rect(img, x + 1, 25, 9, 4, "stone")
        _plate(img, x, 8, colour, mark)
    _bar(img, 11, 21, 20, colour)
    return outlined(img)


def gate_y(colour, mark, height):
    """Passed moving left or right: one cabinet standing tall above its cell, the bar across the cell."""
    img = canvas(32, height)
    box(img, 10, 2, 12, height - 5, "stone_light")
    rect(img, 11, 3, 10, 4, colour)
    rect(img, 11, height - 8, 10, 4, "stone")
    _plate(img, 10, 9, colour, mark)
    if height > 48:
        # The taller cabinet also has a ticket slot and a little screen.
        rect(img, 12, 24, 8, 2, "outline")
        box(img, 11, 29, 10, 6, "night", "iron_dark")
    _bar(img, 0, 10, height - 16, colour)
    _bar(img, 22, 32, height - 16, colour)
    return outlined(img)


def ticket(colour, mark):
    img = canvas(32, 32)
    box(img, 3, 8, 26, 17, "paper", "paper_dark")
    rect(img, 4, 9, 10, 15, colour)
    stamp(img, "symbols", mark, 5, 13, "white")
    for y in (12, 16, 20):
        line(img, [(17, y), (26, y)], "paper_dark")
    disc(img, 23, 9, 4, 4, "paper_dark")  # punched hole
    return shadow(outlined(img))


def door():
    img = canvas(32, 32)
    box(img, 1, 0, 30, 32, "stone", "stone_dark")
    box(img, 4, 3, 24, 29, "wood", "wood_dark")
    for x in (10, 16, 22):
        line(img, [(x, 4), (x, 30)], "wood_dark")
    box(img, 12, 13, 8, 10, "brass", "brass_dark")
    disc(img, 14, 15, 4, 4, "outline")
    rect(img, 15, 18, 2, 3, "outline")
    return outlined(img)


LAMP_SPOTS = {"u": (13, 2), "d": (13, 24), "l": (2, 13), "r": (24, 13)}


def light_door():
    img = canvas(32, 32)
    box(img, 0, 0, 32, 32, "iron", "iron_dark")
    box(img, 9, 9, 14, 14, "iron_dark", "outline")
    stamp(img, "symbols", "diamond", 13, 13, "iron_light")
    for x, y in LAMP_SPOTS.values():
        disc(img, x, y, 7, 7, "lamp_off", "outline")
    return img


def door_lamp(spot):
    """One lit lamp, drawn over the light door at its centre."""
    img = canvas(32, 32)
    x, y = LAMP_SPOTS[spot]
    disc(img, x - 2, y - 2, 11, 11, (255, 248, 190, 110))
    disc(img, x, y, 7, 7, "glow", "outline")
    dot(img, x + 2, y + 2, "white")
    return img


def frames():
    out = {}
    for code, colour, mark in TICKET_COLOURS:
        out[f"kippu_{code}.png"] = final(ticket(colour, mark))
        shapes = GATE_SHAPES[code].split()
        if "x" in shapes:
            out[f"gatex_{code}.png"] = final(gate_x(colour, mark))
        if "y" in shapes:
            out[f"gatey_{code}.png"] = final(gate_y(colour, mark, 64))
        if "ys" in shapes:
            out[f"gateys_{code}.png"] = final(gate_y(colour, mark, 48))
    out["door.png"] = final(door())
    out["door_light.png"] = final(light_door())
    for spot in LAMP_SPOTS:
        out[f"door_light_{spot}.png"] = final(door_lamp(spot))
    return out
