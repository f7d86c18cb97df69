"""Frames of the sprite sheets: tools, pest, buttons, tabs, hand pointers, badges, icons."""
import math

from . import parts as P
from . import plantbook as B
from . import catalogue as C
from .draw import Canvas, bezier, mix, shade, star_points, polar_shape

WOOD = (196, 132, 74)
WOOD_DARK = (140, 88, 46)
CREAM = (255, 248, 226)
TEXT_BROWN = (110, 62, 24)
SKIN = (255, 214, 170)


def panel(cv, x0, y0, x1, y1, col, radius=16, ow=3, shadow=True):
    if shadow:
        cv.rect(x0 + 2, y0 + 4, x1 + 2, y1 + 4, fill=(0, 0, 0, 60), radius=radius)
    cv.rect(x0, y0, x1, y1, fill=col, outline=shade(col, 0.62), width=ow, radius=radius)
    cv.rect(x0 + ow + 2, y0 + ow + 2, x1 - ow - 2, y0 + (y1 - y0) * 0.42, fill=shade(col, 1.12), radius=max(2, radius - 5))


def label(cv, x, y, text, size, col=(255, 255, 255), stroke_col=TEXT_BROWN, stroke=2.5):
    cv.text((x, y), text, size, col, stroke=stroke, stroke_fill=stroke_col)


def fit_size(cv, text, size, width):
    while size > 8 and cv.text_width(text, size) > width:
        size -= 1
    return size


# ---------------------------------------------------------------- hand pointers

def hand_pointer(w=60, h=60, glove=(255, 255, 255)):
    """A pointing hand whose fingertip is at the top-left corner."""
    cv = Canvas(w, h)
    s = w / 60.0
    col = glove
    oc = (90, 70, 60)
    # index finger towards the top-left
    cv.tapered([(52 * s, 52 * s), (20 * s, 20 * s), (6 * s, 6 * s)], 17 * s, 11 * s, col, outline=oc, ow=2.2)
    cv.ellipse(38 * s, 42 * s, 17 * s, 15 * s, fill=col, outline=oc, width=2.2)
    for i, (dx, dy) in enumerate(((44, 28), (50, 34), (54, 42))):
        cv.ellipse(dx * s, dy * s, 7 * s, 6 * s, fill=col, outline=oc, width=2)
    cv.tapered([(52 * s, 52 * s), (20 * s, 20 * s), (7 * s, 7 * s)], 12 * s, 7 * s, col)
    cv.ellipse(30 * s, 50 * s, 8 * s, 5 * s, fill=col, outline=oc, width=2)
    cv.ellipse(37 * s, 43 * s, 12 * s, 10 * s, fill=col)
    cv.line([(14 * s, 10 * s), (17 * s, 8 * s)], (200, 200, 210), 2 * s)
    return cv.finish()


# ---------------------------------------------------------------- tools (100 x 98)

TW, TH = 100, 98


def _tool_canvas():
    return Canvas(TW, TH)


def watering_can(tilt=0.0, drops=0):
    cv = _tool_canvas()
    col = (70, 160, 220)
    oc = shade(col, 0.6)
    c, s = math.cos(tilt), math.sin(tilt)

    def T(x, y):
        x, y = x - 50, y - 55
        return (50 + x * c - y * s, 55 + x * s + y * c)

    body = [T(24, 40), T(70, 40), T(74, 82), T(20, 82)]
    cv.poly([T(66, 50), T(92, 26), T(96, 30), T(72, 64)], fill=col, outline=oc, width=2.5)
    cv.poly([T(88, 20), T(99, 30), T(92, 36), T(84, 26)], fill=shade(col, 1.1), outline=oc, width=2)
    cv.poly(body, fill=col, outline=oc, width=2.5)
    cv.line([T(30, 40), T(30, 22), T(62, 22), T(62, 40)], oc, 6)
    cv.line([T(30, 40), T(30, 22), T(62, 22), T(62, 40)], shade(col, 1.15), 3)
    cv.poly([T(27, 46), T(67, 46), T(68, 54), T(26, 54)], fill=shade(col, 1.25))
    cv.circle(*T(47, 66), 7, fill=(255, 255, 255, 200))
    for i in range(drops):
        x0, y0 = T(98, 34)
        cv.ellipse(x0 - 4 - i * 7, y0 + 8 + i * 12 + (drops % 2) * 4, 3, 5, fill=(120, 200, 250), outline=(60, 140, 210), width=1)
    return cv.finish()


def fertilizer(lang, tilt=0.0, pour=0):
    cv = _tool_canvas()
    col = (240, 200, 110)
    oc = shade(col, 0.55)
    c, s = math.cos(tilt), math.sin(tilt)

    def T(x, y):
        x, y = x - 50, y - 55
        return (50 + x * c - y * s, 55 + x * s + y * c)

    cv.poly([T(20, 24), T(80, 24), T(84, 88), T(16, 88)], fill=col, outline=oc, width=2.5)
    cv.poly([T(20, 24), T(80, 24), T(76, 14), T(24, 14)], fill=shade(col, 0.9), outline=oc, width=2.5)
    for i in range(5):
        cv.line([T(26 + i * 12, 14), T(28 + i * 12, 24)], oc, 1.2)
    # sprout emblem and the word on the bag
    cv.circle(*T(50, 46), 13, fill=(255, 250, 230), outline=(120, 170, 70), width=2)
    P.leaf(cv, *T(50, 52), -math.pi / 2 - 0.7 + tilt, 12, 8, (100, 180, 60))
    P.leaf(cv, *T(50, 52), -math.pi / 2 + 0.7 + tilt, 12, 8, (100, 180, 60))
    text = "肥料" if lang == "zh" else "FEED"
    if abs(tilt) < 0.01:
        cv.text((50, 74), text, 17, (120, 70, 20))
    else:
        x, y = T(50, 74)
        cv.text((x, y), text, 15, (120, 70, 20))
    for i in range(pour):
        x0, y0 = T(82, 22)
        for j in range(4):
            cv.circle(x0 + 4 + j * 3 - i * 4, y0 + 10 + j * 9 + i * 6, 2.6, fill=(120, 90, 60))
            cv.circle(x0 + 10 + j * 2 - i * 3, y0 + 16 + j * 8 + i * 5, 2.2, fill=(250, 240, 220), outline=(150, 130, 100), width=0.8)
    return cv.finish()


def sprayer(mist=0):
    cv = _tool_canvas()
    col = (230, 80, 80)
    oc = shade(col, 0.6)
    cv.rect(30, 40, 68, 92, fill=col, outline=oc, width=2.5, radius=10)
    cv.rect(36, 52, 62, 76, fill=(255, 255, 255), radius=4)
    cv.text((49, 64), "虫", 16, (60, 150, 60))
    cv.line([(40, 66), (58, 62)], (220, 40, 40), 2.5)
    cv.rect(40, 28, 58, 42, fill=(80, 80, 90), radius=3)
    cv.poly([(44, 28), (56, 28), (72, 18), (72, 12), (44, 14)], fill=(80, 80, 90), outline=(40, 40, 50), width=2)
    cv.rect(72, 12, 80, 20, fill=(60, 60, 70), radius=2)
    cv.poly([(58, 30), (66, 34), (62, 46), (56, 40)], fill=(110, 110, 120), outline=(40, 40, 50), width=1.5)
    if mist:
        for i in range(9 + mist * 4):
            a = -0.5 + (i % 5) * 0.2
            r = 8 + (i * 3.7 + mist * 5) % 16
            cv.circle(82 + math.cos(a) * r, 16 + math.sin(a) * r, 1.8 + (i % 3) * 0.6, fill=(190, 230, 250), outline=(120, 180, 220), width=0.6)
    return cv.finish()


def glove_hand():
    cv = _tool_canvas()
    col = (255, 214, 170)
    oc = (170, 110, 70)
    cv.rect(30, 44, 74, 90, fill=col, outline=oc, width=2.5, radius=16)
    for i, (x, h) in enumerate(((36, 30), (47, 22), (58, 24), (69, 32))):
        cv.rect(x - 5.5, h, x + 5.5, 60, fill=col, outline=oc, width=2.5, radius=6)
    cv.poly([(30, 66), (16, 50), (22, 44), (38, 58)], fill=col, outline=oc, width=2.5)
    cv.rect(32, 50, 72, 78, fill=col)
    cv.line([(40, 70), (62, 70)], shade(col, 0.85), 2)
    cv.rect(30, 84, 74, 94, fill=(90, 170, 230), outline=(50, 110, 170), width=2, radius=4)
    return cv.finish()


def harvest_basket(swing=0.0, apples=True):
    cv = _tool_canvas()
    col = (210, 150, 80)
    c, s = math.cos(swing), math.sin(swing)

    def T(x, y):
        x, y = x - 50, y - 20
        return (50 + x * c - y * s, 20 + x * s + y * c)

    cv.line([T(22, 52), T(26, 18), T(50, 8), T(74, 18), T(78, 52)], shade(col, 0.6), 7)
    cv.line([T(22, 52), T(26, 18), T(50, 8), T(74, 18), T(78, 52)], shade(col, 1.05), 4)
    if apples:
        for (x, y, f) in ((38, 50, B.f_tomato), (60, 48, B.f_apple), (50, 42, B.f_orange)):
            f(cv, *T(x, y), 26, 1.0)
    body = [T(14, 52), T(86, 52), T(76, 92), T(24, 92)]
    cv.poly(body, fill=col, outline=shade(col, 0.6), width=2.5)
    for i in range(1, 4):
        yy = 52 + i * 10
        cv.line([T(14 + i * 2.6, yy), T(86 - i * 2.6, yy)], shade(col, 0.78), 2)
    for i in range(1, 6):
        cv.line([T(14 + i * 12, 52), T(24 + i * 8.7, 92)], shade(col, 0.85), 1.4)
    cv.line([T(12, 52), T(88, 52)], shade(col, 0.6), 6)
    return cv.finish()


def fruit_picker(swing=0.0):
    cv = _tool_canvas()
    c, s = math.cos(swing), math.sin(swing)

    def T(x, y):
        x, y = x - 50, y - 90
        return (50 + x * c - y * s, 90 + x * s + y * c)

    cv.line([T(30, 96), T(62, 30)], (150, 100, 60), 7)
    cv.line([T(30, 96), T(62, 30)], (200, 150, 90), 3)
    # cup with claws and a little net
    cup = [T(52, 30), T(86, 30), T(80, 52), T(58, 52)]
    cv.poly(cup, fill=(250, 250, 250, 200), outline=(90, 90, 100), width=2.5)
    for i in range(1, 4):
        cv.line([T(52 + i * 8.5, 30), T(58 + i * 5.5, 52)], (150, 150, 160), 1.2)
    cv.line([T(55, 41), T(83, 41)], (150, 150, 160), 1.2)
    for i in range(5):
        x = 52 + i * 8.5
        cv.line([T(x, 30), T(x + 2, 18)], (90, 90, 100), 3)
    B.f_apple(cv, *T(69, 20), 24, 1.0)
    return cv.finish()


def camera(flash=False):
    cv = _tool_canvas()
    col = (80, 90, 110)
    cv.rect(12, 34, 88, 86, fill=col, outline=(40, 45, 55), width=2.5, radius=10)
    cv.rect(30, 24, 54, 36, fill=col, outline=(40, 45, 55), width=2.5, radius=4)
    cv.rect(70, 28, 82, 36, fill=(230, 80, 80), outline=(150, 40, 40), width=1.5, radius=2)
    cv.circle(50, 60, 20, fill=(200, 210, 225), outline=(40, 45, 55), width=2.5)
    cv.circle(50, 60, 13, fill=(60, 110, 170))
    cv.circle(45, 55, 4, fill=(255, 255, 255, 200))
    cv.rect(16, 40, 28, 46, fill=(250, 220, 90), radius=2)
    if flash:
        cv.poly(star_points(24, 22, 22, 8, 8), fill=(255, 250, 180), outline=(250, 210, 60), width=1.5)
        cv.circle(24, 22, 7, fill=(255, 255, 255))
    return cv.finish()


def oil_press(step=0):
    cv = _tool_canvas()
    wood = (180, 120, 70)
    cv.rect(14, 80, 86, 94, fill=wood, outline=shade(wood, 0.6), width=2, radius=3)
    cv.rect(18, 24, 28, 82, fill=wood, outline=shade(wood, 0.6), width=2)
    cv.rect(72, 24, 82, 82, fill=wood, outline=shade(wood, 0.6), width=2)
    cv.rect(14, 16, 86, 28, fill=shade(wood, 0.9), outline=shade(wood, 0.6), width=2, radius=3)
    py = 38 if step == 0 else 50
    cv.rect(47, 28, 53, py, fill=(150, 150, 160), outline=(80, 80, 90), width=1.5)
    cv.rect(32, py, 68, py + 8, fill=(150, 150, 160), outline=(80, 80, 90), width=1.5, radius=2)
    cv.rect(34, 60, 66, 78, fill=(250, 220, 90), outline=(190, 150, 40), width=2, radius=4)
    for i in range(4):
        cv.circle(40 + i * 7, 66 + (i % 2) * 5, 2.5, fill=(120, 90, 50))
    cv.line([(50, 16), (50, 8), (30 if step == 0 else 70, 8)], (100, 100, 110), 4)
    cv.rect(40, 82, 60, 92, fill=(250, 230, 120), outline=(200, 160, 40), width=1.5, radius=2)
    if step:
        cv.ellipse(50, 80, 3, 4.5, fill=(250, 200, 40), outline=(200, 150, 20), width=1)
    cv.ellipse(92, 70, 6, 9, fill=(250, 200, 40), outline=(200, 150, 20), width=1.5)
    return cv.finish()


def winnower(tilt=0.0, grains=0):
    cv = _tool_canvas()
    col = (215, 170, 100)
    c, s = math.cos(tilt), math.sin(tilt)

    def T(x, y):
        x, y = x - 50, y - 60
        return (50 + x * c - y * s, 60 + x * s + y * c)

    pts = [T(10, 44), T(30, 30), T(70, 30), T(90, 44), T(84, 82), T(16, 82)]
    cv.poly(pts, fill=col, outline=shade(col, 0.6), width=2.5)
    for i in range(1, 6):
        cv.line([T(14 + i * 12, 32), T(16 + i * 11.4, 82)], shade(col, 0.82), 1.5)
    for i in range(1, 4):
        cv.line([T(13, 40 + i * 11), T(87, 40 + i * 11)], shade(col, 0.82), 1.5)
    cv.line([T(16, 82), T(84, 82)], shade(col, 0.6), 5)
    for i in range(7):
        x, y = T(30 + i * 7, 64 - (i % 2) * 4)
        cv.circle(x, y, 3, fill=(200, 40, 30))
    for i in range(grains * 4):
        x, y = T(40 + i * 6, 24 - (i % 3) * 6 - grains * 4)
        cv.circle(x, y, 2.5, fill=(200, 40, 30) if i % 2 else (120, 80, 40))
    return cv.finish()


def caterpillar(arch=False):
    cv = Canvas(80, 50)
    col = (120, 200, 70)
    segs = 6
    for i in range(segs):
        x = 12 + i * 10.5
        y = 32 - (10 * math.sin(math.pi * (i + 0.5) / segs) if arch else 0)
        cv.circle(x, y, 9.5, fill=col if i % 2 else shade(col, 1.1), outline=shade(col, 0.6), width=2)
        cv.line([(x - 2, y + 8), (x - 3, y + 13)], (60, 100, 40), 2)
    hx, hy = 72, 26
    cv.circle(hx, hy, 11, fill=(250, 210, 60), outline=(180, 140, 30), width=2)
    cv.circle(hx + 3, hy - 3, 3.2, fill=(255, 255, 255))
    cv.circle(hx + 3.8, hy - 3, 1.6, fill=(30, 30, 30))
    cv.line([(hx + 2, hy + 4), (hx + 7, hy + 3)], (150, 80, 40), 1.5)
    cv.line([(hx - 2, hy - 10), (hx - 6, hy - 19)], (60, 60, 40), 1.5)
    cv.line([(hx + 4, hy - 10), (hx + 7, hy - 19)], (60, 60, 40), 1.5)
    cv.circle(hx - 6, hy - 19, 2, fill=(230, 60, 60))
    cv.circle(hx + 7, hy - 19, 2, fill=(230, 60, 60))
    return cv.finish()


def replay_sign():
    cv = _tool_canvas()
    cv.circle(50, 44, 38, fill=(255, 200, 60), outline=(200, 130, 30), width=3)
    pts = [(50 + math.cos(a) * 22, 44 + math.sin(a) * 22) for a in [(-math.pi / 2) + i * 0.25 for i in range(0, 22)]]
    cv.line(pts, (255, 255, 255), 7)
    ex, ey = pts[-1]
    cv.poly([(ex - 12, ey - 2), (ex + 8, ey - 10), (ex + 4, ey + 12)], fill=(255, 255, 255))
    cv.text((50, 90), "重玩", 15, (255, 255, 255), stroke=2.5, stroke_fill=(180, 100, 20))
    return cv.finish()


def tool_box():
    cv = Canvas(112, 106)
    panel(cv, 3, 3, 109, 101, (238, 200, 130), radius=18, ow=3, shadow=False)
    cv.rect(12, 12, 100, 92, fill=(255, 244, 214), outline=(210, 160, 90), width=2, radius=12)
    return cv.finish()


# ---------------------------------------------------------------- play-screen frame pieces

def wood_strip_lower():
    cv = Canvas(32, 81, ss=2)
    cv.rect(0, 0, 32, 81, fill=(150, 96, 52))
    cv.rect(0, 0, 32, 6, fill=(120, 74, 38))
    for y, c in ((18, (136, 86, 46)), (34, (162, 106, 60)), (52, (136, 86, 46)), (68, (162, 106, 60))):
        cv.line([(0, y), (32, y)], c, 2)
    return cv.finish()


def pen(frame):
    cv = Canvas(72, 58)
    a = -0.55 if frame == 1 else -0.35
    x0, y0 = 10, 48
    ux, uy = math.cos(a), math.sin(a)
    px, py = -uy, ux
    L, w = 62, 9

    def Q(t, s):
        return (x0 + ux * L * t + px * w * s, y0 + uy * L * t + py * w * s)

    cv.poly([Q(0.2, -1), Q(0.88, -1), Q(0.88, 1), Q(0.2, 1)], fill=(250, 200, 50), outline=(180, 120, 30), width=2)
    cv.poly([Q(0.88, -1), Q(1.0, -1), Q(1.0, 1), Q(0.88, 1)], fill=(240, 130, 150), outline=(180, 80, 100), width=2)
    cv.poly([Q(0.2, -1), Q(0.0, 0), Q(0.2, 1)], fill=(250, 220, 170), outline=(180, 120, 30), width=2)
    cv.poly([Q(0.07, -0.35), Q(0.0, 0), Q(0.07, 0.35)], fill=(60, 50, 50))
    cv.line([Q(0.2, 0), Q(0.88, 0)], (230, 170, 40), 1.5)
    if frame == 2:
        for i in range(3):
            cv.line([(x0 - 6 + i * 5, y0 + 6), (x0 - 3 + i * 5, y0 + 2)], (120, 90, 60), 1.5)
    return cv.finish()


def home_button(pressed=False):
    cv = Canvas(100, 84)
    col = (120, 200, 90) if not pressed else (100, 175, 75)
    panel(cv, 4, 4, 96, 78, col, radius=20)
    cv.poly([(50, 16), (76, 38), (24, 38)], fill=(230, 80, 60), outline=(150, 50, 40), width=2.5)
    cv.rect(31, 37, 69, 64, fill=(255, 246, 220), outline=(150, 100, 60), width=2.5)
    cv.rect(44, 46, 56, 64, fill=(180, 110, 60), outline=(130, 80, 40), width=1.5)
    return cv.finish()


SWITCH = [
    ("shucai_anniu.png", "蔬菜", (110, 196, 90), "carrot_"),
    ("shuiguo_anniu.png", "水果", (246, 120, 100), "apple_"),
    ("xianhua_anniu.png", "鲜花", (240, 130, 190), "rose_"),
    ("zhaungjia_anniu.png", "庄稼", (236, 180, 60), "corn_"),
    ("tiaoweipin_anniu.png", "调味品", (170, 130, 220), "pimiento_"),
]
# The same buttons in English ("<frame>_en.png"), their names in one size.
SWITCH_EN = ["Vegetables", "Fruits", "Flowers", "Crops", "Seasonings"]
SWITCH_TEXT_WIDTH = 84


def plant_by_stem(stem):
    return [p for p in C.PLANTS if p.picture == stem][0]


def switch_text_size_en():
    cv = Canvas(100, 90)
    return min(fit_size(cv, text, 19, SWITCH_TEXT_WIDTH) for text in SWITCH_EN)


def switch_button(text, col, stem, size=None):
    cv = Canvas(100, 90)
    panel(cv, 4, 4, 96, 86, col, radius=22)
    cv.circle(50, 36, 25, fill=(255, 252, 240), outline=shade(col, 0.6), width=2)
    B.draw_icon(cv, plant_by_stem(stem), 50, 36, 40)
    if size is None:
        size = fit_size(cv, text, 19, SWITCH_TEXT_WIDTH)
    label(cv, 50, 73, text, size, stroke=2.5, stroke_col=shade(col, 0.5))
    return cv.finish()


def tab(text, chosen):
    cv = Canvas(115, 44)
    col = (255, 196, 70) if chosen else (200, 170, 120)
    cv.rect(3, 3, 112, 50, fill=col, outline=shade(col, 0.6), width=3, radius=14)
    cv.rect(8, 7, 107, 20, fill=shade(col, 1.12), radius=6)
    label(cv, 57, 24, text, 22 if chosen else 20, (255, 255, 255) if chosen else (250, 244, 230),
          stroke_col=shade(col, 0.5))
    return cv.finish()


def speaker():
    cv = Canvas(42, 38)
    col = (255, 200, 60)
    cv.rect(4, 13, 14, 25, fill=col, outline=(190, 120, 20), width=2, radius=2)
    cv.poly([(13, 13), (25, 4), (25, 34), (13, 25)], fill=col, outline=(190, 120, 20), width=2)
    for r in (6, 12):
        pts = [(27 + math.cos(a) * r, 19 + math.sin(a) * r) for a in [-0.8 + i * 0.16 for i in range(11)]]
        cv.line(pts, (255, 240, 200), 2.5)
    return cv.finish()


# ---------------------------------------------------------------- menu pieces

def plant_card(plant, w=139, h=90, col=(255, 250, 236)):
    cv = Canvas(w, h)
    panel(cv, 3, 3, w - 3, h - 5, col, radius=18, ow=3)
    cv.circle(w / 2, h / 2 - 1, min(w, h) * 0.36, fill=(232, 246, 214))
    B.draw_icon(cv, plant, w / 2, h / 2 - 1, h * 0.72)
    return cv.finish()


def neighbour_icon(plant, size=72):
    cv = Canvas(size, size)
    cv.circle(size / 2, size / 2 + 1, size / 2 - 2, fill=(0, 0, 0, 60))
    cv.circle(size / 2, size / 2 - 1, size / 2 - 3, fill=(255, 250, 232), outline=(210, 140, 70), width=3)
    B.draw_icon(cv, plant, size / 2, size / 2, size * 0.62)
    return cv.finish()


def plant_box():
    cv = Canvas(139, 80)
    cv.rect(2, 4, 137, 78, fill=WOOD, outline=WOOD_DARK, width=3, radius=10)
    for y in (24, 52):
        cv.line([(6, y), (133, y)], shade(WOOD, 0.85), 2)
    cv.rect(10, 36, 129, 72, fill=CREAM, outline=(200, 150, 90), width=2, radius=8)
    cv.rect(0, 0, 139, 12, fill=shade(WOOD, 1.08), outline=WOOD_DARK, width=2.5, radius=5)
    return cv.finish()


def download_badge():
    cv = Canvas(42, 42)
    cv.circle(21, 21, 18, fill=(250, 110, 60), outline=(255, 255, 255), width=3)
    cv.rect(17, 9, 25, 22, fill=(255, 255, 255))
    cv.poly([(10, 20), (32, 20), (21, 32)], fill=(255, 255, 255))
    return cv.finish()


def menu_home(pressed=False):
    cv = Canvas(110, 80)
    col = (250, 170, 60) if not pressed else (225, 145, 45)
    panel(cv, 4, 4, 106, 74, col, radius=22)
    cv.poly([(55, 14), (82, 36), (28, 36)], fill=(230, 80, 60), outline=(150, 50, 40), width=2.5)
    cv.rect(36, 35, 74, 62, fill=(255, 246, 220), outline=(150, 100, 60), width=2.5)
    cv.rect(49, 44, 61, 62, fill=(120, 190, 80), outline=(80, 140, 50), width=1.5)
    return cv.finish()


def clouds():
    cv = Canvas(1200, 170, ss=2)
    for (cx, cy, s) in ((90, 70, 1.0), (360, 50, 0.8), (640, 80, 1.1), (930, 46, 0.85), (1120, 90, 0.7)):
        for dx, dy, r in ((-50, 12, 34), (0, -6, 46), (50, 12, 34), (0, 22, 34), (-24, 20, 30), (26, 22, 30)):
            cv.circle(cx + dx * s, cy + dy * s, r * s, fill=(255, 255, 255, 235))
    return cv.finish()


def flower_strip():
    cv = Canvas(1280, 18, ss=2)
    cv.rect(0, 6, 1280, 18, fill=(110, 180, 70))
    for i in range(64):
        x = 10 + i * 20
        cv.poly([(x - 5, 8), (x, 0), (x + 5, 8)], fill=(130, 200, 80))
        if i % 3 == 0:
            cv.circle(x + 8, 7, 4, fill=((250, 220, 60), (250, 140, 170), (255, 255, 255))[(i // 3) % 3])
    return cv.finish()


def rail(part):
    w = {"zuo": 31, "zhong": 22, "you": 31}[part]
    cv = Canvas(w, 26, ss=2)
    top = (180, 120, 66)
    if part == "zhong":
        cv.rect(0, 4, w, 22, fill=top)
        cv.rect(0, 4, w, 9, fill=shade(top, 1.15))
        cv.line([(0, 22), (w, 22)], WOOD_DARK, 2)
        cv.line([(0, 4), (w, 4)], WOOD_DARK, 2)
    else:
        left = part == "zuo"
        cv.rect(0, 4, w, 22, fill=top, outline=WOOD_DARK, width=2, radius=9)
        cv.rect(4 if left else 0, 6, w if left else w - 4, 11, fill=shade(top, 1.15), radius=3)
        if left:
            cv.rect(w - 6, 5, w, 21, fill=top)
            cv.rect(w - 6, 6, w, 11, fill=shade(top, 1.15))
            cv.line([(w - 8, 4), (w, 4)], WOOD_DARK, 2)
            cv.line([(w - 8, 22), (w, 22)], WOOD_DARK, 2)
        else:
            cv.rect(0, 5, 6, 21, fill=top)
            cv.rect(0, 6, 6, 11, fill=shade(top, 1.15))
            cv.line([(0, 4), (8, 4)], WOOD_DARK, 2)
            cv.line([(0, 22), (8, 22)], WOOD_DARK, 2)
        cv.circle(w / 2, 13, 3.5, fill=WOOD_DARK)
    return cv.finish()


def loading_frame(i):
    """Loading animation frame i (1..5): a sprout growing beside five filling dots."""
    cv = Canvas(300, 200)
    cv.ellipse(150, 120, 70, 16, fill=(120, 80, 40))
    g = i / 5.0
    h = 20 + 60 * g
    cv.line([(150, 118), (150, 118 - h)], (250, 250, 220), 6)
    sz = 14 + 26 * g
    P.leaf(cv, 150, 118 - h + 6, -math.pi + 0.4, sz, sz * 0.6, (250, 250, 220))
    P.leaf(cv, 150, 118 - h + 6, -0.4, sz, sz * 0.6, (250, 250, 220))
    if i == 5:
        P.flower(cv, 150, 118 - h - 6, 14, "simple5", (255, 210, 60), (250, 140, 40))
    for k in range(5):
        on = k < i
        cv.circle(90 + k * 30, 160, 9, fill=(255, 230, 90) if on else (255, 255, 255, 120),
                  outline=(255, 255, 255), width=2)
    cv.text((150, 188), "加载中  Loading", 20, (255, 255, 255), stroke=2, stroke_fill=(40, 110, 0))
    return cv.finish()


def home_name(text, lang):
    cv = Canvas(210, 46)
    col = (255, 244, 214)
    cv.rect(4, 4, 206, 44, fill=col, outline=(200, 130, 60), width=3, radius=20)
    size = 28 if lang == "ch" else fit_size(cv, text, 26, 186)
    cv.text((105, 24), text, size, TEXT_BROWN)
    return cv.finish()
