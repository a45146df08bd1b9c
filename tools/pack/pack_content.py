#!/usr/bin/env python3
"""Packs a resource root into one zip archive, as an app's package holds it: pack_content.py ROOT OUT.zip.

Entries are sorted, dated 1980-01-01 and deflated, so the same content always makes the same archive; the
archive is written (through a temporary file) only when its bytes change, so a build without content
changes leaves it alone."""
import io
import os
import sys
import zipfile


def pack(root):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        names = []
        for folder, dirs, files in os.walk(root):
            dirs.sort()
            for f in files:
                full = os.path.join(folder, f)
                if os.path.isfile(full) and not f.startswith("."):
                    names.append(os.path.relpath(full, root).replace(os.sep, "/"))
        for name in sorted(names):
            info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            with open(os.path.join(root, name), "rb") as f:
                z.writestr(info, f.read(), compresslevel=9)
    return buf.getvalue()


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: pack_content.py ROOT OUT.zip")
    root, out = sys.argv[1:]
    data = pack(root)
    try:
        with open(out, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    tmp = out + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
