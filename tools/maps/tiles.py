"""Station tilesets drawn from code: 64-pixel map tiles, the walkability tile and the small world-map tiles."""
from PIL import Image, ImageDraw

SIZE = 64  # map tiles are 64 pixels (32 points at scale 2)
COLUMNS = 8
WORLD_SIZE = 16  # world-map tiles: 8 points, so a 40 x 40 plan fits the 320-point square
OUTLINE = (38, 28, 36)  # the dark line round everything that stands up, as on the sprites
SHADOW = (38, 28, 36, 90)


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
        d.line([0, 22, SIZE - 1, 22], fill=OUTLINE, width=2)
        d.rectangle([6, 30, SIZE - 7, SIZE - 7], fill=(170, 210, 230), outline=OUTLINE, width=2)
        d.line([8, 44, SIZE - 9, 44], fill=(150, 146, 140), width=2)  # the shelf
        for i, x in enumerate(range(12, SIZE - 12, 10)):
            ware = (colour, (246, 210, 50), (240, 228, 200))[i % 3]
            d.rectangle([x, 35 + (i % 2) * 2, x + 6, 43], fill=ware, outline=OUTLINE)
            d.rectangle([x, 49, x + 6, 54 - (i % 2) * 2], fill=ware, outline=OUTLINE)
    return draw


def _shadow(d, left, right, bottom=61):
    d.ellipse([left, bottom - 8, right, bottom], fill=SHADOW)


def pillar(d):
    # a tiled column: lit face, darker side, a brass band under the ceiling
    _shadow(d, 6, 61)
    d.rectangle([12, 2, 51, 57], fill=(196, 192, 182), outline=OUTLINE, width=2)
    d.rectangle([40, 4, 49, 55], fill=(150, 146, 140))
    d.rectangle([14, 10, 49, 15], fill=(224, 176, 72))
    for y in (26, 38, 50):
        d.line([14, y, 49, y], fill=(150, 146, 140))


def tower_pillar(d):
    # the tower's own column: brick with a brass capital
    _shadow(d, 6, 61)
    d.rectangle([12, 2, 51, 57], fill=(150, 90, 74), outline=OUTLINE, width=2)
    for y in range(16, 56, 10):
        off = 0 if (y // 10) % 2 else 10
        d.line([14, y, 49, y], fill=(120, 70, 60))
        d.line([22 + off, y - 10, 22 + off, y], fill=(120, 70, 60))
    d.rectangle([10, 2, 53, 9], fill=(224, 176, 72), outline=OUTLINE, width=2)


def bench(d):
    # a wooden slat bench on iron legs, its back towards the top of the screen
    _shadow(d, 2, 61)
    for x in (8, 52):
        d.rectangle([x, 34, x + 3, 56], fill=(56, 60, 74))
    d.rectangle([3, 12, 60, 26], fill=(104, 62, 36), outline=OUTLINE, width=2)
    d.line([5, 19, 58, 19], fill=(150, 96, 54), width=2)
    d.rectangle([3, 28, 60, 44], fill=(150, 96, 54), outline=OUTLINE, width=2)
    d.line([5, 36, 58, 36], fill=(104, 62, 36), width=2)


def plant(d):
    # a palm in a terracotta pot
    _shadow(d, 14, 49)
    d.polygon([(18, 40), (45, 40), (41, 59), (22, 59)], fill=(196, 122, 78), outline=OUTLINE)
    d.rectangle([16, 38, 47, 43], fill=(150, 84, 56), outline=OUTLINE)
    for box in ([4, 8, 36, 30], [28, 8, 60, 30], [14, 0, 50, 24], [10, 18, 30, 40], [34, 18, 54, 40]):
        d.ellipse(box, fill=(64, 168, 80), outline=(32, 104, 48), width=2)
    d.line([32, 12, 32, 38], fill=(32, 104, 48), width=2)


def _stones(d, ground, stone):
    # offset rows of 32 x 16 stones, half a stone further on every other row
    _fill(d, ground)
    for y in range(0, SIZE, 16):
        off = 0 if (y // 16) % 2 == 0 else 16
        for x in range(-16 + off, SIZE, 32):
            d.rectangle([x + 1, y + 1, x + 30, y + 14], fill=stone)


def tower_wall(d):
    _stones(d, (120, 70, 60), (150, 90, 74))


def tower_floor(d):
    _fill(d, (70, 64, 80))
    d.polygon([(32, 0), (64, 32), (32, 64), (0, 32)], fill=(86, 78, 98))


def street(d):
    # plaza paving: grey stones
    _stones(d, (120, 120, 126), (146, 146, 152))


def crossing(d):
    _fill(d, (80, 80, 84))
    for x in range(4, SIZE, 16):
        d.rectangle([x, 0, x + 7, SIZE - 1], fill=(230, 230, 220))


def dark_floor(d):
    _fill(d, (44, 46, 58))
    _grout(d, (56, 58, 72))


def signboard(d):
    # a standing direction sign on two posts
    _shadow(d, 8, 55)
    for x in (14, 46):
        d.rectangle([x, 40, x + 3, 58], fill=(56, 60, 74))
    d.rectangle([4, 10, 59, 43], fill=(30, 60, 140), outline=OUTLINE, width=2)
    d.rectangle([7, 13, 56, 40], outline=(230, 230, 240))
    d.line([14, 27, 47, 27], fill=(230, 230, 240), width=4)
    d.polygon([(46, 19), (55, 27), (46, 35)], fill=(230, 230, 240))


def ice_floor(d):
    _fill(d, (196, 226, 240))
    d.line([6, 50, 30, 26], fill=(240, 250, 255), width=3)
    d.line([34, 58, 58, 34], fill=(240, 250, 255), width=2)


def locker(d):
    # coin lockers: four doors, each with its key
    d.rectangle([4, 2, 59, 61], fill=(224, 176, 72), outline=OUTLINE, width=2)
    d.line([32, 4, 32, 59], fill=(160, 112, 40), width=2)
    d.line([6, 32, 57, 32], fill=(160, 112, 40), width=2)
    for x, y in ((24, 14), (50, 14), (24, 42), (50, 42)):
        d.rectangle([x, y, x + 3, y + 6], fill=(56, 60, 74))



# Dressing: second floor tiles, wall tops and the fittings drawn on wall faces (tools/maps/decor.py).
def floor_alt(d):
    # the darker band tiles that lay the concourse out in squares
    _fill(d, (196, 170, 136))
    _grout(d, (170, 144, 112))
    d.rectangle([0, 0, SIZE - 1, SIZE - 1], outline=(178, 150, 116), width=2)


def floor_inlay(d):
    floor_alt(d)
    d.polygon([(32, 6), (58, 32), (32, 58), (6, 32)], fill=(196, 122, 78), outline=(150, 84, 56))
    d.polygon([(32, 18), (46, 32), (32, 46), (18, 32)], fill=(224, 176, 72))


def floor_guide(d):
    # raised yellow warning tiles in front of a ticket gate
    floor(d)
    d.rectangle([0, 20, SIZE - 1, 43], fill=(236, 196, 40))
    for x in range(6, SIZE, 13):
        for y in (26, 37):
            d.ellipse([x - 2, y - 2, x + 2, y + 2], fill=(206, 166, 20))


def floor_mat(d):
    # light from the shop window falling on the tiles in front of it
    floor(d)
    d.rectangle([6, 0, SIZE - 7, 20], fill=(232, 222, 196))
    d.rectangle([6, 0, SIZE - 7, 20], outline=(206, 194, 166))


def platform_alt(d):
    # the second shade of platform slab, laid in large squares
    _fill(d, (163, 163, 157))
    for x, y in ((17, 9), (45, 21), (29, 45), (7, 35), (53, 55)):
        d.point([x, y], fill=(136, 136, 132))
    _grout(d, (148, 148, 142), 64)


def platform_mark(d):
    # boarding marks: two chevrons pointing at the train door
    platform(d)
    for y in (14, 34):
        d.line([18, y, 32, y + 12, 46, y], fill=(236, 196, 40), width=4)


def ballast(d):
    _fill(d, (92, 82, 74))
    for i, (x, y) in enumerate((p, q) for p in range(3, SIZE, 9) for q in range(4, SIZE, 10)):
        shade = (116, 106, 96) if i % 3 else (72, 64, 58)
        d.ellipse([x + (y % 4), y, x + (y % 4) + 4, y + 3], fill=shade)


def wall_top(d):
    # the top of a wall seen from above: the same stone as the face's lit edge
    _fill(d, (96, 110, 132))
    d.rectangle([0, 0, SIZE - 1, SIZE - 1], outline=(84, 96, 118), width=2)


def tower_wall_top(d):
    _fill(d, (132, 80, 66))
    d.rectangle([0, 0, SIZE - 1, SIZE - 1], outline=(112, 64, 54), width=2)


def tower_floor_alt(d):
    tower_floor(d)
    d.polygon([(32, 14), (50, 32), (32, 50), (14, 32)], fill=(160, 112, 40))
    d.polygon([(32, 22), (42, 32), (32, 42), (22, 32)], fill=(224, 176, 72))


def street_drain(d):
    street(d)
    d.ellipse([14, 14, 49, 49], fill=(90, 96, 112), outline=(56, 60, 74), width=2)
    for y in (24, 31, 38):
        d.line([20, y, 43, y], fill=(56, 60, 74), width=2)


def _framed(d, box, fill):
    d.rectangle(box, fill=fill, outline=OUTLINE, width=2)


def poster(d):
    _framed(d, [14, 12, 49, 52], (240, 228, 200))
    d.rectangle([18, 16, 45, 34], fill=(214, 58, 50))
    d.ellipse([24, 19, 39, 31], fill=(246, 210, 50))
    for y in (39, 45):
        d.line([19, y, 44, y], fill=(96, 92, 92), width=2)


def poster_blue(d):
    _framed(d, [14, 12, 49, 52], (240, 228, 200))
    d.rectangle([18, 16, 45, 34], fill=(60, 130, 220))
    d.polygon([(18, 34), (30, 22), (38, 30), (45, 24), (45, 34)], fill=(64, 168, 80))
    for y in (39, 45):
        d.line([19, y, 44, y], fill=(96, 92, 92), width=2)


def timetable(d):
    # departures board: amber lines on a dark panel
    _framed(d, [4, 12, 59, 40], (28, 30, 52))
    for i, y in enumerate((17, 24, 31)):
        d.line([9, y, 22, y], fill=(246, 210, 50), width=3)
        d.line([27, y, 54 - 6 * i, y], fill=(240, 140, 40), width=3)
    d.line([31, 40, 31, 50], fill=(56, 60, 74), width=3)


def clock(d):
    d.ellipse([16, 10, 47, 41], fill=(250, 246, 236), outline=OUTLINE, width=3)
    d.line([31, 25, 31, 15], fill=OUTLINE, width=3)
    d.line([31, 25, 39, 29], fill=OUTLINE, width=2)
    d.rectangle([29, 41, 34, 50], fill=(160, 112, 40))


def station_map(d):
    _framed(d, [8, 12, 55, 50], (250, 246, 236))
    d.line([12, 40, 26, 24, 40, 30, 51, 16], fill=(214, 58, 50), width=3)
    d.line([14, 20, 30, 34, 50, 44], fill=(60, 130, 220), width=3)
    for x, y in ((26, 24), (40, 30), (30, 34)):
        d.ellipse([x - 3, y - 3, x + 3, y + 3], fill=(250, 246, 236), outline=OUTLINE)


def vending(d):
    # a drinks machine stood against the wall: it reaches down to the floor line
    _framed(d, [12, 6, 51, 61], (60, 130, 220))
    d.rectangle([17, 11, 46, 36], fill=(180, 226, 246), outline=(30, 74, 150))
    for i, x in enumerate(range(20, 44, 8)):
        colour = ((214, 58, 50), (246, 210, 50), (64, 168, 80))[i % 3]
        d.rectangle([x, 15, x + 4, 22], fill=colour)
        d.rectangle([x, 27, x + 4, 33], fill=colour)
    d.rectangle([20, 46, 43, 53], fill=(30, 74, 150))


def ticket_machine(d):
    _framed(d, [12, 6, 51, 61], (196, 192, 182))
    d.rectangle([17, 11, 46, 30], fill=(40, 52, 130), outline=(22, 28, 80))
    d.line([21, 17, 42, 17], fill=(150, 160, 178), width=2)
    d.line([21, 23, 34, 23], fill=(150, 160, 178), width=2)
    for x in (19, 27, 35):
        d.rectangle([x, 36, x + 5, 40], fill=(96, 92, 92))
    d.rectangle([22, 48, 41, 52], fill=(52, 48, 60))


def tower_window(d):
    # a tall arched window onto the night, stone sill below
    d.pieslice([14, 2, 49, 36], 180, 360, fill=(40, 52, 130), outline=OUTLINE, width=3)
    d.rectangle([14, 19, 49, 54], fill=(40, 52, 130), outline=OUTLINE, width=3)
    d.rectangle([16, 19, 47, 20], fill=(40, 52, 130))
    d.line([31, 4, 31, 53], fill=OUTLINE, width=3)
    d.line([16, 30, 47, 30], fill=OUTLINE, width=2)
    for x, y in ((22, 14), (39, 24), (24, 42), (42, 46)):
        d.point([(x, y), (x + 1, y)], fill=(255, 248, 190))
    d.rectangle([10, 54, 53, 59], fill=(196, 192, 182), outline=OUTLINE)


def tower_banner(d):
    # the tower's red banner with a brass star
    d.rectangle([14, 2, 49, 6], fill=(160, 112, 40), outline=OUTLINE)
    d.polygon([(18, 6), (45, 6), (45, 56), (31, 46), (18, 56)], fill=(214, 58, 50), outline=OUTLINE)
    d.polygon([(31, 16), (35, 25), (44, 25), (37, 31), (40, 40), (31, 34), (22, 40), (25, 31), (18, 25),
               (27, 25)], fill=(224, 176, 72))


def tower_lamp(d):
    d.ellipse([16, 10, 47, 41], fill=(255, 248, 190, 70))
    d.rectangle([24, 16, 39, 34], fill=(250, 224, 132), outline=(160, 112, 40), width=2)
    d.rectangle([28, 34, 35, 48], fill=(160, 112, 40))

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
    ("floor_alt", floor_alt),
    ("floor_inlay", floor_inlay),
    ("floor_mat", floor_mat),
    ("platform_mark", platform_mark),
    ("platform_alt", platform_alt),
    ("ballast", ballast),
    ("wall_top", wall_top),
    ("tower_wall_top", tower_wall_top),
    ("tower_floor_alt", tower_floor_alt),
    ("street_drain", street_drain),
    ("poster", poster),
    ("poster_blue", poster_blue),
    ("timetable", timetable),
    ("clock", clock),
    ("station_map", station_map),
    ("vending", vending),
    ("ticket_machine", ticket_machine),
    ("tower_window", tower_window),
    ("tower_lamp", tower_lamp),
    ("tower_banner", tower_banner),
    ("tower_pillar", tower_pillar),
    ("floor_guide", floor_guide),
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
