#!/usr/bin/python3
# The route planner: plays a route file through the real game, headless, finding every walk by breadth-first
# search over the maps' collision layers and the objects and enemies standing where the game says, and
# writes what it pressed as a replay script. `--check` fails when a committed replay differs from what the
# planner writes now.
import argparse
import difflib
import glob
import os
import sys

from game import Game, GameOver
from station import STEPS, Station, shortest_walk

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
SETTLE_LIMIT = 2400       # frames to wait for the game to take keys again before giving up
WINDOWS = ("EventMesLayer", "ClearMesLayer")

# Objects walked over that end or restart the walk: the pit, the open crack. (Spikes and lances are solid
# while they would hurt; the boots make the spikes walk-over.)
HARMFUL = {"Holl", "Hibi"}


class RouteError(Exception):
    pass


class Planner:
    def __init__(self, game, station, mode, lang):
        self.g, self.station, self.mode, self.lang = game, station, mode, lang
        self.at = "?"             # file:line of the route line being played
        self.avoid = set()        # cells the route file keeps the walks off, on the current map
        self.avoid_map = None
        self.steps = []           # (step name, frames it took)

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

    def settle(self):
        """Runs frames until the game scene takes keys, closing message windows on the way; a player held by
        what it stepped on (a button, a solved puzzle) takes none either."""
        waited = 0
        while True:
            s = self.g.state()
            gs = s.get("game")
            if any(w in s["layers"] for w in WINDOWS) and gs and gs["touchLock"] == 0:
                self.g.tap(*TAP_WINDOW)
                self.g.frames(20)
                waited += 22
            elif (s["scene"] != "GameSceneLayer" or s["transition"] or not gs or gs["waitCount"] != 0
                  or gs["touchLock"] != 0 or gs["player"]["moveState"] != 0 or gs["player"]["waitCount"] != 0):
                self.g.frames(4)
                waited += 4
            else:
                return
            if waited > SETTLE_LIMIT:
                self.fail(f"the game does not take keys (scene {s['scene']}, layers {s['layers'][-3:]})")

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
        """Cells the walk keeps off: solid or pushable objects, enemies, harmful floors, warps."""
        gs = self.game_state()
        cells, gates = set(), set()
        for o in gs["objects"]:
            c = m.cell_of(o["x"], o["y"])
            if o["class"].startswith("Gate_") and o["class"] != "Gate_Red2":
                gates.add(c)
            elif o["collision"] != 0 or o["class"] in HARMFUL:
                cells.add(c)
        for e in gs["enemies"]:
            if e["collision"] != 0:
                c = m.cell_of(e["x"], e["y"])
                cells.add(c)
                # Keep a step away from what walks or fires; a standing spike trap only where it stands.
                if e["class"] != "Hari":
                    cells |= {(c[0] + dc, c[1] + dr) for dc, dr in STEPS.values()}
        return cells | m.warp_cells(), gates

    def step(self, key):
        self.g.key(key, True)
        self.g.frames(1)
        self.g.key(key, False)
        self.g.frames(STEP_FRAMES - 1)

    def walk_to(self, goals, through_warp=False):
        """Walks on this map to one of `goals` (cells); with `through_warp`, the goal is stairs to take."""
        code, here = self.where()
        m = self.station.map(code)
        stuck = set()
        for _ in range(400):
            if here in goals and not through_warp:
                return
            solid, gates = self.blocked(m)
            solid -= set(goals)
            avoid = (self.avoid if self.avoid_map == code else set()) | stuck

            def open_cell(c):
                return c in m.walkable and (c in goals or (c not in solid and c not in avoid))

            keys = shortest_walk(here, goals, open_cell)
            if keys is None:
                self.fail(f"no way on {code} from {here} to {sorted(goals)[:4]}")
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
                if through_warp and target in goals:
                    return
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
            for key in args:
                if key not in STEPS:
                    self.fail(f"not a direction: {key}")
                self.settle()
                self.step(key)
                self.still()
        elif cmd == "avoid":
            code, _ = self.where()
            if self.avoid_map != code:
                self.avoid, self.avoid_map = set(), code
            self.avoid |= {(nums[i], nums[i + 1]) for i in range(0, len(nums) - 1, 2)}
        elif cmd == "settle":
            self.settle()
        elif cmd == "picture":
            self.settle()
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
    return text[len("step "):].split(" #", 1)[0].strip() if text.startswith("step ") else None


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
    ap.add_argument("--out", default=os.path.join(TOP, "replays"))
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
        elif not (args.until or args.start_at):
            os.makedirs(args.out, exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    return bad


if __name__ == "__main__":
    sys.exit(main())
