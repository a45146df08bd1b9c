"""Holds one processor's run of a script (its dumps and pictures) to the x86-64 run of the same script.

Usage: compare_runs.py NAME REFERENCE_DIR RUN_DIR [--tolerance N]

Dumps must be byte-identical. Pictures too, unless a tolerance is given: then a picture may differ from
the reference by at most N levels in any channel (32-bit processors' antialiased text, see
docs/cross-builds.md), and every such picture is listed with its count of differing pixels.
Exit code 0 when the run holds, 1 when it does not.
"""

import argparse
import difflib
import os
import sys

from PIL import Image, ImageChops


def picture_difference(a_path, b_path):
    """(pixels that differ, largest difference in any channel), or None when the sizes differ."""
    a, b = Image.open(a_path).convert("RGBA"), Image.open(b_path).convert("RGBA")
    if a.size != b.size:
        return None
    channels = ImageChops.difference(a, b).split()
    largest = max(c.getextrema()[1] for c in channels)
    # A pixel differs when any of its channels does: the channels' differences added, then counted.
    total = channels[0]
    for c in channels[1:]:
        total = ImageChops.add(total, c)
    differing = a.size[0] * a.size[1] - total.histogram()[0]
    return differing, largest


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("name")
    ap.add_argument("reference")
    ap.add_argument("run")
    ap.add_argument("--tolerance", type=int, default=0)
    args = ap.parse_args()
    ref, run = sorted(os.listdir(args.reference)), sorted(os.listdir(args.run))
    failures, near = [], []
    if ref != run:
        failures.append("files differ: only in x86-64 %s, only in %s %s"
                        % (sorted(set(ref) - set(run)), args.name, sorted(set(run) - set(ref))))
    pictures = dumps = 0
    for name in sorted(set(ref) & set(run)):
        a_path, b_path = os.path.join(args.reference, name), os.path.join(args.run, name)
        with open(a_path, "rb") as fa, open(b_path, "rb") as fb:
            a, b = fa.read(), fb.read()
        if name.endswith(".png"):
            pictures += 1
        else:
            dumps += 1
        if a == b:
            continue
        if not name.endswith(".png"):
            diff = difflib.unified_diff(a.decode(errors="replace").splitlines(),
                                        b.decode(errors="replace").splitlines(), "x86-64/" + name,
                                        args.name + "/" + name, lineterm="", n=2)
            failures.append("%s differs:\n%s" % (name, "\n".join(list(diff)[:40])))
            continue
        d = picture_difference(a_path, b_path)
        if d is None:
            failures.append("%s: the pictures' sizes differ" % name)
        elif d[1] > args.tolerance:
            failures.append("%s: %d pixels differ, by up to %d levels" % (name, d[0], d[1]))
        elif d[0] > 0:
            near.append("%s (%d pixels)" % (name, d[0]))
    for f in failures:
        print("%s: %s" % (args.name, f), file=sys.stderr)
    if failures:
        return 1
    same = pictures - len(near)
    print("%s: %d dumps byte-identical to x86-64's; %d of %d pictures byte-identical" % (args.name, dumps, same, pictures))
    if near:
        print("%s: within %d level(s): %s" % (args.name, args.tolerance, ", ".join(near)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
