"""Push blocks, raisable blocks, floor switches and the pieces of the light, colour and sliding puzzles."""

from pix import canvas, box, rect, disc, poly, line, stamp, number, outlined, shadow, final, paste


def _stone_block(img, face="sand", side="wood", y0=1, height=30):
    """A block seen from a little above: a top face and a darker front face."""
    box(img, 1, y0, 30, height, face)
    rect(img, 2, y0 + height - 8, 28, 7, side)
    line(img, [(2, y0 + height - 9), (29, y0 + height - 9)], "outline")
    rect(img, 3, y0 + 2, 26, 2, "cream")


def move_block(count=None):
    img = canvas(32, 32)
    _stone_block(img)
    # Cross braces so a push block reads as a crate to shove.
    line(img, [(4, 5), (27, 20)], "wood")
    line(img, [(27, 5), (4, 20)], "wood")
    if count is not None:
        box(img, 10, 6, 12, 13, "night", "outline")
        number(img, count, 15 - 2 * (len(str(count)) - 1), 10, "brass_light")
    return img


def fit_block(arrow=None):
    img = canvas(32, 32)
    _stone_block(img, "stone_light", "stone")
    for x, y in ((3, 4), (25, 4), (3, 17), (25, 17)):
        rect(img, x, y, 4, 4, "brass")
    if arrow == "up":
        poly(img, [(16, 5), (24, 13), (19, 13), (19, 20), (13, 20), (13, 13), (8, 13)], "red")
    elif arrow == "right":
        poly(img, [(25, 12), (17, 4), (17, 9), (8, 9), (8, 16), (17, 16), (17, 21)], "red")
    else:
        stamp(img, "symbols", "diamond", 12, 9, "brass_dark")
    return img


def ice_block():
    img = canvas(32, 32)
    box(img, 1, 1, 30, 30, "ice", "ice_dark")
    rect(img, 2, 23, 28, 7, "ice_dark")
    line(img, [(4, 4), (10, 4)], "ice_light")
    line(img, [(4, 4), (4, 12)], "ice_light")
    line(img, [(18, 8), (24, 14)], "ice_light")
    stamp(img, "symbols", "diamond", 12, 9, "ice_light")
    return img


def hole(kind):
    """A socket in the floor that a fitting or ice block must be pushed onto."""
    img = canvas(32, 32)
    rim = {"stone": "brass", "ice1": "ice", "ice2": "ice_dark"}[kind]
    box(img, 2, 2, 28, 28, "pit", rim)
    box(img, 4, 4, 24, 24, None, rim)
    if kind == "ice1":
        disc(img, 10, 10, 12, 12, None, "ice")
    else:
        stamp(img, "symbols", "diamond", 12, 12, rim)
    return img


def train():
    """A small tram seen from above, front to the top: it only goes forward."""
    img = canvas(32, 64)
    box(img, 3, 4, 26, 58, "red", "red_dark")
    poly(img, [(3, 12), (8, 2), (24, 2), (29, 12)], "red")
    rect(img, 6, 5, 20, 6, "ice")  # windscreen
    for y in range(16, 56, 10):
        rect(img, 5, y, 4, 6, "ice")
        rect(img, 23, y, 4, 6, "ice")
    rect(img, 11, 16, 10, 40, "cream")
    line(img, [(16, 16), (16, 55)], "sand")
    disc(img, 7, 3, 4, 3, "glow")
    disc(img, 21, 3, 4, 3, "glow")
    return outlined(img)


def stone_head():
    """The heavy stone statue that must be leaned on before it moves."""
    img = canvas(32, 32)
    box(img, 7, 1, 18, 28, "stone", "stone_dark")
    rect(img, 7, 1, 18, 5, "stone_dark")
    rect(img, 9, 8, 6, 3, "stone_dark")
    rect(img, 17, 8, 6, 3, "stone_dark")
    rect(img, 14, 11, 4, 8, "stone_light")
    rect(img, 11, 21, 10, 2, "stone_dark")
    rect(img, 5, 26, 22, 5, "stone_dark")
    return shadow(outlined(img))


def grave(kind="plain"):
    img = canvas(32, 32)
    if kind == "broken":
        poly(img, [(7, 29), (7, 16), (12, 13), (16, 18), (21, 12), (25, 17), (25, 29)], "stone")
        rect(img, 9, 27, 2, 2, "stone_dark")
        poly(img, [(24, 29), (29, 25), (31, 29)], "stone_dark")
    else:
        disc(img, 7, 2, 18, 14, "stone")
        rect(img, 7, 9, 18, 20, "stone")
        rect(img, 14, 8, 4, 12, "stone_dark")
        rect(img, 11, 11, 10, 3, "stone_dark")
        rect(img, 5, 27, 22, 4, "stone_dark")
        if kind in ("fire", "fire_side"):
            # Red eyes and a flame: this grave shoots ghosts.
            for x in (10, 19):
                rect(img, x, 17, 3, 3, "red")
            flame = [(24, 22), (30, 17), (28, 24), (31, 28), (24, 28)] if kind == "fire_side" else [(12, 31), (16, 23), (20, 31)]
            poly(img, flame, "orange")
    return shadow(outlined(img))


# Raisable blocks: red ones carry round studs, blue ones square studs.
def raisable(colour, stage):
    img = canvas(32, 32)
    dark = colour + "_dark"
    stud = "circle" if colour == "red" else "square"
    if stage == "up":
        box(img, 1, 1, 30, 30, colour)
        rect(img, 2, 22, 28, 8, dark)
        stamp(img, "symbols", stud, 12, 8, "white")
    elif stage == "middle":
        box(img, 1, 9, 30, 22, colour)
        rect(img, 2, 25, 28, 5, dark)
        stamp(img, "symbols", stud, 12, 13, "white")
    else:
        box(img, 2, 2, 28, 28, (0, 0, 0, 40), dark)
        box(img, 4, 4, 24, 24, None, dark)
        stamp(img, "symbols", stud, 12, 12, dark)
    return img


def floor_switch(on):
    img = canvas(32, 32)
    box(img, 3, 5, 26, 24, "stone", "stone_dark")
    if on:
        box(img, 8, 13, 16, 10, "green", "green_dark")
        line(img, [(12, 18), (15, 21), (20, 15)], "white", 2)
    else:
        box(img, 8, 8, 16, 14, "red", "red_dark")
        rect(img, 9, 18, 14, 3, "red_dark")
        rect(img, 10, 10, 6, 2, "pink")
    return img


def flat_button():
    img = canvas(32, 32)
    disc(img, 3, 3, 26, 26, "iron", "iron_dark")
    disc(img, 7, 7, 18, 18, "iron_light", "white")
    return img


# Colour buttons: each colour has its own mark; the two hint poles reuse the marks.
COLOUR_BUTTONS = [("w", "white", "ring"), ("r", "red", "triangle"), ("p", "purple", "diamond"),
                  ("b", "blue", "square"), ("y", "yellow", "star")]


def colour_button(colour, mark):
    img = canvas(32, 32)
    disc(img, 3, 3, 26, 26, "iron", "iron_dark")
    disc(img, 6, 6, 20, 20, colour, "outline")
    stamp(img, "symbols", mark, 13, 13, "outline" if colour in ("white", "yellow") else "white")
    return img


def pole(colour, mark):
    img = canvas(32, 32)
    rect(img, 11, 4, 10, 25, colour)
    disc(img, 10, 1, 12, 6, colour)
    stamp(img, "symbols", mark, 13, 12, "white")
    rect(img, 9, 27, 14, 4, "stone_dark")
    return outlined(img)


def lamp(level):
    """The lamp under a light button: brighter and with more pips at each level."""
    img = canvas(32, 32)
    if level:
        disc(img, 5, 1, 22, 22, (255, 248, 190, 40 + 40 * level))
    glass = ["lamp_off", "brass_dark", "brass", "glow"][level]
    disc(img, 9, 4, 14, 14, glass, "outline")
    rect(img, 12, 17, 8, 4, "iron")
    for i in range(3):
        box(img, 7 + i * 7, 24, 5, 5, "glow" if i < level else "lamp_off", "outline")
    return img


def light_hint():
    """A wall plaque showing the answer of the light puzzle as pips: 1, 3, 2."""
    img = canvas(32, 32)
    box(img, 1, 3, 30, 26, "wood", "wood_dark")
    for col_i, level in enumerate((1, 3, 2)):
        x = 5 + col_i * 8
        disc(img, x, 6, 6, 6, "glow", "outline")
        for i in range(3):
            rect(img, x + 1, 22 - i * 4, 4, 3, "glow" if i < level else "lamp_off")
    return img


def lights_out(on):
    img = canvas(32, 32)
    box(img, 1, 1, 30, 30, "yellow" if on else "night", "outline")
    centre = "white" if on else "lamp_off"
    disc(img, 11, 11, 10, 10, centre)
    for a, b in (((16, 3), (16, 7)), ((16, 25), (16, 29)), ((3, 16), (7, 16)), ((25, 16), (29, 16)),
                 ((6, 6), (9, 9)), ((26, 6), (23, 9)), ((6, 26), (9, 23)), ((26, 26), (23, 23))):
        line(img, [a, b], centre)
    return img


def eye_block(on):
    img = canvas(32, 32)
    _stone_block(img, "stone_light", "stone")
    if on:
        disc(img, 7, 6, 18, 12, "white", "outline")
        disc(img, 12, 7, 8, 10, "blue")
        disc(img, 14, 9, 4, 5, "outline")
    else:
        line(img, [(7, 12), (12, 15), (20, 15), (25, 12)], "outline")
        for x in (10, 16, 22):
            line(img, [(x, 15), (x - 1, 18)], "outline")
    return img


def eye_floor(top):
    img = canvas(32, 32)
    box(img, 1, 1, 30, 30, "stone", "stone_dark")
    line(img, [(2, 16), (29, 16)], "stone_dark")
    if top:
        poly(img, [(8, 8), (16, 4), (24, 8), (16, 12)], "stone_light", "stone_dark")
        disc(img, 14, 6, 4, 4, "stone_dark")
    return img


def puzzle_picture():
    """The picture the sliding puzzle is cut from, 96 x 96: every ninth of it shows something of its own."""
    img = canvas(96, 96)
    rect(img, 0, 0, 96, 64, "ice")
    disc(img, 68, 6, 22, 22, "yellow", "orange_dark")           # sun, top right
    for x, y in ((6, 8), (18, 4), (30, 9)):                     # cloud, top left
        disc(img, x, y, 16, 11, "white")
    poly(img, [(34, 30), (48, 18), (62, 30)], "brick", "outline")  # station roof, top middle
    rect(img, 38, 30, 20, 4, "cream")
    rect(img, 0, 64, 96, 32, "moss")
    rect(img, 0, 80, 96, 3, "wood_dark")                        # rails
    rect(img, 0, 86, 96, 3, "wood_dark")
    for x in range(2, 96, 8):
        rect(img, x, 79, 3, 11, "wood")
    box(img, 6, 36, 84, 36, "red", "red_dark")                  # the tram across the middle
    for x in range(12, 84, 14):
        box(img, x, 42, 10, 10, "ice_light", "red_dark")
    rect(img, 6, 60, 84, 4, "cream")
    for x in (14, 70):
        disc(img, x, 68, 12, 12, "outline")
        disc(img, x + 4, 72, 4, 4, "iron_light")
    for x, c in ((10, "pink"), (50, "yellow"), (84, "white")):  # flowers along the bottom
        disc(img, x, 90, 5, 5, c)
    return img


def puzzle_panel(n):
    pic = puzzle_picture()
    i = n - 1
    piece = pic.crop(((i % 3) * 32, (i // 3) * 32, (i % 3) * 32 + 32, (i // 3) * 32 + 32))
    img = canvas(32, 32)
    paste(img, piece, 0, 0)
    box(img, 0, 0, 32, 32, None, "outline")
    box(img, 1, 1, 9, 9, "night", "outline")
    number(img, n, 4, 3, "brass_light")
    return img


def puzzle_board():
    img = canvas(104, 104)
    box(img, 0, 0, 104, 104, "wood", "wood_dark")
    box(img, 3, 3, 98, 98, "pit", "outline")
    return img


def frames():
    out = {"moveBlock.png": final(move_block())}
    for n in range(1, 10):
        out[f"moveBlock{n}.png"] = final(move_block(n))
    out["fitBlock.png"] = final(fit_block())
    out["gblock_up.png"] = final(fit_block("up"))
    out["gblock_right.png"] = final(fit_block("right"))
    out["icefitBlock.png"] = final(ice_block())
    out["fitBlockHoll.png"] = final(hole("stone"))
    out["fitBlockHoll1.png"] = final(hole("ice1"))
    out["fitBlockHoll2.png"] = final(hole("ice2"))
    out["train.png"] = final(train())
    out["moyai.png"] = final(stone_head())
    out["grave.png"] = final(grave())
    out["grave_break.png"] = final(grave("broken"))
    out["grave_red.png"] = final(grave("fire"))
    out["grave_red_side.png"] = final(grave("fire_side"))
    for code, colour in (("r", "red"), ("b", "blue")):
        for stage in ("up", "middle", "down"):
            out[f"block_{stage}_{code}.png"] = final(raisable(colour, stage))
    out["switch_off.png"] = final(floor_switch(False))
    out["switch_on.png"] = final(floor_switch(True))
    out["light_btn.png"] = final(flat_button())
    for code, colour, mark in COLOUR_BUTTONS:
        out[f"colorsw_{code}_off.png"] = final(colour_button(colour, mark))
    out["pole_pink.png"] = final(pole("pink", "diamond"))
    out["pole_yellow.png"] = final(pole("yellow", "star"))
    for level in range(4):
        out[f"light{level}.png"] = final(lamp(level))
    out["light_hint.png"] = final(light_hint())
    out["lightout_off.png"] = final(lights_out(False))
    out["lightout_on.png"] = final(lights_out(True))
    out["eyeblock_off.png"] = final(eye_block(False))
    out["eyeblock_on.png"] = final(eye_block(True))
    out["eyefloor_top.png"] = final(eye_floor(True))
    out["eyefloor_bottom.png"] = final(eye_floor(False))
    for n in range(1, 10):
        out[f"puzzle{n}.png"] = final(puzzle_panel(n))
    out["puzzleHoll.png"] = final(puzzle_board())
    return out
