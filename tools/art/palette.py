"""The one palette every picture of the game is drawn from: warm station tiles, brass, dark outlines."""

# Named colours (r, g, b). Pictures pick colours from here by name; the only others are these made
# translucent (glows, shadows) or lighter (the lit top of a button).
COLOURS = {
    "outline": (38, 28, 36),       # the dark line round every object
    "white": (250, 246, 236),
    "paper": (240, 228, 200),
    "paper_dark": (204, 186, 150),
    "cream": (236, 214, 170),
    "sand": (214, 180, 126),
    "tile": (196, 122, 78),        # warm terracotta floor tile
    "tile_dark": (150, 84, 56),
    "brick": (170, 76, 52),
    "wood": (150, 96, 54),
    "wood_dark": (104, 62, 36),
    "brass": (224, 176, 72),
    "brass_light": (250, 224, 132),
    "brass_dark": (160, 112, 40),
    "stone": (150, 146, 140),
    "stone_light": (196, 192, 182),
    "stone_dark": (96, 92, 92),
    "iron": (90, 96, 112),
    "iron_light": (150, 160, 178),
    "iron_dark": (56, 60, 74),
    "night": (28, 30, 52),
    "skin": (250, 206, 160),
    "skin_dark": (214, 156, 112),
    "hair": (88, 52, 34),
    "coat": (46, 92, 150),         # the player's blue coat
    "coat_dark": (30, 60, 104),
    "scarf": (214, 64, 56),
    "boot": (92, 56, 40),
    "ghost": (226, 236, 250),
    "ghost_dark": (150, 170, 210),
    "ice": (180, 226, 246),
    "ice_light": (236, 250, 255),
    "ice_dark": (96, 160, 204),
    "glow": (255, 248, 190),
    "lamp_off": (70, 66, 62),
    "pit": (20, 16, 22),
    "moss": (96, 132, 72),
    # Colours of tickets, gates, slimes, swords, blocks and buttons.
    "red": (214, 58, 50),
    "red_dark": (140, 30, 30),
    "orange": (240, 140, 40),
    "orange_dark": (170, 86, 20),
    "yellow": (246, 210, 50),
    "yellow_dark": (180, 140, 20),
    "ygreen": (170, 212, 60),
    "ygreen_dark": (110, 150, 30),
    "green": (64, 168, 80),
    "green_dark": (32, 104, 48),
    "blue": (60, 130, 220),
    "blue_dark": (30, 74, 150),
    "dblue": (40, 52, 130),
    "dblue_dark": (22, 28, 80),
    "purple": (150, 70, 190),
    "purple_dark": (92, 36, 124),
    "pink": (244, 130, 180),
    "pink_dark": (190, 76, 126),
    "brown": (140, 92, 50),
    "brown_dark": (90, 56, 28),
    "gray": (150, 150, 156),
    "gray_dark": (96, 96, 104),
    "black": (52, 48, 60),
    "black_dark": (24, 22, 30),
}


def rgba(name):
    """A palette colour, opaque, for PIL."""
    return (*COLOURS[name], 255)
