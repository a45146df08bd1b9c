#!/usr/bin/env python3
"""The game's own fallback face: the characters our texts use, cut from a Japanese Gothic face and renamed.

subset.py --font FACE.ttf --licence DEBIAN-COPYRIGHT --out DIR SOURCE_DIR...
Every character of the files under the source folders (the game's code and maps) plus printable ASCII goes
into DIR/zarva-fallback-gothic.ttf; the face's licence text goes beside it as LICENSE, with a README saying
how the face was made and how to put the original in its place. The licence lets a cut-down face be shipped
under a name of its own, so family and file name are ours. Unchanged characters leave the face untouched.
"""
import argparse
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Zarva Fallback Gothic"
POSTSCRIPT = "ZarvaFallbackGothic"
FACE_FILE = "zarva-fallback-gothic.ttf"
TEXT_SUFFIXES = (".cpp", ".h", ".tmx", ".tsx")
# The letters the engine checks a face by before it counts as Latin or Japanese (engine/text/faces.h).
CHECKED_LETTERS = "Aaあア漢"
# Name records that name the face: family, unique id, full name, PostScript name, typographic family,
# WWS family, variations prefix.
NAME_IDS = {1: FAMILY, 3: POSTSCRIPT, 4: FAMILY, 6: POSTSCRIPT, 16: FAMILY, 21: FAMILY, 25: POSTSCRIPT}

README = """Zarva Fallback Gothic

The game draws Japanese text with this face when no Japanese face is installed. It is
IPA Gothic (IPAfont 00303, ipag.ttf) cut down by fontTools to the {count} characters the
game's texts use and renamed, as the IPA Font License v1.0 (LICENSE, beside this file)
asks of a derived face. It is licensed under that licence.

To use the original instead, install it (Debian: fonts-ipafont-gothic): the game asks
the system's fonts first and uses this face only for what they lack. Or replace this
file by ipag.ttf under this file's name. The tool that made it is tools/fonts/subset.py
in the game's sources.
"""


def characters(folders):
    chars = {chr(c) for c in range(0x20, 0x7F)} | set(CHECKED_LETTERS)
    for folder in folders:
        for root, dirs, files in os.walk(folder):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(TEXT_SUFFIXES):
                    with open(os.path.join(root, name), encoding="utf-8", errors="ignore") as f:
                        chars.update(c for c in f.read() if ord(c) >= 0x80)
    return chars


def licence_text(copyright_file):
    """The IPA licence paragraph of a Debian copyright file, as plain text."""
    lines, inside = [], False
    with open(copyright_file, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("License: IPA"):
                inside = True
                continue
            if inside:
                if not line.startswith(" "):
                    if lines:
                        break
                    inside = False  # the "License:" line of a files paragraph: the text comes later
                    continue
                lines.append("" if line == " ." else line[1:])
    if not lines:
        sys.exit(f"subset.py: no IPA licence text in {copyright_file}")
    return "\n".join(lines).rstrip() + "\n"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--font", required=True)
    ap.add_argument("--licence", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("sources", nargs="+")
    args = ap.parse_args()

    font = TTFont(args.font, recalcTimestamp=False)
    cmap = font.getBestCmap()
    wanted = characters(args.sources)
    kept = sorted(c for c in wanted if ord(c) in cmap)
    listing = "".join(kept)

    os.makedirs(args.out, exist_ok=True)
    face_path = os.path.join(args.out, FACE_FILE)
    list_path = os.path.join(args.out, "characters.txt")
    try:
        with open(list_path, encoding="utf-8") as f:
            unchanged = f.read() == listing and os.path.exists(face_path)
    except OSError:
        unchanged = False
    if not unchanged:
        options = subset.Options()
        options.name_IDs = ["*"]
        options.name_languages = ["*"]
        options.notdef_outline = True
        sub = subset.Subsetter(options)
        sub.populate(unicodes=[ord(c) for c in kept])
        sub.subset(font)
        for record in font["name"].names:
            if record.nameID in NAME_IDS:
                record.string = NAME_IDS[record.nameID]
        font.save(face_path)
        with open(list_path, "w", encoding="utf-8") as f:
            f.write(listing)
    with open(os.path.join(args.out, "LICENSE"), "w", encoding="utf-8") as f:
        f.write(licence_text(args.licence))
    with open(os.path.join(args.out, "README"), "w", encoding="utf-8") as f:
        f.write(README.format(count=len(kept)))
    for path in (face_path, list_path):
        os.utime(path)  # newer than every source, so the build does not ask again


if __name__ == "__main__":
    main()
