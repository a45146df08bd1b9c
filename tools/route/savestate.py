#!/usr/bin/python3
# Sets progress in a data folder's save, so the route planner can start a step with `--from` while a route
# is being written: `savestate.py DIR --gateway 400003 --switch 9 23 --ticket 0 1 --sword 1`.
import argparse
import os
import plistlib
import sys


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("data_dir", help="a data folder holding a savedata.udy (play `title` once to make one)")
    ap.add_argument("--gateway", help="map number to continue at: map code and entry, e.g. 200103")
    ap.add_argument("--switch", type=int, nargs="*", default=[], help="event switches to set to 1")
    ap.add_argument("--ticket", type=int, nargs="*", default=[], help="ticket slots to hold")
    ap.add_argument("--area", type=int, nargs="*", default=[], help="areas entered")
    ap.add_argument("--treasure", type=int, nargs="*", default=[], help="crystals taken")
    ap.add_argument("--star", nargs="*", default=[], help="star keys checked in, e.g. 300001")
    ap.add_argument("--drop", nargs="*", default=[], help="drop keys taken, e.g. 300001")
    ap.add_argument("--sword", type=int)
    args = ap.parse_args()
    path = os.path.join(args.data_dir, "savedata.udy")
    with open(path, "rb") as f:
        save = plistlib.load(f)
    for key, indexes in (("EVENTSWITCH", args.switch), ("TICKET", args.ticket), ("ENTER_AREA", args.area),
                         ("TREASURE", args.treasure)):
        for i in indexes:
            save[key][i] = "1"
    for key, names in (("STAR", args.star), ("DROP", args.drop)):
        for name in names:
            save[key][name] = "1"
    settings = save.setdefault("SETTINGS", {})
    if args.gateway:
        settings["GATEWAY"] = args.gateway
    if args.sword is not None:
        settings["SWORD"] = str(args.sword)
    save["SAVENO"] = str(int(save.get("SAVENO", "0")) + 1)
    with open(path, "wb") as f:
        plistlib.dump(save, f)
    # The settings file follows the save's copy on the next start; the backup would only confuse the story.
    for name in ("savedata.udy.bak", "settings.plist"):
        if os.path.exists(os.path.join(args.data_dir, name)):
            os.remove(os.path.join(args.data_dir, name))
    return 0


if __name__ == "__main__":
    sys.exit(main())
