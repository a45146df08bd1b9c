# The station's maps as the route planner reads them: walkable cells, stairs, shortest walks and the planner's
# breadth-first search.
import os
import xml.etree.ElementTree as ET
from collections import deque

CELL_PX = 64  # a map file's cell in pixels
CELL_PT = 32  # a cell in the game's points, as the dump gives positions

STEPS = {"up": (0, -1), "down": (0, 1), "left": (-1, 0), "right": (1, 0)}  # (columns, rows from the top)


class Map:
    """One map file: cells are (column, row from the top), as docs/station.md names them."""

    def __init__(self, path):
        root = ET.parse(path).getroot()
        self.code = os.path.splitext(os.path.basename(path))[0]
        self.cols, self.rows = int(root.get("width")), int(root.get("height"))
        self.walkable = set()
        for layer in root.iter("layer"):
            if layer.get("name") == "collision":
                gids = [int(v) for v in layer.find("data").text.replace("\n", "").split(",")]
                self.walkable = {(i % self.cols, i // self.cols) for i, g in enumerate(gids) if g}
        self.warps = []   # (cells, go, return)
        self.red2 = set()  # cells of the red2 gates, which close story shortcuts (open in free mode only)
        for group in root.iter("objectgroup"):
            if group.get("name") == "object":
                self.red2 |= {c for o in group.iter("object") if o.get("name") == "gate"
                              for p in o.iter("property") if p.get("name") == "param"
                              and p.get("value", "").startswith("red2") for c in self._cells(o)}
            if group.get("name") != "event":
                continue
            for o in group.iter("object"):
                if o.get("name") == "warp":
                    props = {p.get("name"): p.get("value") for p in o.iter("property")}
                    self.warps.append((self._cells(o), props.get("go", "0"), props.get("return", "0")))

    @staticmethod
    def _cells(o):
        w = max(1, int(float(o.get("width", CELL_PX))) // CELL_PX)
        h = max(1, int(float(o.get("height", CELL_PX))) // CELL_PX)
        # A tile object (one showing its picture) stands on its lower edge; a rectangle hangs from its top.
        top = float(o.get("y")) - (h * CELL_PX if o.get("gid") else 0)
        col, row = int(float(o.get("x"))) // CELL_PX, int(top) // CELL_PX
        return [(col + dx, row + dy) for dy in range(h) for dx in range(w)]

    def warp_cells(self):
        """Cells of the warps that lead somewhere; a pure entry point ("go" "0") is walked over."""
        return {c for cells, go, _ in self.warps if go != "0" for c in cells}

    def warps_to(self, go):
        """Cells of the warps leading to map number `go` (six digits)."""
        return [c for cells, g, _ in self.warps if g == go for c in cells]

    def arrival(self, entry):
        """The cell a player arriving by entry number `entry` stands on."""
        for cells, _, ret in self.warps:
            if ret == str(entry):
                return cells[0]
        return None

    def object_cell(self, o):
        """The cell a dumped object stands on: one taller than a cell (a ticket gate across the way) has its
        centre on the top edge of that cell."""
        return self.cell_of(o["x"], o["y"] - CELL_PT / 4)

    def cell_of(self, x, y):
        """The cell of a position in points (the dump's, y up)."""
        return int(x // CELL_PT), self.rows - 1 - int(y // CELL_PT)

    def centre_of(self, c):
        """The position in points (y up) of the centre of cell `c`."""
        return c[0] * CELL_PT + CELL_PT / 2, (self.rows - 1 - c[1]) * CELL_PT + CELL_PT / 2


class Station:
    def __init__(self, maps_dir):
        self.dir = maps_dir
        self._maps = {}

    def map(self, code):
        if code not in self._maps:
            self._maps[code] = Map(os.path.join(self.dir, code + ".tmx"))
        return self._maps[code]

    def map_path(self, start, here, goal):
        """The fewest stairs (their "go" numbers) from cell `here` of map `start` to map `goal`, or None. Each
        map is crossed on foot over its walkable cells, off other stairs and red2 gates: the pieces of a map that do not join
        (the streets around the station) are not taken for one."""
        def exits(code, cell):
            m = self.map(code)
            stairs = m.warp_cells()
            walk = reachable(cell, lambda c: c in m.walkable and c not in stairs and c not in m.red2)
            for cells, go, _ in m.warps:
                dest = go[:4]
                if len(go) == 6 and any(n in walk for c in cells for n in neighbours(c)) and os.path.exists(
                        os.path.join(self.dir, dest + ".tmx")):
                    arrival = self.map(dest).arrival(int(go[4:]))
                    if arrival:
                        yield go, dest, arrival

        seen, queue = {(start, here): []}, deque([(start, here)])
        while queue:
            code, cell = queue.popleft()
            if code == goal:
                return seen[(code, cell)]
            for go, dest, arrival in exits(code, cell):
                if (dest, arrival) not in seen:
                    seen[(dest, arrival)] = seen[(code, cell)] + [go]
                    queue.append((dest, arrival))
        return None


def beside(c, key):
    """The cell next to `c` in direction `key`."""
    return c[0] + STEPS[key][0], c[1] + STEPS[key][1]


def neighbours(c):
    return [(c[0] + dc, c[1] + dr) for dc, dr in STEPS.values()]


def spread(starts, next_of):
    """Each place's fewest moves from the nearest of `starts`, `next_of` giving the places one move on: a
    breadth-first search (over cells, or the sliding board's boards)."""
    dist = {s: 0 for s in starts}
    queue = deque(dist)
    while queue:
        here = queue.popleft()
        for n in next_of(here):
            if n not in dist:
                dist[n] = dist[here] + 1
                queue.append(n)
    return dist


def reachable(start, open_cell):
    """Every cell reached from `start` over cells `open_cell` allows (and `start` itself)."""
    return spread([start], lambda c: [n for n in neighbours(c) if open_cell(n)])


def keys_to(came, end):
    """The keys of a search's walk to `end`, `came` giving for each place (the place before, the key)."""
    keys = []
    while came[end]:
        end, key = came[end]
        keys.append(key)
    return keys[::-1]


def shortest_walk(start, goals, open_cell):
    """The directions of a shortest walk from `start` to any cell of `goals` over cells `open_cell` allows
    (it must allow the goals)."""
    goals = set(goals)
    came = {start: None}
    queue = deque([start])
    while queue:
        c = queue.popleft()
        if c in goals:
            return keys_to(came, c)
        for key, (dc, dr) in STEPS.items():
            n = (c[0] + dc, c[1] + dr)
            if n not in came and open_cell(n):
                came[n] = (c, key)
                queue.append(n)
    return None
