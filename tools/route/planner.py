# The route planner's player: plays route lines (the commands of docs/scripting.md) through the game, waiting
# until it takes keys, walking by the searches over the maps, pushing, and solving the sliding board.
import board
from dodge import CATCH_PT, STEP_FRAMES, clear, copier_walk, timed_walk
from sight import Sight
from station import CELL_PT, STEPS, beside, shortest_walk

TAP_START = (160, 153)    # the title's Start button
TAP_WINDOW = (160, 300)   # anywhere on the screen closes a message window
SETTLE_LIMIT = 2400       # frames to wait for the game to take keys again before giving up
WINDOWS = ("EventMesLayer", "ClearMesLayer")
STORY_SCENES = ("StartSceneLayer", "EndingSceneLayer")  # pages of text, each turned by a tap
PAGE_FRAMES = 130         # a page's fade out and the next one's fade in

# The tower's floors remap the keys (the player's fakeKeyMode): row m gives, for the keys up, down, left,
# right, the way each walks (as Player.cpp's kFakeKeys).
KEY_ORDER = ("up", "down", "left", "right")
FAKE_KEYS = [(1, 2, 3, 4), (1, 2, 4, 3), (2, 1, 4, 3), (4, 3, 1, 2), (4, 1, 2, 3)]

BOARD_LOOKS = 6           # moves ahead the sliding board's solver looks among flyers
BOARD_HOLD = 12           # frames a slide holds the player after its step (PuzzleController::kStepWait)
BOARD_DROP = 110          # frames the slide that solves the board holds the player (its kDropDelay)

# A route line's prefixes: played only in the replays of that mode or language.
PREFIXES = ("story", "complete", "en", "ja")


class RouteError(Exception):
    pass


class Caught(Exception):
    """The player was caught in the middle of a route line's keys: the map has started again."""


def route_text(raw, wanted=None):
    """A route line without its comment and the prefixes in `wanted` (a mode and a language), or "" when it
    is played only in other replays; with no `wanted`, without every prefix."""
    text = raw.split(" #", 1)[0].strip()
    if text.startswith("#"):
        return ""
    for prefix in PREFIXES:
        if text.startswith(prefix + ":"):
            text = text[len(prefix) + 1:].strip() if wanted is None or prefix in wanted else ""
    return text


class Planner:
    def __init__(self, game, station, mode, lang):
        self.g, self.station, self.mode, self.lang = game, station, mode, lang
        self.at = "?"             # file:line of the route line being played
        self.avoid = set()        # cells the route file keeps the walks off, on the current map
        self.avoid_map = None
        self.pushes_lost = 0      # pushes tried again on this route line
        self.steps = []           # (step name, frames it took)
        self.sight = Sight()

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
        """What the walk keeps off on map `m` now: (cells, ticket gates, flyers, step-copying ghosts)."""
        return self.sight.look(self.g.state(), m, self.g.frame)

    def step(self, way):
        """One cell's walk `way`: the key that walks that way under the floor's remap."""
        mode = self.game_state()["player"]["fakeKeyMode"]
        key = KEY_ORDER[FAKE_KEYS[mode].index(KEY_ORDER.index(way) + 1)] if 0 < mode < len(FAKE_KEYS) else way
        self.g.key(key, True)
        self.g.frames(1)
        self.g.key(key, False)
        self.g.frames(STEP_FRAMES - 1)

    def dodge(self, move, wait):
        """Takes a move out of a flyer's way: a step, or `wait` frames for "wait" (or None, no move at all)."""
        if move in (None, "wait"):
            self.g.frames(wait)
        else:
            self.step(move)
        if self.caught():
            raise Caught()

    def press(self, key):
        """One step or push of the route's own, once no flyer would meet the player during it (a push takes
        two steps' time) or just after; until then the player steps aside and back. A catch plays the route
        line again."""
        for _ in range(SETTLE_LIMIT // STEP_FRAMES):
            code, here = self.where()
            m = self.station.map(code)
            solid, _, flyers, _ = self.blocked(m)
            p = self.game_state()["player"]
            if clear(flyers, (p["x"], p["y"]), (p["x"], p["y"]), 0, 3 * STEP_FRAMES, CATCH_PT + CELL_PT):
                break

            avoid = self.avoid if self.avoid_map == code else set()

            def open_cell(c):
                return c in m.walkable and c not in solid and c not in avoid  # a puzzle's cells: no step aside

            aside = [n for dc, dr in STEPS.values() if open_cell(n := (here[0] + dc, here[1] + dr))]
            move = next((mv for n in aside if (mv := timed_walk(m, here, {n}, open_cell, flyers))), "wait")
            self.dodge(move, 4)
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
        for _ in range(SETTLE_LIMIT // STEP_FRAMES):
            _, here = self.where()
            panels = self.panels(m)
            now = tuple(board.SPACE if c == here else panels[c] for c in slots)
            if now == board.SOLVED:
                return
            _, _, flyers, _ = self.blocked(m)

            def safe(a, b, start, frames):
                return clear(flyers, *(m.centre_of(slots[r * 3 + c]) for c, r in (a, b)), start, frames)

            move = board.next_move(now, safe, BOARD_LOOKS, STEP_FRAMES + BOARD_HOLD, STEP_FRAMES // 2, BOARD_DROP)
            self.dodge(move, STEP_FRAMES // 2)
        self.fail("the sliding board is not solved")

    def pushable(self, here, key):
        """Whether a pushable object stands on the cell next to `here` in direction `key`."""
        m = self.station.map(self.game_state()["map"]["code"])
        target = beside(here, key)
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
                keys = copier_walk(m, here, goals, open_cell, copiers)
            elif flyers:
                move = timed_walk(m, here, goals, open_cell, flyers)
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
            target = beside(here, key)
            self.step(key)
            if target in gates:
                self.step(key)  # the first push opens a ticket gate, the second walks through
            if self.caught():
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
            text = route_text(raw, (self.mode, self.lang))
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
