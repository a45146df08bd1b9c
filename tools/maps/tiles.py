"""Station tilesets drawn from code: 64-pixel map tiles, the walkability tile and the small world-map tiles."""
from PIL import Image, ImageDraw

SIZE = 64  # map tiles are 64 pixels (32 points at scale 2)
COLUMNS = 8
WORLD_SIZE = 16  # world-map tiles: 8 points, so a 40 x 40 plan fits the 320-point square


def _fill(d, colour):
    d.rectangle([0, 0, SIZE - 1, SIZE - 1], fill=colour)


def _grout(d, colour, step=32):
    for p in range(0, SIZE, step):
        d.line([p, 0, p, SIZE - 1], fill=colour)
        d.line([0, p, SIZE - 1, p], fill=colour)


def floor(d):
    _fill(d, (214, 202, 176))
    _grout(d, (186, 172, 146))


def platform(d):
    _fill(d, (170, 170, 164))
    for x, y in ((9, 13), (41, 7), (25, 37), (53, 49), (13, 55)):
        d.point([x, y], fill=(140, 140, 136))
    _grout(d, (156, 156, 150), 64)


def edge(d):
    platform(d)
    d.rectangle([0, 48, SIZE - 1, SIZE - 1], fill=(236, 196, 40))
    for x in range(4, SIZE, 12):
        d.ellipse([x, 52, x + 5, 57], fill=(206, 166, 20))


def edge_top(d):
    # the same edge for a platform that has its tracks above it
    platform(d)
    d.rectangle([0, 0, SIZE - 1, 15], fill=(236, 196, 40))
    for x in range(4, SIZE, 12):
        d.ellipse([x, 6, x + 5, 11], fill=(206, 166, 20))


def track(d):
    _fill(d, (92, 82, 74))
    for x in range(2, SIZE, 16):
        d.rectangle([x, 6, x + 7, 57], fill=(120, 92, 60))  # sleepers
    d.rectangle([0, 16, SIZE - 1, 19], fill=(200, 200, 210))
    d.rectangle([0, 44, SIZE - 1, 47], fill=(200, 200, 210))


def wall(d):
    _fill(d, (72, 84, 104))
    d.rectangle([0, 0, SIZE - 1, 7], fill=(104, 118, 140))
    d.line([0, 40, SIZE - 1, 40], fill=(60, 70, 88))


def stairs(d):
    _fill(d, (190, 180, 160))
    for y in range(4, SIZE, 12):
        d.rectangle([4, y, SIZE - 5, y + 5], fill=(150, 140, 122))
    d.rectangle([0, 0, 3, SIZE - 1], fill=(120, 110, 96))
    d.rectangle([SIZE - 4, 0, SIZE - 1, SIZE - 1], fill=(120, 110, 96))


def escalator(d):
    _fill(d, (130, 134, 142))
    for y in range(2, SIZE, 8):
        d.line([10, y, SIZE - 11, y], fill=(96, 100, 108), width=2)
    d.rectangle([0, 0, 8, SIZE - 1], fill=(40, 44, 52))
    d.rectangle([SIZE - 9, 0, SIZE - 1, SIZE - 1], fill=(40, 44, 52))
    d.polygon([(32, 14), (20, 30), (44, 30)], fill=(240, 200, 60))


def gate_machine(d):
    d.rectangle([10, 4, 53, 59], fill=(220, 224, 230), outline=(90, 96, 110))
    d.rectangle([18, 12, 45, 24], fill=(40, 140, 220))
    d.rectangle([24, 40, 39, 44], fill=(60, 60, 60))


def gate_lane(d):
    floor(d)
    d.polygon([(32, 10), (18, 28), (46, 28)], fill=(60, 170, 90))
    d.polygon([(32, 54), (18, 36), (46, 36)], fill=(60, 170, 90))


def _shop(colour):
    def draw(d):
        _fill(d, (96, 88, 80))
        for x in range(0, SIZE, 16):
            d.rectangle([x, 0, x + 7, 22], fill=colour)
            d.rectangle([x + 8, 0, x + 15, 22], fill=(240, 236, 226))
        d.rectangle([6, 30, SIZE - 7, SIZE - 7], fill=(170, 210, 230), outline=(60, 60, 60))
    return draw


def pillar(d):
    d.rectangle([12, 12, 51, 51], fill=(140, 146, 156), outline=(90, 96, 106))
    d.rectangle([18, 18, 45, 45], fill=(160, 166, 176))


def bench(d):
    d.rectangle([4, 22, 59, 42], fill=(150, 100, 56), outline=(100, 64, 34))
    d.line([4, 32, 59, 32], fill=(100, 64, 34))


def plant(d):
    d.rectangle([20, 40, 43, 59], fill=(150, 90, 50))
    d.ellipse([10, 6, 53, 46], fill=(60, 140, 60), outline=(40, 100, 40))


def tower_wall(d):
    _fill(d, (120, 70, 60))
    for y in range(0, SIZE, 16):
        off = 0 if (y // 16) % 2 == 0 else 16
        for x in range(-16 + off, SIZE, 32):
            d.rectangle([x + 1, y + 1, x + 30, y + 14], fill=(150, 90, 74))


def tower_floor(d):
    _fill(d, (70, 64, 80))
    d.polygon([(32, 0), (64, 32), (32, 64), (0, 32)], fill=(86, 78, 98))


def street(d):
    # plaza paving: offset rows of grey stones
    _fill(d, (120, 120, 126))
    for y in range(0, SIZE, 16):
        off = 0 if (y // 16) % 2 == 0 else 16
        for x in range(-16 + off, SIZE, 32):
            d.rectangle([x + 1, y + 1, x + 30, y + 14], fill=(146, 146, 152))


def crossing(d):
    _fill(d, (80, 80, 84))
    for x in range(4, SIZE, 16):
        d.rectangle([x, 0, x + 7, SIZE - 1], fill=(230, 230, 220))


def dark_floor(d):
    _fill(d, (44, 46, 58))
    _grout(d, (56, 58, 72))


def signboard(d):
    d.rectangle([6, 18, 57, 45], fill=(30, 60, 140), outline=(230, 230, 240))
    d.line([14, 31, 49, 31], fill=(230, 230, 240), width=3)
    d.polygon([(49, 25), (57, 31), (49, 37)], fill=(230, 230, 240))


def ice_floor(d):
    _fill(d, (196, 226, 240))
    d.line([6, 50, 30, 26], fill=(240, 250, 255), width=3)
    d.line([34, 58, 58, 34], fill=(240, 250, 255), width=2)


def locker(d):
    d.rectangle([6, 4, 57, 59], fill=(180, 150, 70), outline=(110, 90, 40))
    d.line([32, 4, 32, 59], fill=(110, 90, 40))
    d.line([6, 32, 57, 32], fill=(110, 90, 40))


# Map tiles in tileset order; the local id is the index. Each row: code name, drawing function.
TILES = [
    ("floor", floor),
    ("platform", platform),
    ("edge", edge),
    ("edge_top", edge_top),
    ("track", track),
    ("wall", wall),
    ("stairs", stairs),
    ("escalator", escalator),
    ("gate_machine", gate_machine),
    ("gate_lane", gate_lane),
    ("shop_red", _shop((200, 60, 60))),
    ("shop_green", _shop((60, 150, 80))),
    ("shop_blue", _shop((60, 100, 190))),
    ("shop_yellow", _shop((220, 180, 40))),
    ("pillar", pillar),
    ("bench", bench),
    ("plant", plant),
    ("tower_wall", tower_wall),
    ("tower_floor", tower_floor),
    ("street", street),
    ("crossing", crossing),
    ("dark_floor", dark_floor),
    ("signboard", signboard),
    ("ice_floor", ice_floor),
    ("locker", locker),
]
TILE_ID = {name: i for i, (name, _) in enumerate(TILES)}

# World-map tiles: one colour each, a lighter rim so the cells read as a plan; every kind has a second
# shade so that neighbouring areas of one kind stay apart.
WORLD_TILES = [
    ("frame", (70, 70, 80)),
    ("concourse", (240, 210, 120)),
    ("concourse2", (214, 180, 90)),
    ("platform", (205, 205, 205)),
    ("platform2", (170, 170, 176)),
    ("under", (150, 220, 150)),
    ("under2", (110, 190, 120)),
    ("inside", (120, 200, 240)),
    ("inside2", (90, 160, 220)),
    ("tower", (220, 120, 100)),
    ("tower2", (190, 90, 80)),
]
WORLD_ID = {name: i for i, (name, _) in enumerate(WORLD_TILES)}


def sheet_size(count, size):
    rows = (count + COLUMNS - 1) // COLUMNS
    return COLUMNS * size, rows * size


def station_sheet():
    image = Image.new("RGBA", sheet_size(len(TILES), SIZE), (0, 0, 0, 0))
    for i, (_, draw) in enumerate(TILES):
        tile = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
        draw(ImageDraw.Draw(tile))
        image.paste(tile, ((i % COLUMNS) * SIZE, (i // COLUMNS) * SIZE))
    return image


def collision_tile():
    # What the minimap shows: a plain light cell with a thin darker rim.
    image = Image.new("RGBA", (SIZE, SIZE), (230, 240, 255, 255))
    ImageDraw.Draw(image).rectangle([0, 0, SIZE - 1, SIZE - 1], outline=(150, 170, 200, 255), width=2)
    return image


def world_sheet():
    image = Image.new("RGBA", sheet_size(len(WORLD_TILES), WORLD_SIZE), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    for i, (_, colour) in enumerate(WORLD_TILES):
        x, y = (i % COLUMNS) * WORLD_SIZE, (i // COLUMNS) * WORLD_SIZE
        rim = tuple(min(255, c + 30) for c in colour)
        d.rectangle([x, y, x + WORLD_SIZE - 1, y + WORLD_SIZE - 1], fill=colour, outline=rim)
    return image
