#!/usr/bin/python3
# The route planner: plays a route file through the real game, headless, finding every walk by breadth-first
# search over the maps' collision layers and the objects and enemies standing where the game says, and
# writes what it pressed as a replay script. `--check` fails when a committed replay differs from what the
# planner writes now.
import argparse
import difflib
import glob
import heapq
import os
import sys
from collections import deque

import board
from game import Game, GameOver
from station import CELL_PT, STEPS, Station, keys_to, shortest_walk

TOP = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
MAPS = os.path.join(TOP, "content", "map-2x")

# The replays: file, language, and the route lines it plays besides the common ones ("story:" or
# "complete:" lines). The route is tools/route/story/*.route, read in the order of their names.
REPLAYS = [
    ("story-en.txt", "en", "story"),
    ("story-ja.txt", "ja", "story"),
    ("complete.txt", "en", "complete"),
]

TAP_START = (160, 153)    # the title's Start button
TAP_WINDOW = (160, 300)   # anywhere on the screen closes a message window
STEP_FRAMES = 16          # one cell's walk
CATCH_PT = 26             # a flyer this close on both axes (points) catches the player
HORIZON = 24              # cells' walks ahead the walk among flyers looks
SETTLE_LIMIT = 2400       # frames to wait for the game to take keys again before giving up
WINDOWS = ("EventMesLayer", "ClearMesLayer")
STORY_SCENES = ("StartSceneLayer", "EndingSceneLayer")  # pages of text, each turned by a tap
PAGE_FRAMES = 130         # a page's fade out and the next one's fade in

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
COPIER_STATES = 400000    # (player, ghosts) places the walk past them looks through before giving up

# The tower's floors remap the keys (the player's fakeKeyMode): row m gives, for the keys up, down, left,
# right, the way each walks (as Player.cpp's kFakeKeys).
KEY_ORDER = ("up", "down", "left", "right")
FAKE_KEYS = [(1, 2, 3, 4), (1, 2, 4, 3), (2, 1, 4, 3), (4, 3, 1, 2), (4, 1, 2, 3)]


BOARD_LOOKS = 6           # moves ahead the sliding board's solver looks among flyers
BOARD_HOLD = 12           # frames a slide holds the player after its step (PuzzleController::kStepWait)
BOARD_DROP = 110          # frames the slide that solves the board holds the player (its kDropDelay)


class RouteError(Exception):
    pass


class Caught(Exception):
    """The player was caught in the middle of a route line's keys: the map has started again."""


def walk_distances(here, goals, open_cell):
    """Each cell's walk to the nearest of `goals` (from `here` too), as if nothing moved."""
    dist = {g: 0 for g in goals}
    queue = deque(goals)
    while queue:
        c = queue.popleft()
        for dc, dr in STEPS.values():
            n = (c[0] + dc, c[1] + dr)
            if n not in dist and (open_cell(n) or n == here):
                dist[n] = dist[c] + 1
                queue.append(n)
    return dist


class Planner:
    def __init__(self, game, station, mode, lang):
        self.g, self.station, self.mode, self.lang = game, station, mode, lang
        self.at = "?"             # file:line of the route line being played
        self.avoid = set()        # cells the route file keeps the walks off, on the current map
        self.avoid_map = None
        self.pushes_lost = 0      # pushes tried again on this route line
        self.steps = []           # (step name, frames it took)
        self.seen = (-1, [])      # (frame, enemies) of the last look at the map

    # -- the game's state

    def game_state(self):
        s = self.g.state()
        return s.get("game")

    def where(self):
        """(map code, cell) of the player, once the game takes keys."""
        self.settle()
        gs = self.game_state()
        m = self.station.map(gs["map"]["code"])
        p = gs["player"]
        return m.code, m.cell_of(p["x"], p["y"])

    def fail(self, why):
        raise RouteError(f"{self.at}: {why}")

    def settle(self, scene=None):
        """Runs frames until the game scene takes keys, closing message windows on the way; a player held by
        what it stepped on (a button, a solved puzzle) takes none either. With `scene`, until that scene
        runs instead, turning the pages of a story scene on the way (the ending's, back to the title)."""
        waited = 0
        while True:
            s = self.g.state()
            gs = s.get("game")
            if any(w in s["layers"] for w in WINDOWS) and gs and gs["touchLock"] == 0:
                self.g.tap(*TAP_WINDOW)
                self.g.frames(20)
                waited += 22
            elif (s["scene"] == scene and not s["transition"]) if scene else self.takes_keys(s, gs):
                return
            elif scene and s["scene"] in STORY_SCENES and not s["transition"]:
                self.g.tap(*TAP_WINDOW)  # the next page; a tap while one still fades is let go
                self.g.frames(PAGE_FRAMES)
                waited += PAGE_FRAMES + 2
            else:
                self.g.frames(4)
                waited += 4
            if waited > SETTLE_LIMIT:
                self.fail(f"no {scene} (scene {s['scene']}, layers {s['layers'][-3:]})" if scene else
                          f"the game does not take keys (scene {s['scene']}, layers {s['layers'][-3:]})")

    @staticmethod
    def takes_keys(s, gs):
        return (s["scene"] == "GameSceneLayer" and not s["transition"] and gs and gs["waitCount"] == 0
                and gs["touchLock"] == 0 and gs["player"]["moveState"] == 0 and gs["player"]["waitCount"] == 0)

    def still(self):
        """Runs frames while a pushed block is still moving (an ice block slides on after the push)."""
        def places():
            return [(o["x"], o["y"]) for o in self.game_state()["objects"] if o["collision"] == 2]
        before = places()
        for _ in range(SETTLE_LIMIT // 2):
            self.g.frames(2)
            now = places()
            if now == before:
                return
            before = now
        self.fail("a pushed block does not come to rest")

    # -- walking

    def blocked(self, m):
        """Cells the walk keeps off: solid or pushable objects, enemies, harmful floors, warps; the ticket
        gates; what flies or runs: (x, y, vx, vy) in points and points a frame; and the step-copying ghosts:
        (cell, the way each copies)."""
        gs = self.game_state()
        cells, gates, flyers, copiers = set(), set(), [], []
        for o in gs["objects"]:
            c = m.object_cell(o)
            if o["class"].startswith("Gate_") and o["class"] != "Gate_Red2":
                gates.add(c)
            elif o["collision"] != 0 or o["class"] in HARMFUL:
                cells.add(c)
            if o["class"] in GRAVES:
                cells |= self.watched(c, GRAVES[o["class"]], gs["objects"], m)
        sword = self.g.state()["state"]["sword"]
        before, self.seen = self.seen, (self.g.frame, gs["enemies"])
        for e in gs["enemies"]:
            if e["collision"] == 0 or SLIMES.get(e["class"], 99) <= sword:
                continue
            if e["class"] in COPIERS:
                copiers.append((m.cell_of(e["x"], e["y"]), COPIERS[e["class"]]))
                continue
            v = self.velocity(e, before, gs["player"]) if e["class"] in FLYERS else None
            if v and v != (0, 0):
                flyers.append((e["x"], e["y"]) + v)
                continue
            c = m.cell_of(e["x"], e["y"])
            cells.add(c)
            # Keep a step away from what walks or fires; a standing spike trap only where it stands.
            if e["class"] != "Hari":
                cells |= {(c[0] + dc, c[1] + dr) for dc, dr in STEPS.values()}
        return cells | m.warp_cells(), gates, flyers, copiers

    @staticmethod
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

    def velocity(self, e, before, player):
        """Points a frame a ghost or mouse moves, from where the last look saw it; a new one is taken to come
        straight at the player along its row or column."""
        frame, enemies = before
        frames = self.g.frame - frame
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

    @staticmethod
    def timed_walk(m, here, goals, open_cell, flyers):
        """The first move ("wait" or a direction) of the quickest walk to `goals` that no flyer meets, the
        flyers going on as they go now (beyond its horizon, towards the goals); None when no walk leads there."""
        def centre(c):
            return c[0] * CELL_PT + CELL_PT / 2, (m.rows - 1 - c[1]) * CELL_PT + CELL_PT / 2

        def safe(a, b, t):
            (ax, ay), (bx, by) = centre(a), centre(b)
            for f in range(0, STEP_FRAMES + 1, 4):
                px, py = ax + (bx - ax) * f / STEP_FRAMES, ay + (by - ay) * f / STEP_FRAMES
                at = t * STEP_FRAMES + f
                if any(abs(x + vx * at - px) < CATCH_PT and abs(y + vy * at - py) < CATCH_PT
                       for x, y, vx, vy in flyers):
                    return False
            return True

        # Beyond the horizon, the walk aims to be near the goals.
        dist = walk_distances(here, goals, open_cell)
        if here not in dist:
            return None
        first = {(here, 0): None}
        frontier = [here]
        for t in range(HORIZON):
            nxt = []
            for c in frontier:
                for key, (dc, dr) in [("wait", (0, 0))] + list(STEPS.items()):
                    n = (c[0] + dc, c[1] + dr)
                    if (n, t + 1) in first or (key != "wait" and not open_cell(n)) or not safe(c, n, t):
                        continue
                    first[(n, t + 1)] = first[(c, t)] or key
                    if n in goals and key != "wait":
                        return first[(n, t + 1)]
                    nxt.append(n)
            frontier = nxt
        ends = [(dist.get(c, len(dist)), t, c) for (c, t), key in first.items() if key]
        if not ends:
            return None
        _, t, c = min(ends)
        return first[(c, t)]

    @staticmethod
    def copier_walk(m, here, goals, open_cell, copiers):
        """The keys of the shortest walk to `goals` past the step-copying ghosts, or None: each ghost takes
        the player's step the same way or the opposite onto a cell of the map's collision layer (or stays),
        and a step onto a ghost's cell or one next to it is caught (RogueGhost::answerStep). A search over
        (player, ghosts) places, nearest the goals first by the walk that ignores the ghosts."""
        dist = walk_distances(here, goals, open_cell)
        if here not in dist:
            return None
        ways = [w for _, w in copiers]
        start = (here, tuple(c for c, _ in copiers))
        came = {start: None}
        heap = [(dist[here], 0, start)]
        while heap and len(came) < COPIER_STATES:
            _, walked, place = heapq.heappop(heap)
            p, ghosts = place
            for key, (dc, dr) in STEPS.items():
                n = (p[0] + dc, p[1] + dr)
                if n not in dist or any(abs(n[0] - g[0]) + abs(n[1] - g[1]) <= 1 for g in ghosts):
                    continue
                moved = tuple(t if (t := (g[0] + dc * w, g[1] + dr * w)) in m.walkable else g
                              for g, w in zip(ghosts, ways))
                nxt = (n, moved)
                if n in moved or nxt in came:
                    continue
                came[nxt] = (place, key)
                if n in goals:
                    return keys_to(came, nxt)
                heapq.heappush(heap, (walked + 1 + dist[n], walked + 1, nxt))
        return None

    def step(self, way):
        """One cell's walk `way`: the key that walks that way under the floor's remap."""
        mode = self.game_state()["player"]["fakeKeyMode"]
        key = KEY_ORDER[FAKE_KEYS[mode].index(KEY_ORDER.index(way) + 1)] if 0 < mode < len(FAKE_KEYS) else way
        self.g.key(key, True)
        self.g.frames(1)
        self.g.key(key, False)
        self.g.frames(STEP_FRAMES - 1)

    def press(self, key):
        """One step or push of the route's own, once no flyer would meet the player during it (a push takes
        two steps' time) or just after; until then the player steps aside and back. A catch plays the route
        line again."""
        reach = CATCH_PT + CELL_PT
        for _ in range(SETTLE_LIMIT // STEP_FRAMES):
            code, here = self.where()
            m = self.station.map(code)
            solid, _, flyers, _ = self.blocked(m)
            p = self.game_state()["player"]
            if all(abs(x + vx * f - p["x"]) >= reach or abs(y + vy * f - p["y"]) >= reach
                   for x, y, vx, vy in flyers for f in range(0, 3 * STEP_FRAMES + 1, 4)):
                break

            avoid = self.avoid if self.avoid_map == code else set()

            def open_cell(c):
                return c in m.walkable and c not in solid and c not in avoid  # a puzzle's cells: no step aside

            aside = [n for dc, dr in STEPS.values() if open_cell(n := (here[0] + dc, here[1] + dr))]
            move = next((mv for n in aside if (mv := self.timed_walk(m, here, {n}, open_cell, flyers))), "wait")
            if move == "wait":
                self.g.frames(4)
            else:
                self.step(move)
            if self.caught():
                raise Caught()
            self.walk_to({here})
        self.step(key)
        self.still()
        if self.caught():
            raise Caught()
        if self.pushable(here, key) and self.where()[1] == here:
            # Something stood behind the block (a ghost passing): the push did not happen; try it again.
            self.pushes_lost += 1
            if self.pushes_lost > 20:
                self.fail(f"the block {key} of {here} does not move")
            self.g.frames(8)
            self.press(key)

    def slide(self, corner):
        """Solves the sliding board whose top-left slot is `corner`: walks onto its space, then slides its
        panels by the board's shortest solution, waiting or taking another slide while a flyer would meet
        the player (a slide holds it a moment, the last one until the box drops in)."""
        code, _ = self.where()
        m = self.station.map(code)
        slots = [(corner[0] + j % 3, corner[1] + j // 3) for j in range(9)]
        for _ in range(5):
            panels = self.panels(m)
            self.walk_to({c for c in slots if c not in panels})
            try:
                self.play_board(m, slots)
                return
            except Caught:
                continue  # the map has started again, and the board with it
        self.fail("caught every time on the sliding board")

    def panels(self, m):
        """The sliding board's panel ids by cell, from their pictures ("puzzle1.png" is id 0)."""
        return {m.object_cell(o): int(o["frame"][len("puzzle"):-len(".png")]) - 1
                for o in self.game_state()["objects"] if o["class"] == "PuzzlePanel"}

    def play_board(self, m, slots):
        def centre(c):
            return c[0] * CELL_PT + CELL_PT / 2, (m.rows - 1 - c[1]) * CELL_PT + CELL_PT / 2

        for _ in range(SETTLE_LIMIT // STEP_FRAMES):
            _, here = self.where()
            panels = self.panels(m)
            now = tuple(board.SPACE if c == here else panels[c] for c in slots)
            if now == board.SOLVED:
                return
            _, _, flyers, _ = self.blocked(m)

            def safe(a, b, start, frames):
                (ax, ay), (bx, by) = (centre(slots[r * 3 + c]) for c, r in (a, b))
                for f in range(0, frames + 1, 4):
                    k = min(f, STEP_FRAMES) / STEP_FRAMES
                    px, py, at = ax + (bx - ax) * k, ay + (by - ay) * k, start + f
                    if any(abs(x + vx * at - px) < CATCH_PT and abs(y + vy * at - py) < CATCH_PT
                           for x, y, vx, vy in flyers):
                        return False
                return True

            move = board.next_move(now, safe, BOARD_LOOKS, STEP_FRAMES + BOARD_HOLD, STEP_FRAMES // 2, BOARD_DROP)
            if move in (None, "wait"):
                self.g.frames(STEP_FRAMES // 2)
            else:
                self.step(move)
            if self.caught():
                raise Caught()
        self.fail("the sliding board is not solved")

    def pushable(self, here, key):
        """Whether a pushable object stands on the cell next to `here` in direction `key`."""
        m = self.station.map(self.game_state()["map"]["code"])
        target = (here[0] + STEPS[key][0], here[1] + STEPS[key][1])
        return any(o["collision"] == 2 and m.object_cell(o) == target for o in self.game_state()["objects"])

    def caught(self):
        """After a catch, waits until the map has started again at its entry (the progress kept)."""
        gs = self.game_state()
        if not gs or gs["player"]["moveState"] != 3:
            return False
        self.settle()
        return True

    def walk_to(self, goals, through_warp=False):
        """Walks on this map to one of `goals` (cells); with `through_warp`, the goal is stairs to take."""
        code, here = self.where()
        m = self.station.map(code)
        stuck, waited = set(), 0
        for _ in range(2000):
            if here in goals and not through_warp:
                return
            solid, gates, flyers, copiers = self.blocked(m)
            solid -= set(goals)
            avoid = (self.avoid if self.avoid_map == code else set()) | stuck

            def open_cell(c):
                return c in m.walkable and (c in goals or (c not in solid and c not in avoid))

            if copiers:
                keys = self.copier_walk(m, here, goals, open_cell, copiers)
            elif flyers:
                move = self.timed_walk(m, here, goals, open_cell, flyers)
                if move == "wait":
                    self.g.frames(STEP_FRAMES)
                    continue
                keys = [move] if move else None
            else:
                keys = shortest_walk(here, goals, open_cell)
            if keys is None and waited < SETTLE_LIMIT:
                # What stands in the way may be a flyer seen once (its speed not known yet): a look later.
                self.g.frames(4)
                waited += 4
                if self.caught():
                    code, here = self.where()
                continue
            if keys is None:
                self.fail(f"no way on {code} from {here} to {sorted(goals)[:4]}")
            waited = 0
            if not keys and through_warp:
                # Standing on the stairs to take (just come up them): off them and on again.
                keys = [k for k, (dc, dr) in STEPS.items()
                        if open_cell((here[0] + dc, here[1] + dr)) and (here[0] + dc, here[1] + dr) not in goals]
                if not keys:
                    self.fail(f"no free cell beside the stairs at {here} on {code}")
            if not keys:
                return
            key = keys[0]
            target = (here[0] + STEPS[key][0], here[1] + STEPS[key][1])
            self.step(key)
            if target in gates:
                self.step(key)  # the first push opens a ticket gate, the second walks through
            s = self.g.state()
            gs = s.get("game")
            if gs and gs["player"]["moveState"] == 3:
                self.settle()  # caught: the map starts again at its entry, the progress kept
                code, here = self.where()
                continue
            new_code, new_here = self.where()
            if new_code != code:
                if target in goals:
                    return  # the stairs taken, or a floor that drops the player (the crack)
                self.fail(f"left {code} at {target} for {new_code} by surprise")
            if new_here == here:
                stuck.add(target)
            here = new_here
        self.fail(f"gave up walking on {code} to {sorted(goals)[:4]}")

    def go(self, dest_map, cell):
        code, here = self.where()
        path = self.station.map_path(code, here, dest_map)
        if path is None:
            self.fail(f"no stairs lead from {code} to {dest_map}")
        for go in path:
            self.take_warp(go)
        if cell is not None:
            self.walk_to({cell})

    def take_warp(self, go):
        code, _ = self.where()
        cells = self.station.map(code).warps_to(go)
        if not cells:
            self.fail(f"no stairs to {go} on {code}")
        self.walk_to(set(cells), through_warp=True)
        new_code, _ = self.where()
        if new_code != go[:4]:
            self.fail(f"the stairs to {go} led to {new_code}")

    # -- the route file

    def run(self, lines):
        """Plays (file:line, text) route lines."""
        step_start = None
        for self.at, raw in lines:
            text = raw.split(" #", 1)[0].strip()
            if not text or text.startswith("#"):
                continue
            for prefix, wanted in (("story", self.mode), ("complete", self.mode), ("en", self.lang),
                                   ("ja", self.lang)):
                if text.startswith(prefix + ":"):
                    text = text[len(prefix) + 1:].strip() if prefix == wanted else ""
            if not text:
                continue
            words = text.split()
            cmd, args = words[0], words[1:]
            if cmd == "step":
                if step_start is not None:
                    self.steps.append((step_start[0], self.g.frame - step_start[1]))
                step_start = (" ".join(args), self.g.frame)
                self.g.comment("step: " + " ".join(args))
            else:
                self.command(cmd, args, text)
        if step_start is not None:
            self.steps.append((step_start[0], self.g.frame - step_start[1]))

    def command(self, cmd, args, text):
        nums = [int(a) for a in args if a.lstrip("-").isdigit()]
        if cmd == "title":
            self.title()
        elif cmd == "go" and len(args) == 3:
            self.go(args[0], (nums[1], nums[2]))
        elif cmd == "go" and len(args) == 2:
            self.walk_to({(nums[0], nums[1])})
        elif cmd == "map":
            self.go(args[0], None)
        elif cmd == "warp":
            self.take_warp(args[0])
        elif cmd == "keys":
            if any(key not in STEPS for key in args):
                self.fail(f"not a direction in: {text}")
            _, start = self.where()
            self.pushes_lost = 0
            for _ in range(5):
                try:
                    for key in args:
                        self.press(key)
                    break
                except Caught:
                    self.walk_to({start})  # the map has started again, and what the keys moved with it
            else:
                self.fail("caught every time during these keys")
        elif cmd == "slide":
            self.slide((nums[0], nums[1]))
        elif cmd == "avoid":
            code, _ = self.where()
            if self.avoid_map != code:
                self.avoid, self.avoid_map = set(), code
            self.avoid |= {(nums[i], nums[i + 1]) for i in range(0, len(nums) - 1, 2)}
        elif cmd == "settle":
            self.settle(args[0] if args else None)
        elif cmd == "picture":
            self.g.comment("picture: " + args[0])  # scripts/shots takes a screenshot here
        elif cmd == "expect":
            self.g.expect(args[0], args[1], " ".join(args[2:]))
        elif cmd == "frames":
            self.g.frames(nums[0])
        elif cmd in ("tap", "key", "host", "shot", "app"):
            self.g.send(text)
            if cmd == "tap":
                self.g.frame += 2
        else:
            self.fail(f"unknown command: {cmd}")

    def title(self):
        """From the start of the app: the title, Start, the story opening, until the game takes keys."""
        waited = 0
        while self.g.state()["scene"] != "TitleSceneLayer":
            self.g.frames(10)
            waited += 10
            if waited > SETTLE_LIMIT:
                self.fail("no title screen")
        self.g.frames(60)
        self.g.tap(*TAP_START)
        while True:
            self.g.frames(130 if self.g.state()["scene"] == "StartSceneLayer" else 10)
            s = self.g.state()
            if s["scene"] == "StartSceneLayer":
                self.g.tap(*TAP_WINDOW)
            elif s["scene"] == "GameSceneLayer" and not s["transition"]:
                break
        self.settle()


def header(lang, mode):
    what = "Every star, drop, crystal and treasure, and every area" if mode == "complete" else "The story"
    return [
        f"# {what}, played from a new game to the ending and back to the title ({lang}).",
        "# Written by tools/route/plan.py from tools/route/story/ and the station's maps: do not edit;",
        "# run tools/route/plan.py again after a change (docs/scripting.md).",
        f"lang {lang}",
    ]


def merge_frames(lines):
    out = []
    for line in lines:
        if line.startswith("frames ") and out and out[-1].startswith("frames "):
            out[-1] = f"frames {int(out[-1].split()[1]) + int(line.split()[1])}"
        else:
            out.append(line)
    return out


def route_lines():
    lines = []
    for path in sorted(glob.glob(os.path.join(TOP, "tools", "route", "story", "*.route"))):
        with open(path, encoding="utf-8") as f:
            name = os.path.relpath(path, TOP)
            lines += [(f"{name}:{i}", text) for i, text in enumerate(f.read().splitlines(), 1)]
    return lines


def step_name(text):
    """The step a route line starts, also one played in some replays only ("complete: step ...")."""
    text = text.split(" #", 1)[0].strip()
    for prefix in ("story:", "complete:", "en:", "ja:"):
        if text.startswith(prefix):
            text = text[len(prefix):].strip()
    return text[len("step "):].strip() if text.startswith("step ") else None


def cut(lines, start_at, until):
    """The route from step `start_at` (after the title, continuing a save) to the end of step `until`."""
    names = [step_name(t) for _, t in lines]
    for name in (start_at, until):
        if name and name not in names:
            raise RouteError(f"no step named {name!r}")
    if until:
        end = names.index(until) + 1
        while end < len(lines) and names[end] is None:
            end += 1
        lines = lines[:end]
        names = names[:end]
    if start_at:
        lines = [("--from", "title")] + lines[names.index(start_at):]
    return lines


def plan(zarva, lang, mode, data_dir=None, start_at=None, until=None):
    """Plays the route; returns the replay's text and the frames of each step."""
    game = Game(zarva, lang, data_dir=data_dir)
    planner = Planner(game, Station(MAPS), mode, lang)
    try:
        planner.run(cut(route_lines(), start_at, until))
    finally:
        game.close()
    text = "\n".join(header(lang, mode) + merge_frames(game.lines)) + "\n"
    return text, planner.steps


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--zarva", default=os.path.join(TOP, "build", "zarva"))
    ap.add_argument("--check", action="store_true", help="compare with the committed replays, write nothing")
    ap.add_argument("--only", help="one replay file name, e.g. story-en.txt")
    ap.add_argument("--data-dir", help="play on (and keep) this data folder")
    ap.add_argument("--from", dest="start_at", help="start at this step, continuing the data folder's save")
    ap.add_argument("--until", help="stop after this step")
    default_out = os.path.join(TOP, "replays")
    ap.add_argument("--out", default=default_out)
    args = ap.parse_args()
    bad = 0
    for replay, lang, mode in REPLAYS:
        if args.only and args.only != replay:
            continue
        try:
            text, steps = plan(args.zarva, lang, mode, args.data_dir, args.start_at, args.until)
        except (RouteError, GameOver) as e:
            print(f"{replay}: {e}", file=sys.stderr)
            bad = 1
            continue
        total = sum(f for _, f in steps)
        print(f"{replay}: {total} frames")
        for name, frames in steps:
            print(f"  {frames:7d}  {name}")
        path = os.path.join(args.out, replay)
        if args.check:
            old = open(path, encoding="utf-8").read() if os.path.exists(path) else ""
            if old != text:
                diff = list(difflib.unified_diff(old.splitlines(), text.splitlines(), path, "planned", n=1))
                print("".join(l + "\n" for l in diff[:40]), file=sys.stderr)
                print(f"{path} is not what the planner writes from the maps: run tools/route/plan.py",
                      file=sys.stderr)
                bad = 1
        elif not (args.until or args.start_at) or args.out != default_out:  # part of a route: never into replays/
            os.makedirs(args.out, exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    return bad


if __name__ == "__main__":
    sys.exit(main())
