"""Buttons, the direction pad, logos, the house ad's window and every picture that carries words."""

import math

from pix import canvas, col, rounded, box, rect, disc, poly, line, stamp, final, words, fit_size

# Pictures with words: frame name -> (size in points, face colour, Japanese text, English text).
# Each exists under its own name in Japanese and with "E_" in front in English.
WORD_BUTTONS = {
    "mbtn_start.png": ((200, 36), "red", "スタート", "START"),
    "mbtn_free.png": ((200, 36), "blue", "フリーモード", "FREE MODE"),
    "mbtn_Morvale.png": ((200, 36), "brown", "ほかのアプリ", "MORE APPS"),
    "reviewBtn.png": ((80, 26), "green", "レビュー", "REVIEW"),
    "btn_yes.png": ((112, 36), "green", "はい", "YES"),
    "btn_no.png": ((112, 36), "gray", "いいえ", "NO"),
}


def plate(w, h, face, radius=6):
    """A raised button face: outline, light top, dark lip at the bottom."""
    img = canvas(w, h)
    rounded(img, 0, 0, w, h, radius, face + "_dark", "outline")
    rounded(img, 1, 1, w - 2, h - 4, radius - 1, face)
    rounded(img, 3, 2, w - 6, h // 2 - 2, max(1, radius - 2), _lighter(face))
    return img


def _lighter(face):
    """The face colour a quarter of the way to white, for the lit top of a button."""
    r, g, b, a = col(face)
    return (r + (255 - r) // 4, g + (255 - g) // 4, b + (255 - b) // 4, a)


def word_button(size, face, text, kind):
    w, h = size
    img = final(plate(w, h, face))
    words(img, text, (w / 2, h / 2 - 1), fit_size(text, kind, h * 0.55, w - 14), "white", kind)
    return img


def icon_button(draw_icon, face="brass", size=32):
    img = plate(size, size, face)
    draw_icon(img)
    return final(img)


# --- the icons on round buttons ------------------------------------------------------------------

def _icon_map(img):
    poly(img, [(6, 9), (12, 7), (19, 9), (25, 7), (25, 23), (19, 25), (12, 23), (6, 25)], "paper", "outline")
    line(img, [(12, 7), (12, 23)], "paper_dark")
    line(img, [(19, 9), (19, 25)], "paper_dark")
    line(img, [(8, 19), (13, 14), (18, 17), (23, 12)], "red")


def _icon_collection(img):
    box(img, 7, 6, 18, 20, "dblue", "outline")
    rect(img, 9, 6, 2, 20, "dblue_dark")
    poly(img, [(17, 9), (19, 14), (23, 14), (20, 17), (21, 21), (17, 19), (13, 21), (14, 17), (11, 14), (15, 14)],
         "yellow", "outline")


def _icon_map_name(img):
    line(img, [(16, 21), (16, 27)], "wood_dark", 2)
    box(img, 5, 7, 22, 14, "green", "outline")
    rect(img, 9, 11, 14, 2, "white")
    rect(img, 9, 15, 9, 2, "white")


def _icon_share(img):
    poly(img, [(8, 14), (8, 25), (24, 25), (24, 14), (21, 14), (21, 22), (11, 22), (11, 14)], "white", "outline")
    poly(img, [(16, 4), (22, 10), (18, 10), (18, 18), (14, 18), (14, 10), (10, 10)], "white", "outline")


def _icon_home(img):
    poly(img, [(16, 5), (27, 15), (24, 15), (24, 26), (8, 26), (8, 15), (5, 15)], "white", "outline")
    box(img, 13, 18, 6, 8, "wood", "outline")


def _icon_signs(img):
    line(img, [(16, 6), (16, 27)], "wood_dark", 2)
    poly(img, [(7, 7), (22, 7), (26, 11), (22, 15), (7, 15)], "yellow", "outline")
    poly(img, [(25, 16), (10, 16), (6, 20), (10, 24), (25, 24)], "white", "outline")


def _icon_trash(img):
    box(img, 8, 10, 16, 16, "white", "outline")
    rect(img, 6, 7, 20, 3, "white")
    box(img, 13, 4, 6, 4, None, "outline")
    for x in (12, 16, 20):
        line(img, [(x, 13), (x, 23)], "gray_dark")


def _icon_close(img):
    w = img.width
    line(img, [(9, 9), (w - 10, w - 12)], "white", 4)
    line(img, [(w - 10, 9), (9, w - 12)], "white", 4)


def _icon_back(img):
    poly(img, [(7, 13), (17, 5), (17, 10), (28, 10), (28, 17), (17, 17), (17, 22)], "white", "outline")


def _icon_page(img):
    poly(img, [(9, 16), (26, 6), (26, 26)], "white", "outline")


def _icon_bulb(img):
    disc(img, 6, 3, 16, 16, "glow", "outline")
    box(img, 10, 18, 8, 6, "iron_light", "outline")
    line(img, [(12, 9), (14, 13), (16, 9)], "brass_dark")


# --- the direction pad -------------------------------------------------------------------------

PAD = 128  # points, square


def pad(held=None):
    img = canvas(PAD, PAD)
    rounded(img, 0, 0, PAD, PAD, 20, "iron_dark", "outline")
    rounded(img, 4, 4, PAD - 8, PAD - 8, 16, "iron")
    c = PAD // 2
    line(img, [(10, 10), (PAD - 11, PAD - 11)], "iron_dark", 2)
    line(img, [(PAD - 11, 10), (10, PAD - 11)], "iron_dark", 2)
    arrows = {
        "u": [(c, 14), (c + 18, 36), (c - 18, 36)],
        "d": [(c, PAD - 15), (c + 18, PAD - 37), (c - 18, PAD - 37)],
        "l": [(14, c), (36, c - 18), (36, c + 18)],
        "r": [(PAD - 15, c), (PAD - 37, c - 18), (PAD - 37, c + 18)],
    }
    if held:
        # Light up the whole triangle of the pad that is held.
        corners = {"u": [(6, 6), (PAD - 7, 6), (c, c)], "d": [(6, PAD - 7), (PAD - 7, PAD - 7), (c, c)],
                   "l": [(6, 6), (6, PAD - 7), (c, c)], "r": [(PAD - 7, 6), (PAD - 7, PAD - 7), (c, c)]}
        poly(img, corners[held], "iron_light")
    for k, pts in arrows.items():
        poly(img, pts, "brass_light" if k == held else "white", "outline")
    disc(img, c - 10, c - 10, 20, 20, "iron_dark", "outline")
    return final(img)


# --- logos ------------------------------------------------------------------------------------

def title_logo():
    w, h = 300, 128
    img = canvas(w, h)
    rounded(img, 0, 8, w, h - 16, 14, "night", "brass", 2)
    rounded(img, 5, 13, w - 10, h - 26, 10, None, "brass_dark")
    for x in (24, w - 25):
        stamp(img, "symbols", "star", x - 3, 20, "brass")
    img = final(img)
    words(img, "ザルヴァダンジョン", (w / 2, 52), fit_size("ザルヴァダンジョン", "jp", 34, w - 40), "brass_light", "jp",
          edge_px=4)
    words(img, "ZARVA DUNGEON", (w / 2, 90), 20, "white", "en", edge_px=3)
    return img


def mini_logo():
    w, h = 170, 28
    img = final(canvas(w, h))
    words(img, "ZARVA DUNGEON", (w / 2, h / 2), 18, "brass_light", "en", edge="brass_dark")
    return img


def hint_button():
    w, h = 96, 28
    img = plate(w, h, "orange")
    bulb = canvas(28, 28)
    _icon_bulb(bulb)
    bulb = bulb.resize((21, 21))
    img.alpha_composite(bulb, (4, 3))
    img = final(img)
    words(img, "ヒント", (58, h / 2 - 1), 15, "white", "jp")
    return img


# --- small pictures -----------------------------------------------------------------------------

def guide_arrow(vertical):
    img = canvas(32, 32)
    pts = [(28, 16), (17, 5), (17, 11), (4, 11), (4, 21), (17, 21), (17, 27)]
    if vertical:
        pts = [(y, 32 - x) for x, y in pts]
    poly(img, pts, "yellow", "outline")
    return final(img)


def loading(n):
    """Frame n (1..12) of the spinner: twelve dots with the bright one going round."""
    img = canvas(48, 48)
    for i in range(12):
        a = (i / 12) * 2 * math.pi
        x = 24 + 17 * math.sin(a)
        y = 24 - 17 * math.cos(a)
        age = (n - 1 - i) % 12
        alpha = max(60, 255 - age * 40)
        r = 4 if age == 0 else 3
        disc(img, round(x - r), round(y - r), 2 * r + 1, 2 * r + 1, (250, 246, 236, alpha))
    return final(img)


def ad_window():
    w, h = 280, 360
    img = canvas(w, h)
    rounded(img, 0, 0, w, h, 12, "cream", "outline", 2)
    rounded(img, 5, 5, w - 10, h - 10, 9, None, "brass", 2)
    return final(img)


def ad_close():
    img = canvas(32, 32)
    disc(img, 0, 0, 32, 32, "outline")
    disc(img, 2, 2, 28, 28, "red")
    line(img, [(10, 10), (21, 21)], "white", 3)
    line(img, [(21, 10), (10, 21)], "white", 3)
    return final(img)


# House-ad pictures that are also written as plain files, so either way of loading them finds them.
ALSO_FILES = ["myInterWindow.png", "my_inter_close.png"] + [f"loading{n}.png" for n in range(1, 13)]


def frames():
    out = {}
    for name, (size, face, jp, en) in WORD_BUTTONS.items():
        out[name] = word_button(size, face, jp, "jp")
        out["E_" + name] = word_button(size, face, en, "en")
    out["allowkey.png"] = pad()
    for k in "udlr":
        out[f"allowkey_{k}.png"] = pad(k)
    out["button1.png"] = icon_button(_icon_map)
    out["button2.png"] = icon_button(_icon_collection)
    out["button3.png"] = icon_button(_icon_map_name)
    out["button4.png"] = icon_button(_icon_share, "blue")
    out["pause.png"] = icon_button(_icon_home, "gray")
    out["sBtn2.png"] = icon_button(_icon_signs)
    out["deleteBtn.png"] = icon_button(_icon_trash, "red")
    out["closeBtn.png"] = icon_button(_icon_close, "red", 36)
    out["backBtn2.png"] = icon_button(_icon_back, "gray", 36)
    out["pageBtn.png"] = icon_button(_icon_page, "blue", 36)
    out["hintBtn.png"] = hint_button()
    out["titlelogo.png"] = title_logo()
    out["logo_mini.png"] = mini_logo()
    out["arrowGuide_x.png"] = guide_arrow(False)
    out["arrowGuide_y.png"] = guide_arrow(True)
    for n in range(1, 13):
        out[f"loading{n}.png"] = loading(n)
    out["myInterWindow.png"] = ad_window()
    out["my_inter_close.png"] = ad_close()
    return out
