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
from planner import Planner, RouteError, route_text
from station import Station

TOP = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
MAPS = os.path.join(TOP, "content", "map-2x")

# The replays: file, language, and the route lines it plays besides the common ones ("story:" or
# "complete:" lines). The route is tools/route/story/*.route, read in the order of their names.
REPLAYS = [
    ("story-en.txt", "en", "story"),
    ("story-ja.txt", "ja", "story"),
    ("complete.txt", "en", "complete"),
]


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


def step_name(raw):
    """The step a route line starts, also one played in some replays only ("complete: step ...")."""
    text = route_text(raw)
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
