"""Dresses a resolved map: floor patterns, wall tops and faces, track beds and wall fittings, from the terrain alone.

Only what is drawn changes here; walkability stays with the terrain. Floor-level dressing goes on walkable
cells, anything that stands up (machines, posters, windows) only on wall faces, which never are.
"""

# Fittings along a station wall that faces the floor, in the order they repeat.
WALL_FITTINGS = ["poster", "timetable", "vending", "clock", "station_map", "poster_blue"]
TOWER_FITTINGS = ["tower_window", "tower_lamp", "tower_banner", "tower_lamp"]
# Wall faces this close to a ticket gate get ticket machines instead.
GATE_REACH = 3
GATES = "G|"  # ticket-gate machines and their lanes
SOLID = {"wall", "tower_wall", None}
OWN_FLOORS = {"tower_floor", "dark_floor", "ice_floor", "street"}  # rooms whose furniture is not on sand tiles


def dress(terrain, table):
    """Returns (ground, decoration) name grids for a terrain grid; table maps a character to
    (ground, decoration, walkable)."""
    height, width = len(terrain), len(terrain[0])

    def at(c, r):
        return terrain[r][c] if 0 <= r < height and 0 <= c < width else " "  # outside the map

    def cell(c, r):
        return table[at(c, r)]

    def near_gate(c, r):
        return any(terrain[rr][cc] in GATES
                   for rr in range(max(0, r - 1), min(height, r + 3))
                   for cc in range(max(0, c - GATE_REACH), min(width, c + GATE_REACH + 1)))

    def faces_floor(c, r):
        # a wall shows its front when what lies south of it is open ground (or something standing on it)
        below = cell(c, r + 1)[0]
        return below not in SOLID and below != "shop"

    def track_run(c, r):
        top = r
        while cell(c, top - 1)[0] == "track":
            top -= 1
        bottom = r
        while cell(c, bottom + 1)[0] == "track":
            bottom += 1
        return r - top, bottom - top + 1

    ground = [[None] * width for _ in range(height)]
    deco = [[None] * width for _ in range(height)]
    for r in range(height):
        for c in range(width):
            base, fitting, walkable = cell(c, r)
            g = base
            if fitting and base in ("floor", "platform"):
                # furniture stands on whatever floor the room around it has
                g = next((cell(c + dc, r + dr)[0] for dc, dr in ((-1, 0), (1, 0), (0, -1), (0, 1))
                          if cell(c + dc, r + dr)[0] in OWN_FLOORS), base)
                if g == "tower_floor" and fitting == "pillar":
                    fitting = "tower_pillar"
            if base == "floor" and g == base:
                if walkable and (at(c, r - 1) in GATES or at(c, r + 1) in GATES):
                    g = "floor_guide"  # a ticket gate just north or south
                elif walkable and cell(c, r - 1)[0] == "shop":
                    g = "floor_mat"  # the light spilling out of a shop door
                elif c % 6 == 3 and r % 6 == 3 and walkable:
                    g = "floor_inlay"
                elif c % 6 == 3 or r % 6 == 3:
                    g = "floor_alt"
            elif base == "platform" and walkable and c % 4 == 2 and (
                    cell(c, r + 1)[0] == "edge" or cell(c, r - 1)[0] == "edge_top"):
                g = "platform_mark"  # where the doors stop
            elif base == "platform" and (c // 2 + r // 2) % 2:
                g = "platform_alt"
            elif base == "track":
                pos, run = track_run(c, r)
                if run >= 3 and pos in (0, run - 1):
                    g = "ballast"
            elif base == "tower_floor" and c % 4 == 2 and r % 4 == 2:
                g = "tower_floor_alt"
            elif base == "street" and walkable and (c * 7 + r * 3) % 19 == 0:
                g = "street_drain"
            elif base in ("wall", "tower_wall"):
                if not faces_floor(c, r):
                    g = base + "_top"
                elif fitting is None and base == "wall":
                    if near_gate(c, r):
                        fitting = "ticket_machine" if c % 2 == 0 else None
                    elif c % 4 == 2:
                        fitting = WALL_FITTINGS[(c // 4 + r) % len(WALL_FITTINGS)]
                elif fitting is None and base == "tower_wall" and c % 3 == 1:
                    fitting = TOWER_FITTINGS[(c // 3) % len(TOWER_FITTINGS)]
            ground[r][c] = g
            deco[r][c] = fitting
    return ground, deco
