# What the route planner's walks keep off on a map, read from the game's dump: solid, pushable and harmful
# cells, the ticket gates, the fire graves' lines, the enemies, and the flyers and step-copying ghosts that
# the walks in time (dodge.py) go past.
from station import STEPS

# Objects walked over that end or restart the walk: the pit, the open crack. (Spikes and lances are solid
# while they would hurt; the boots make the spikes walk-over.)
HARMFUL = {"Holl", "Hibi"}
# Fire graves and the axis they watch (columns, rows).
GRAVES = {"FireGraveY": (0, 1), "FireGraveX": (1, 0)}
# Slimes and the sword level that cuts them down: walked through once it is held.
SLIMES = {"Sraim_Green": 1, "Sraim_Red": 2, "Sraim_Black": 3}
# Enemies that move on their own along a row or column (the step-copying ghosts follow the player instead).
FLYERS = {"Ghost", "Nezumi"}
# The step-copying ghosts: the way each goes for a step of the player, the same (1) or the opposite (-1).
COPIERS = {"RogueGhost": 1, "RogueGhostRev": -1}


class Sight:
    """Looks at the map; a flyer's speed is what it moved since the last look."""

    def __init__(self):
        self.seen = (-1, [])  # (frame, enemies) of the last look at the map

    def look(self, state, m, frame):
        """Cells the walk keeps off: solid or pushable objects, enemies, harmful floors, warps; the ticket
        gates; what flies or runs: (x, y, vx, vy) in points and points a frame; and the step-copying ghosts:
        (cell, the way each copies). `state` is the dump at `frame`."""
        gs = state["game"]
        cells, gates, flyers, copiers = set(), set(), [], []
        for o in gs["objects"]:
            c = m.object_cell(o)
            if o["class"].startswith("Gate_") and o["class"] != "Gate_Red2":
                gates.add(c)
            elif o["collision"] != 0 or o["class"] in HARMFUL:
                cells.add(c)
            if o["class"] in GRAVES:
                cells |= watched(c, GRAVES[o["class"]], gs["objects"], m)
        sword = state["state"]["sword"]
        before, self.seen = self.seen, (frame, gs["enemies"])
        for e in gs["enemies"]:
            if e["collision"] == 0 or SLIMES.get(e["class"], 99) <= sword:
                continue
            if e["class"] in COPIERS:
                copiers.append((m.cell_of(e["x"], e["y"]), COPIERS[e["class"]]))
                continue
            v = velocity(e, before, gs["player"], frame) if e["class"] in FLYERS else None
            if v and v != (0, 0):
                flyers.append((e["x"], e["y"]) + v)
                continue
            c = m.cell_of(e["x"], e["y"])
            cells.add(c)
            # Keep a step away from what walks or fires; a standing spike trap only where it stands.
            if e["class"] != "Hari":
                cells |= {(c[0] + dc, c[1] + dr) for dc, dr in STEPS.values()}
        return cells | m.warp_cells(), gates, flyers, copiers


def watched(grave, axis, objects, m):
    """The cells a fire grave shoots at: four each way along its axis, up to the first map object."""
    taken = {m.object_cell(o) for o in objects}
    cells = set()
    for dc, dr in ((axis[0], axis[1]), (-axis[0], -axis[1])):
        for n in range(1, 5):
            c = (grave[0] + dc * n, grave[1] + dr * n)
            cells.add(c)
            if c in taken:
                break
    return cells


def velocity(e, before, player, frame):
    """Points a frame a ghost or mouse moves at `frame`, from where the look `before` saw it; a new one is
    taken to come straight at the player along its row or column."""
    then, enemies = before
    frames = frame - then
    for b in enemies if frames > 0 else ():
        dx, dy = e["x"] - b["x"], e["y"] - b["y"]
        if b["class"] == e["class"] and (dx == 0 or dy == 0) and abs(dx) + abs(dy) <= 3 * frames:
            return dx / frames, dy / frames
    speed = 2 if e["class"] == "Nezumi" else 1
    if e["y"] == player["y"]:
        return (speed if player["x"] > e["x"] else -speed), 0
    if e["x"] == player["x"]:
        return 0, (speed if player["y"] > e["y"] else -speed)
    return None
