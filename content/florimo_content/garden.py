"""Pictures of the garden book (every plant in its harvest picture or as a grey outline, the written
characters as stickers, the parent's page) and of the listening game, in the style of the other
screens. Texts are drawn by the game in the current language; only pictures are made here."""
import math

from PIL import Image, ImageChops, ImageFilter

from . import catalogue as C
from . import plantbook as B
from . import sprites as S
from .draw import Canvas, shade, star_points

FOLDER = "Images/common/garden/"
SHEET = FOLDER + "garden.plist"
CELL_W, CELL_H = 120, 96          # a plant's picture in the book
STICKER = 42                      # a character's sticker
PAPER = (255, 249, 232)
HEADER = (124, 196, 96)


def book():
    """The book's page: paper with a dotted grid, a green header band and a ribbon."""
    w, h = 1280, 720
    cv = Canvas(w, h, bg=PAPER + (255,), ss=1)
    for y in range(130, h, 36):
        for x in range(24, w, 36):
            cv.circle(x, y, 1.6, fill=(236, 222, 190))
    cv.rect(0, 0, w, 100, fill=HEADER)
    cv.rect(0, 92, w, 100, fill=shade(HEADER, 0.8))
    for x in range(0, w, 64):
        cv.poly([(x, 100), (x + 32, 100), (x + 16, 112)], fill=shade(HEADER, 0.8))
    # a leaf in the upper left, the book's mark
    cv.circle(54, 48, 34, fill=(255, 250, 236), outline=shade(HEADER, 0.7), width=3)
    cv.poly([(38, 60), (42, 36), (58, 24), (72, 28), (68, 48), (50, 62)], fill=(120, 190, 80), outline=(70, 130, 50), width=2)
    cv.line([(40, 64), (64, 34)], (70, 130, 50), 3)
    return cv.finish()


def _icon(plant, w, h):
    """The produce alone, centred on the card's face (which ends 5 pixels above the bottom)."""
    cv = Canvas(w, h)
    B.draw_icon(cv, plant, w / 2, (h - 4) / 2, (h - 4) * 0.78)
    return cv.finish()


def harvest_card(plant):
    """A grown plant: its produce on a cream card with a golden rim."""
    w, h = CELL_W, CELL_H
    cv = Canvas(w, h)
    S.panel(cv, 3, 3, w - 3, h - 5, (255, 250, 236), radius=18, ow=3)
    cv.circle(w / 2, h / 2 - 1, min(w, h) * 0.38, fill=(232, 246, 214))
    img = cv.finish()
    img.alpha_composite(_icon(plant, w, h), (0, 0))
    return img


def outline_card(plant):
    """A plant not grown yet: a pale card with the produce's shape as a grey outline."""
    w, h = CELL_W, CELL_H
    cv = Canvas(w, h)
    cv.rect(4, 4, w - 4, h - 6, fill=(242, 240, 234), outline=(200, 196, 186), width=2.5, radius=18)
    img = cv.finish()
    mask = _icon(plant, w, h).getchannel("A").point(lambda a: 255 if a > 60 else 0)
    ring = ImageChops.subtract(mask.filter(ImageFilter.MaxFilter(5)), mask)
    inside = Image.new("RGBA", img.size, (226, 224, 218, 255))
    edge = Image.new("RGBA", img.size, (160, 156, 148, 255))
    img.paste(inside, (0, 0), mask)
    img.paste(edge, (0, 0), ring)
    return img


def sticker():
    """A round sticker under a written character: white rim, warm yellow face, a little shine."""
    s = STICKER
    cv = Canvas(s, s)
    cv.circle(s / 2 + 1, s / 2 + 2, s / 2 - 2, fill=(0, 0, 0, 60))
    cv.circle(s / 2, s / 2, s / 2 - 2, fill=(255, 255, 255))
    cv.circle(s / 2, s / 2, s / 2 - 5, fill=(255, 222, 120), outline=(240, 170, 60), width=2)
    cv.ellipse(s / 2 - 7, s / 2 - 10, 6, 3, fill=(255, 244, 200))
    return cv.finish()


def sticker_space():
    """Where a sticker will go once the character is written: a dashed grey ring."""
    s = STICKER
    cv = Canvas(s, s)
    r = s / 2 - 5
    for k in range(16):
        a0, a1 = k * math.pi / 8, k * math.pi / 8 + math.pi / 14
        cv.line([(s / 2 + r * math.cos(a0), s / 2 + r * math.sin(a0)),
                 (s / 2 + r * math.cos(a1), s / 2 + r * math.sin(a1))], (196, 190, 178), 2.5)
    return cv.finish()


def tab(chosen):
    cv = Canvas(210, 58)
    col = (250, 150, 70) if chosen else (255, 246, 222)
    S.panel(cv, 3, 3, 207, 55, col, radius=26, ow=3)
    return cv.finish()


def wide_button(col):
    cv = Canvas(200, 60)
    S.panel(cv, 3, 3, 197, 57, col, radius=27, ow=3)
    # an ear-shaped speaker mark on the left
    cv.circle(32, 30, 17, fill=(255, 255, 255))
    cv.poly([(24, 24), (30, 24), (37, 18), (37, 42), (30, 36), (24, 36)], fill=shade(col, 0.7))
    return cv.finish()


def speaker():
    cv = Canvas(110, 110)
    cv.circle(56, 59, 48, fill=(0, 0, 0, 60))
    cv.circle(55, 55, 48, fill=(250, 150, 70), outline=(255, 255, 255), width=5)
    cv.poly([(34, 45), (46, 45), (60, 32), (60, 78), (46, 65), (34, 65)], fill=(255, 255, 255))
    for r in (12, 22):
        pts = [(62 + r * math.cos(a / 10), 55 + r * math.sin(a / 10)) for a in range(-8, 9)]
        cv.line(pts, (255, 255, 255), 4)
    return cv.finish()


def choice_card():
    cv = Canvas(170, 170)
    S.panel(cv, 5, 5, 165, 163, (255, 250, 236), radius=30, ow=4)
    return cv.finish()


def glow():
    """A soft yellow halo behind the right card after a miss."""
    s = 240
    img = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    px = img.load()
    for y in range(s):
        for x in range(s):
            d = math.hypot(x - s / 2 + 0.5, y - s / 2 + 0.5) / (s / 2)
            if d < 1:
                a = int(235 * (1 - d) ** 1.4) if d > 0.55 else int(235 * (0.45 ** 1.4) + (0.55 - d) * 40)
                px[x, y] = (255, 214, 70, min(255, a))
    return img


def dot():
    """One question of the round; the game tints it green (right) or red (missed)."""
    cv = Canvas(28, 28)
    cv.circle(14, 14, 11, fill=(255, 255, 255), outline=(200, 160, 110), width=2.5)
    return cv.finish()


def listen_board():
    cv = Canvas(1000, 600)
    S.panel(cv, 8, 8, 992, 592, (255, 236, 190), radius=44, ow=5)
    cv.rect(30, 30, 970, 570, fill=(255, 250, 236), outline=(230, 170, 90), width=3, radius=30)
    for k, (x, y) in enumerate(((70, 70), (930, 70), (70, 530), (930, 530))):
        cv.poly(star_points(x, y, 16, 7, 5, a0=-math.pi / 2 + k), fill=(255, 210, 90))
    return cv.finish()


def files():
    """(path, maker, opaque) of the book's and the game's whole pictures."""
    from .practice import word_button
    return [(FOLDER + "book.png", book, True),
            (FOLDER + "listen_board.png", listen_board, False),
            (FOLDER + "again.png", lambda: word_button("再玩一轮 Again", (120, 200, 90), (60, 130, 40)), False)]


def sheet_frames():
    """(frame name, maker) of the book's sheet."""
    from functools import partial
    out = []
    for p in C.PLANTS:
        out.append(("g_%s.png" % C.icon_stem(p), partial(harvest_card, p)))
        out.append(("g_%s_grey.png" % C.icon_stem(p), partial(outline_card, p)))
    out += [("sticker.png", sticker), ("sticker_space.png", sticker_space),
            ("tab_1.png", lambda: tab(True)), ("tab_2.png", lambda: tab(False)),
            ("listen_1.png", lambda: wide_button((250, 150, 70))),
            ("listen_2.png", lambda: wide_button((206, 200, 190))),
            ("speaker.png", speaker), ("card.png", choice_card), ("glow.png", glow), ("dot.png", dot)]
    return out
