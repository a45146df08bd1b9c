"""The player's walking frames and the creatures: slimes, ghosts and mice."""

from pix import canvas, disc, rect, poly, dot, line, outlined, shadow, mirror, final


# --- player ------------------------------------------------------------------------------------

def _legs(img, step, side=False):
    """Two legs with boots; step 0/1 moves one leg forward."""
    if side:
        # Seen from the side: legs apart on one frame, together on the other.
        spread = 3 if step == 0 else 0
        for x in (14 - spread, 15 + spread):
            rect(img, x, 24, 4, 5, "coat_dark")
            rect(img, x, 28, 4, 2, "boot")
        return
    lift = (1, 0) if step == 0 else (0, 1)
    for x, up in ((11, lift[0]), (17, lift[1])):
        rect(img, x, 24 - up, 4, 5, "coat_dark")
        rect(img, x, 28 - up, 4, 2, "boot")


def _body(img, step, arms_up=False, side=False):
    if side:
        rect(img, 11, 15, 10, 11, "coat")
        rect(img, 11, 23, 10, 2, "coat_dark")
        rect(img, 11, 14, 10, 3, "scarf")
        swing = 2 if step == 0 else -2
        rect(img, 14 + swing, 17, 4, 6, "coat_dark")
        rect(img, 14 + swing, 23, 4, 2, "skin")
        return
    rect(img, 9, 15, 14, 11, "coat")
    rect(img, 9, 23, 14, 2, "coat_dark")
    rect(img, 10, 14, 12, 3, "scarf")
    rect(img, 15, 17, 2, 6, "brass")  # coat buttons line
    if arms_up:
        for x in (5, 23):
            rect(img, x, 6, 4, 11, "coat")
            rect(img, x, 4, 4, 3, "skin")
        return
    swing = (1, -1) if step == 0 else (-1, 1)
    for x, dy in ((6, swing[0]), (22, swing[1])):
        rect(img, x, 16 + dy, 4, 8, "coat")
        rect(img, x, 23 + dy, 4, 2, "skin")


def _head(img, facing):
    disc(img, 8, 1, 16, 15, "skin")
    if facing == "back":
        disc(img, 8, 1, 16, 15, "hair")
        rect(img, 13, 12, 6, 2, "hair")
        return
    if facing == "front":
        poly(img, [(8, 8), (8, 4), (12, 1), (20, 1), (24, 4), (24, 8), (20, 5), (12, 5)], "hair")
        for x in (12, 18):
            rect(img, x, 8, 2, 3, "outline")
            dot(img, x, 8, "white")
        rect(img, 10, 12, 2, 1, "skin_dark")
        rect(img, 20, 12, 2, 1, "skin_dark")
        return
    # side, looking left: hair covers the back of the head
    poly(img, [(9, 6), (12, 1), (20, 1), (24, 5), (24, 13), (19, 13), (18, 6), (12, 5)], "hair")
    rect(img, 10, 8, 2, 3, "outline")
    dot(img, 10, 8, "white")
    dot(img, 8, 11, "skin_dark")


def player(facing, step, arms_up=False):
    img = canvas(32, 32)
    side = facing == "left"
    _legs(img, step, side)
    _body(img, step, arms_up, side)
    if facing == "back":
        rect(img, 11, 15, 10, 8, "brass_dark")  # satchel on the back
        rect(img, 12, 16, 8, 6, "brass")
    _head(img, facing)
    return shadow(outlined(img))


# --- slimes ------------------------------------------------------------------------------------

def slime(frame, colour, mark):
    img = canvas(32, 32)
    light, dark = colour, colour + "_dark"
    if frame == 0:
        disc(img, 4, 11, 24, 20, light)
        rect(img, 4, 24, 24, 5, light)
    else:
        disc(img, 2, 14, 28, 17, light)
        rect(img, 2, 25, 28, 4, light)
    top = 11 if frame == 0 else 14
    rect(img, 5, 27, 22, 2, dark)
    if colour == "black":
        # A grey rim so the black slime still shows on dark floors.
        line(img, [(9, top + 1), (22, top + 1)], "gray_dark")
    disc(img, 6, top + 3, 4, 3, "white")  # shine
    # Eyes and a small mouth.
    for x in (11, 18):
        rect(img, x, top + 7, 4, 5, "white")
        rect(img, x + 1, top + 8, 2, 3, "outline")
    line(img, [(14, top + 14), (17, top + 14)], "outline")
    # The mark on top tells the three kinds apart without their colour.
    if mark == "leaf":
        poly(img, [(16, top - 1), (16, top - 6), (21, top - 8), (20, top - 3)], "ygreen")
        line(img, [(16, top), (16, top - 5)], "green_dark")
    elif mark == "flame":
        poly(img, [(11, top + 1), (12, top - 5), (14, top - 1), (16, top - 8), (18, top - 1), (20, top - 5), (21, top + 1)], "orange")
        poly(img, [(14, top + 1), (16, top - 4), (18, top + 1)], "yellow")
    elif mark == "horns":
        poly(img, [(8, top + 5), (6, top - 4), (12, top + 2)], "stone_light")
        poly(img, [(24, top + 5), (26, top - 4), (20, top + 2)], "stone_light")
    return shadow(outlined(img))


# --- ghost -------------------------------------------------------------------------------------

def ghost(frame, catching=False):
    """Faces left; the game mirrors it to face right."""
    img = canvas(32, 32)
    bob = 0 if frame == 0 else 1
    disc(img, 6, 2 + bob, 20, 20, "ghost")
    rect(img, 6, 12 + bob, 20, 12, "ghost")
    # Wavy hem: alternate the points on the two frames.
    hem = [(6, 24 + bob)]
    for i, x in enumerate(range(6, 27, 4)):
        hem.append((x, (28 if (i + frame) % 2 else 24) + bob))
    hem.append((26, 24 + bob))
    poly(img, hem + [(26, 20 + bob), (6, 20 + bob)], "ghost")
    rect(img, 20, 6 + bob, 5, 14, "ghost_dark")  # shading away from the light
    if catching:
        for x in (9, 17):
            rect(img, x, 8 + bob, 4, 5, "red_dark")
            dot(img, x + 1, 9 + bob, "red")
        disc(img, 10, 15 + bob, 9, 7, "night")
        # Arms thrown up to grab.
        poly(img, [(5, 13), (0, 4), (3, 3), (8, 11)], "ghost")
        poly(img, [(26, 13), (31, 4), (28, 3), (23, 11)], "ghost")
    else:
        for x in (9, 15):
            rect(img, x, 9 + bob, 3, 5, "night")
        line(img, [(10, 17 + bob), (13, 17 + bob)], "night")
        poly(img, [(6, 14 + bob), (1, 17 + bob), (6, 19 + bob)], "ghost")  # little arm
    return outlined(img, "ghost_dark")


# --- mouse -------------------------------------------------------------------------------------

def mouse(frame):
    """Runs to the left."""
    img = canvas(32, 32)
    line(img, [(24, 22), (28, 19), (31, 21)] if frame == 0 else [(24, 22), (28, 24), (31, 22)], "pink_dark", 1)
    disc(img, 8, 13, 18, 12, "gray")
    disc(img, 3, 14, 10, 9, "gray")
    disc(img, 9, 10, 7, 7, "stone_light")  # ear
    disc(img, 11, 12, 3, 3, "pink")
    dot(img, 6, 17, "outline")
    dot(img, 2, 19, "pink_dark")
    feet = (8, 20) if frame == 0 else (12, 16)
    for x in feet:
        rect(img, x, 24, 3, 2, "pink_dark")
    return shadow(outlined(img))


def frames():
    out = {}
    for code, facing in (("f", "front"), ("b", "back"), ("l", "left")):
        for step in (0, 1):
            out[f"player_{code}{step}.png"] = final(player(facing, step))
    for step in (0, 1):
        out[f"player_r{step}.png"] = final(mirror(player("left", step)))
    out["player_stand.png"] = final(player("front", 0, arms_up=True))
    for code, colour, mark in (("g", "green", "leaf"), ("r", "red", "flame"), ("b", "black", "horns")):
        for f in (0, 1):
            out[f"sura{f}_{code}.png"] = final(slime(f, colour, mark))
    out["obake0.png"] = final(ghost(0))
    out["obake1.png"] = final(ghost(1))
    out["obake_death.png"] = final(ghost(0, catching=True))
    out["nezumi1.png"] = final(mouse(0))
    out["nezumi2.png"] = final(mouse(1))
    return out
