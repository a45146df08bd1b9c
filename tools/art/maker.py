"""The maker's own web content shipped with the game, served from files (file://) when no server is set:
the house ad's settings in both languages, the ads for the maker's other (fictional) games, and the pages
the game links to. Paths mirror the server's."""

import plistlib

from pix import canvas, box, rect, disc, poly, line, final, words, fit_size

FOLDER = "maker"
ADS = "appsetting/myinter"


def _ad_frame(img, w, h, sky, ground):
    rect(img, 0, 0, w, h, sky)
    rect(img, 0, h - 100, w, 100, ground)


def _title(img, w, title, jp, tag_jp, tag_en):
    kind = "jp" if jp else "en"
    words(img, title, (w / 2, 30), fit_size(title, kind, 28, w - 24), "white", kind, edge_px=4)
    words(img, tag_jp if jp else tag_en, (w / 2, 296), 20, "yellow", kind, edge_px=3)


def ferry_ad(jp):
    """Lantern Ferry: a little boat carrying lanterns across a night river."""
    w, h = 260, 320
    img = canvas(w, h)
    _ad_frame(img, w, h, "night", "dblue")
    for x, y in ((30, 70), (200, 60), (120, 90), (230, 120)):
        disc(img, x, y, 4, 4, "cream")
    disc(img, 180, 64, 40, 40, "cream", "outline")  # the moon
    for i in range(5):
        line(img, [(10 + i * 52, 250), (40 + i * 52, 250)], "ice_light")
    poly(img, [(60, 200), (200, 200), (180, 236), (80, 236)], "wood", "outline")  # the hull
    rect(img, 126, 140, 6, 60, "wood_dark")
    for x in (84, 112, 146, 174):
        line(img, [(x + 6, 176), (x + 6, 186)], "iron_dark")
        disc(img, x, 186, 12, 14, "orange", "outline")
        disc(img, x + 3, 189, 6, 6, "yellow")
    img = final(img)
    _title(img, w, "ランタンフェリー" if jp else "Lantern Ferry", jp, "無料", "FREE")
    return img


def orchard_ad(jp):
    """Clockwork Orchard: a tree whose fruit are little clocks."""
    w, h = 260, 320
    img = canvas(w, h)
    _ad_frame(img, w, h, "ice", "moss")
    rect(img, 118, 150, 24, 80, "brown")
    disc(img, 50, 70, 160, 110, "green", "outline")
    for x, y in ((76, 96), (130, 84), (170, 120), (104, 134), (150, 150)):
        disc(img, x, y, 20, 20, "brass_light", "outline")
        line(img, [(x + 10, y + 10), (x + 10, y + 4)], "outline")
        line(img, [(x + 10, y + 10), (x + 15, y + 10)], "outline")
    for i, c in enumerate(("red", "orange", "yellow", "purple")):
        box(img, 40 + i * 48, 240, 36, 36, c, "outline")
    img = final(img)
    _title(img, w, "からくり果樹園" if jp else "Clockwork Orchard", jp, "無料", "FREE")
    return img


# Pictures under FOLDER/ADS; the maker's own ad is drawn with the title screens.
def pictures(house_ad):
    return {
        "morvale.png": lambda: house_ad(True),
        "morvale_e.png": lambda: house_ad(False),
        "ferry.png": lambda: ferry_ad(True),
        "ferry_e.png": lambda: ferry_ad(False),
        "orchard.png": lambda: orchard_ad(True),
        "orchard_e.png": lambda: orchard_ad(False),
    }


def _settings(suffix):
    """The candidate ads: our other two games, weighted; addresses are paths on the maker's server."""
    ads = [
        {"id": "com.morvale.lanternferry", "percent": 60, "image_url": f"/{ADS}/ferry{suffix}.png",
         "jump_url": "/apps/lanternferry.html"},
        {"id": "com.morvale.clockorchard", "percent": 40, "image_url": f"/{ADS}/orchard{suffix}.png",
         "jump_url": "/apps/clockorchard.html"},
    ]
    return plistlib.dumps(ads, sort_keys=True)


def _page(title, body):
    return (f"<!DOCTYPE html>\n<html lang=\"en\">\n<head><meta charset=\"utf-8\"><title>{title}</title></head>\n"
            f"<body>\n<h1>{title}</h1>\n{body}\n</body>\n</html>\n").encode()


# Text files under FOLDER, by path.
TEXTS = {
    f"{ADS}/android_normal.plist": lambda: _settings(""),
    f"{ADS}/e_android_normal.plist": lambda: _settings("_e"),
    "android.html": lambda: _page("Morvale Games", "<p>Small puzzle games: Zarva Dungeon, Lantern Ferry, "
                                  "Clockwork Orchard and Little Bird Puzzle.</p>"),
    "privacy": lambda: _page("Privacy Policy", "<p>Zarva Dungeon keeps its save on your device and sends "
                             "nothing about you anywhere.</p>"),
    "link/zarva.html": lambda: _page("Zarva Dungeon", "<p>Explore the great station, floor by floor.</p>"),
    "apps/lanternferry.html": lambda: _page("Lantern Ferry", "<p>Carry the lanterns across the river.</p>"),
    "apps/clockorchard.html": lambda: _page("Clockwork Orchard", "<p>Wind the trees, pick the hours.</p>"),
}
