"""What each of the 66 plants looks like: archetype, colours, leaves, flowers and produce."""
import math
import random
import zlib

from . import catalogue as C
from . import parts as P
from . import plants as A
from .draw import Canvas, bezier, mix, shade, star_points, polar_shape

G0 = (120, 190, 80)      # unripe green
RED = (226, 52, 40)
ORANGE = (250, 140, 30)
YELLOW = (250, 214, 50)
PURPLE = (120, 50, 140)
WHITE = (252, 250, 244)
PINK = (248, 150, 180)


def rip(col, ripe, unripe=G0):
    return mix(unripe, col, max(0.0, (ripe - 0.3) / 0.7))


# ---------------------------------------------------------------- produce drawers f(cv, x, y, s, ripe)

def f_tomato(cv, x, y, s, r):
    P.round_fruit(cv, x, y, s * 0.5, rip(RED, r), calyx_r=0.45)


def f_cucumber(cv, x, y, s, r):
    P.long_fruit(cv, x, y - s * 0.5, s, s * 0.24, (70, 150, 60), curve=0.12, cap=(100, 140, 50), bumps=True)
    if r < 0.9:
        P.flower(cv, x, y + s * 0.55, s * 0.16, "star5", YELLOW, (240, 170, 40))


def f_wax_gourd(cv, x, y, s, r):
    P.melon(cv, x, y, s * 0.75, s * 0.38, mix(G0, (50, 110, 70), r), pattern="speckle", pat_col=(225, 240, 230))


def f_eggplant(cv, x, y, s, r):
    P.long_fruit(cv, x, y - s * 0.5, s, s * 0.42, rip((110, 40, 130), r, (150, 100, 170)), curve=0.2, cap=(80, 130, 60))


def f_bell_pepper(cv, x, y, s, r):
    c = rip((220, 40, 40), r)
    rr = s * 0.45
    pts = polar_shape(x, y, lambda a: rr * (1 + 0.12 * math.cos(3 * a) + 0.12 * max(0, math.sin(a))), n=48)
    cv.poly(pts, fill=c, outline=P.ol(c), width=2)
    for dx in (-0.35, 0.35):
        cv.line(bezier((x + dx * rr, y - rr * 0.8), (x + dx * rr * 1.4, y), (x + dx * rr * 0.6, y + rr * 0.9), n=10), shade(c, 0.8), 1.5)
    P.highlight(cv, x - rr * 0.4, y - rr * 0.35, rr * 0.18, rr * 0.14)
    cv.rect(x - 3, y - rr - 12, x + 3, y - rr * 0.7, fill=(80, 140, 60), radius=2)
    P.calyx(cv, x, y - rr * 0.8, rr * 0.4)


def f_chili(cv, x, y, s, r):
    P.long_fruit(cv, x, y - s * 0.5, s, s * 0.2, rip((220, 36, 30), r), curve=0.18, cap=(80, 140, 60), tip_col=True)


def f_apple(cv, x, y, s, r):
    c = rip((220, 40, 45), r, (150, 200, 80))
    P.round_fruit(cv, x, y, s * 0.5, c, stalk=s * 0.15, leafy=True, cleft=True)


def f_orange(cv, x, y, s, r):
    P.round_fruit(cv, x, y, s * 0.5, rip((250, 150, 30), r), dimples=True, stalk=s * 0.08)


def f_cherry(cv, x, y, s, r):
    c = rip((200, 20, 40), r)
    top = (x + s * 0.05, y - s * 0.55)
    for dx in (-0.28, 0.26):
        cx = x + dx * s
        cv.line(bezier(top, (cx + s * 0.05, y - s * 0.4), (cx, y - s * 0.1), n=8), (110, 130, 50), max(1.2, s / 22))
        P.round_fruit(cv, cx, y + s * 0.1, s * 0.26, c)
    P.leaf(cv, top[0], top[1], -0.5, s * 0.4, s * 0.18, P.GREEN)


def f_kiwi(cv, x, y, s, r):
    c = mix((150, 150, 90), (150, 110, 70), r)
    cv.ellipse(x, y, s * 0.33, s * 0.45, fill=c, outline=P.ol(c), width=2)
    for i in range(20):
        a = i * 2.39
        rr = math.sqrt((i + 0.5) / 20)
        cv.circle(x + math.cos(a) * rr * s * 0.28, y + math.sin(a) * rr * s * 0.4, max(0.7, s * 0.015), fill=shade(c, 0.7))
    cv.line([(x, y - s * 0.45), (x, y - s * 0.55)], (100, 80, 50), 2)


def f_kiwi_cut(cv, x, y, s):
    cv.ellipse(x, y, s * 0.42, s * 0.38, fill=(150, 110, 70), outline=(100, 70, 40), width=2)
    cv.ellipse(x, y, s * 0.37, s * 0.33, fill=(140, 200, 60))
    cv.ellipse(x, y, s * 0.12, s * 0.1, fill=(250, 250, 220))
    for i in range(14):
        a = i * 2 * math.pi / 14
        cv.ellipse(x + math.cos(a) * s * 0.18, y + math.sin(a) * s * 0.16, 1.6, 1.2, fill=(40, 30, 20))


def f_pomegranate(cv, x, y, s, r):
    P.round_fruit(cv, x, y, s * 0.5, rip((200, 40, 50), r, (180, 180, 80)), crown=True)


def f_hami(cv, x, y, s, r):
    P.melon(cv, x, y, s * 0.6, s * 0.44, mix(G0, (232, 196, 96), r), pattern="net", pat_col=(170, 160, 100))


def f_muskmelon(cv, x, y, s, r):
    P.melon(cv, x, y, s * 0.52, s * 0.46, mix(G0, (226, 236, 190), r), pattern=None)
    cv.line([(x, y - s * 0.46), (x + 4, y - s * 0.56)], (120, 150, 70), 2.5)


def f_pumpkin(cv, x, y, s, r):
    c = mix(G0, (246, 132, 28), r)
    for dx, f in ((-0.35, 0.92), (0.35, 0.92), (0.0, 1.0)):
        cv.ellipse(x + dx * s * 0.55, y, s * 0.32, s * 0.38 * f, fill=c, outline=P.ol(c), width=2)
    cv.rect(x - 4, y - s * 0.5, x + 4, y - s * 0.3, fill=(110, 120, 50), radius=3)
    P.highlight(cv, x - s * 0.12, y - s * 0.15, s * 0.05, s * 0.1)


def f_papaya(cv, x, y, s, r):
    c = rip((250, 170, 40), r, (110, 170, 70))
    P.leaf(cv, x, y - s * 0.5, math.pi / 2, s, s * 0.5, c, "oval", vein=False)
    P.highlight(cv, x - s * 0.08, y - s * 0.1, s * 0.05, s * 0.15)


def f_papaya_cut(cv, x, y, s):
    P.leaf(cv, x - s * 0.5, y, 0.0, s, s * 0.55, (250, 150, 60), "oval", vein=False)
    P.leaf(cv, x - s * 0.3, y, 0.0, s * 0.6, s * 0.22, (250, 200, 120), "oval", vein=False)
    for i in range(8):
        cv.circle(x - s * 0.22 + i * s * 0.065, y + (i % 2) * 3 - 1, 2.4, fill=(30, 30, 30))


def f_waxberry(cv, x, y, s, r):
    c = rip((140, 20, 50), r, (200, 120, 120))
    P.round_fruit(cv, x, y, s * 0.5, c, bumps=True)


def f_lychee(cv, x, y, s, r):
    c = rip((220, 50, 60), r, (170, 180, 90))
    for dx, dy in ((-0.25, 0.05), (0.25, 0.0), (0.0, 0.28)):
        P.round_fruit(cv, x + dx * s, y + dy * s, s * 0.26, c, bumps=True)
    cv.line([(x, y - s * 0.45), (x - s * 0.2, y - s * 0.1)], (110, 90, 50), 1.5)
    cv.line([(x, y - s * 0.45), (x + s * 0.2, y - s * 0.15)], (110, 90, 50), 1.5)


def f_starfruit(cv, x, y, s, r):
    c = rip((248, 210, 60), r, (170, 210, 90))
    pts = star_points(x, y, s * 0.5, s * 0.24, 5)
    cv.poly(pts, fill=c, outline=P.ol(c), width=2)
    cv.poly(star_points(x, y, s * 0.3, s * 0.15, 5), fill=shade(c, 1.12))
    for i in range(5):
        a = -math.pi / 2 + i * 2 * math.pi / 5
        cv.circle(x + math.cos(a) * s * 0.12, y + math.sin(a) * s * 0.12, max(1.2, s * 0.03), fill=(160, 110, 40))


def f_pear(cv, x, y, s, r):
    c = rip((222, 206, 80), r, (150, 200, 80))
    cv.circle(x, y + s * 0.15, s * 0.33, fill=c, outline=P.ol(c), width=2)
    cv.ellipse(x, y - s * 0.18, s * 0.2, s * 0.26, fill=c, outline=P.ol(c), width=2)
    cv.circle(x, y + s * 0.12, s * 0.31, fill=c)
    cv.ellipse(x, y - s * 0.12, s * 0.18, s * 0.2, fill=c)
    P.highlight(cv, x - s * 0.14, y + s * 0.02, s * 0.06, s * 0.09)
    cv.line([(x, y - s * 0.42), (x + s * 0.06, y - s * 0.56)], P.BROWN, 2)
    for i in range(6):
        cv.circle(x + (i - 2.5) * s * 0.08, y + s * 0.2 + (i % 2) * 4, 1.0, fill=shade(c, 0.75))


def f_peach(cv, x, y, s, r):
    c = mix(mix(G0, (250, 180, 160), min(1, r * 1.5)), (240, 110, 120), r)
    P.round_fruit(cv, x, y, s * 0.48, c, cleft=True)
    cv.ellipse(x + s * 0.12, y + s * 0.05, s * 0.22, s * 0.26, fill=(255, 150, 150, 90))
    P.leaf(cv, x + s * 0.02, y - s * 0.45, -0.3, s * 0.42, s * 0.18, P.GREEN)
    P.leaf(cv, x - s * 0.02, y - s * 0.45, math.pi + 0.3, s * 0.38, s * 0.16, P.DARK_GREEN)


def f_mango(cv, x, y, s, r):
    c = mix(G0, (250, 180, 40), r)
    cv.ellipse(x, y, s * 0.34, s * 0.48, fill=c, outline=P.ol(c), width=2)
    if r > 0.6:
        cv.ellipse(x + s * 0.12, y - s * 0.2, s * 0.18, s * 0.22, fill=(240, 100, 60, 140))
    P.highlight(cv, x - s * 0.12, y - s * 0.12, s * 0.05, s * 0.12)
    cv.line([(x + s * 0.05, y - s * 0.47), (x + s * 0.1, y - s * 0.7)], (120, 110, 50), 2)


def f_pitaya(cv, x, y, s, r):
    c = rip((235, 50, 130), r, (140, 190, 90))
    cv.ellipse(x, y, s * 0.36, s * 0.46, fill=c, outline=P.ol(c), width=2)
    for i, (dx, dy) in enumerate(((-0.3, -0.3), (0.3, -0.25), (-0.35, 0.1), (0.35, 0.15), (0, -0.45), (-0.1, 0.4), (0.2, 0.38))):
        a = math.atan2(dy, dx)
        P.leaf(cv, x + dx * s * 0.75, y + dy * s * 0.8, a, s * 0.26, s * 0.12, (130, 200, 80), "lance", vein=False)
    P.highlight(cv, x - s * 0.1, y - s * 0.15, s * 0.06, s * 0.1)


def f_pitaya_cut(cv, x, y, s):
    cv.ellipse(x, y, s * 0.42, s * 0.34, fill=(235, 50, 130), outline=(170, 30, 90), width=2)
    cv.ellipse(x, y, s * 0.36, s * 0.28, fill=(252, 250, 245))
    rr = random.Random(2)
    for i in range(40):
        cv.circle(x + rr.uniform(-0.3, 0.3) * s, y + rr.uniform(-0.22, 0.22) * s, 1.1, fill=(20, 20, 20))


def f_pineapple(cv, x, y, s, r):
    c = mix((120, 170, 70), (236, 180, 50), r)
    cv.ellipse(x, y + s * 0.12, s * 0.3, s * 0.38, fill=c, outline=P.ol(c), width=2)
    for i in range(-2, 3):
        cv.line([(x + i * s * 0.1 - s * 0.08, y - s * 0.12), (x + i * s * 0.1 + s * 0.08, y + s * 0.36)], shade(c, 0.78), 1.4)
        cv.line([(x + i * s * 0.1 + s * 0.08, y - s * 0.12), (x + i * s * 0.1 - s * 0.08, y + s * 0.36)], shade(c, 0.78), 1.4)
    for i in range(-3, 4):
        P.leaf(cv, x, y - s * 0.22, -math.pi / 2 + i * 0.3, s * (0.45 - abs(i) * 0.05), s * 0.1, (80, 150, 80), "lance", vein=False)


def f_soy_pods(cv, x, y, s, r):
    c = mix((120, 180, 80), (200, 170, 100), r)
    for a in (1.3, 1.6, 1.9):
        P.pod(cv, x, y - s * 0.45, s * 0.8, s * 0.22, c, ang=a, seeds=3, fuzzy=True)


def f_peanut(cv, x, y, s, r):
    c = (222, 184, 130)
    for dy in (-0.2, 0.2):
        cv.ellipse(x, y + dy * s, s * 0.2, s * 0.22, fill=c, outline=P.ol(c), width=1.5)
    cv.ellipse(x, y, s * 0.15, s * 0.12, fill=c)
    for i in range(5):
        cv.circle(x - s * 0.08 + (i % 2) * s * 0.16, y - s * 0.3 + i * s * 0.14, 1.2, fill=shade(c, 0.75))


def f_azuki(cv, x, y, s, r):
    c = mix((130, 180, 80), (170, 130, 80), r)
    P.pod(cv, x - s * 0.35, y - s * 0.2, s * 0.9, s * 0.17, c, ang=0.35, seeds=5, seed_col=(170, 40, 40) if r > 0.7 else None)
    if r > 0.7:
        for i in range(5):
            cv.ellipse(x - s * 0.2 + i * s * 0.12, y + s * 0.3 + (i % 2) * 3, s * 0.07, s * 0.05, fill=(160, 30, 40), outline=(110, 20, 30), width=1)


def f_sesame(cv, x, y, s, r):
    c = mix((120, 180, 80), (170, 140, 90), r)
    for dx in (-0.18, 0.18, 0.0):
        cv.rect(x + dx * s - s * 0.09, y - s * 0.35, x + dx * s + s * 0.09, y + s * 0.35, fill=c, outline=P.ol(c), width=1.5, radius=s * 0.08)
        cv.line([(x + dx * s, y - s * 0.3), (x + dx * s, y + s * 0.3)], shade(c, 0.8), 1)


def f_cotton(cv, x, y, s, r):
    P.cotton_boll(cv, x, y, s * 0.45, opened=r)


def f_sweet_potato(cv, x, y, s, r):
    P.tuber(cv, x, y, s * 0.5, s * 0.26, (180, 60, 90), ang=0.3)


def f_potato(cv, x, y, s, r):
    P.tuber(cv, x, y, s * 0.42, s * 0.32, (206, 160, 96))


def f_peppercorns(cv, x, y, s, r):
    c = rip((200, 40, 30), r)
    for i in range(11):
        a = i * 2.39
        rr = s * 0.32 * math.sqrt((i + 0.5) / 11)
        cv.circle(x + math.cos(a) * rr, y + math.sin(a) * rr, s * 0.1, fill=c, outline=P.ol(c), width=1)
        cv.circle(x + math.cos(a) * rr - s * 0.03, y + math.sin(a) * rr - s * 0.03, s * 0.025, fill=shade(c, 0.7))


def f_goji(cv, x, y, s, r):
    c = rip((230, 50, 40), r, (200, 160, 100))
    for dx, dy, a in ((-0.2, 0, 0.3), (0.15, -0.1, -0.2), (0.05, 0.25, 0.1)):
        cv.ellipse(x + dx * s, y + dy * s, s * 0.13, s * 0.22, fill=c, outline=P.ol(c), width=1.2)
        P.highlight(cv, x + dx * s - s * 0.04, y + dy * s - s * 0.08, s * 0.03, s * 0.05)


def f_rapeseed_pods(cv, x, y, s, r):
    c = mix((120, 180, 80), (180, 160, 90), r)
    for i in range(5):
        a = -math.pi / 2 + (i - 2) * 0.35
        P.pod(cv, x, y + s * 0.4, s * 0.7, s * 0.09, c, ang=a, seeds=0)


def f_buckwheat_seeds(cv, x, y, s, r):
    for i in range(7):
        a = i * 2.39
        rr = s * 0.3 * math.sqrt((i + 0.5) / 7)
        cx, cy = x + math.cos(a) * rr, y + math.sin(a) * rr
        cv.poly(star_points(cx, cy, s * 0.13, s * 0.07, 3), fill=(90, 60, 45), outline=(50, 30, 20), width=1)


FRUIT = {
    "tomato": f_tomato, "cucumber": f_cucumber, "wax_gourd": f_wax_gourd, "eggplant": f_eggplant,
    "bell_pepper": f_bell_pepper, "chili": f_chili, "apple": f_apple, "orange": f_orange, "cherry": f_cherry,
    "kiwi": f_kiwi, "pomegranate": f_pomegranate, "hami": f_hami, "muskmelon": f_muskmelon, "pumpkin": f_pumpkin,
    "papaya": f_papaya, "waxberry": f_waxberry, "lychee": f_lychee, "starfruit": f_starfruit, "pear": f_pear,
    "peach": f_peach, "mango": f_mango, "pitaya": f_pitaya, "pineapple": f_pineapple, "soy": f_soy_pods,
    "azuki": f_azuki, "sesame": f_sesame, "cotton": f_cotton, "peppercorn": f_peppercorns, "goji": f_goji,
    "rapeseed": f_rapeseed_pods, "buckwheat": f_buckwheat_seeds,
}


# ---------------------------------------------------------------- underground parts u(cv, x, soil, e, gr)

def u_carrot(cv, x, soil, e, gr):
    P.root_taproot(cv, x, soil, 20 + 110 * e, 8 + 34 * e, (246, 130, 30))


def u_daikon(cv, x, soil, e, gr):
    w = 10 + 40 * e
    P.root_taproot(cv, x, soil - 30 * e, 20 + 140 * e, w, (246, 244, 236), hairs=True)
    cv.ellipse(x, soil - 24 * e, w * 0.48, 8 * e + 2, fill=(200, 230, 160))


def _under_bulb(col, r0=10, r1=40, lift=0.4, stripes=None, cloves=False):
    def u(cv, x, soil, e, gr):
        r = r0 + (r1 - r0) * e
        P.bulb(cv, x, soil + r * (1 - lift), r, col, stripes=stripes, cloves=cloves)
    return u


def u_potato(cv, x, soil, e, gr):
    A.roots(cv, x, soil, e, 4)
    if e > 0.3:
        for (dx, dy, s) in ((-50, 50, 1.0), (40, 62, 0.9), (-5, 92, 0.8), (75, 35, 0.7)):
            ss = s * (e - 0.2) / 0.8
            P.tuber(cv, x + dx, soil + dy, 32 * ss, 23 * ss, (206, 160, 96))
            cv.line([(x, soil + 4), (x + dx, soil + dy - 12 * ss)], (230, 210, 170), 1.5)


def u_sweet_potato(cv, x, soil, e, gr):
    A.roots(cv, x, soil, e, 5)
    if e > 0.3:
        for (dx, dy, s, a) in ((-45, 55, 1.0, 0.5), (40, 60, 0.9, -0.4), (0, 95, 0.8, 0.1)):
            ss = s * (e - 0.2) / 0.8
            cv.line([(x, soil + 4), (x + dx * 0.7, soil + dy - 10 * ss)], (230, 210, 170), 1.5)
            P.tuber(cv, x + dx, soil + dy, 40 * ss, 19 * ss, (180, 60, 90), ang=a)


def u_peanut(cv, x, soil, e, gr):
    A.roots(cv, x, soil, e, 6)
    if gr.k >= 12:
        for (dx, dy, a) in ((-60, 40, 0.4), (-25, 55, 0.0), (20, 50, -0.2), (60, 38, 0.5), (0, 80, 0.3)):
            cv.line([(x + dx * 0.6, soil - 10), (x + dx, soil + dy - 14)], (220, 200, 160), 1.5)
            if gr.k >= 13:
                f_peanut(cv, x + dx, soil + dy, 34 if gr.k >= 14 else 24, 1)


def u_ginger(cv, x, soil, e, gr):
    A.roots(cv, x, soil, e, 7)
    s = 0.3 + 0.7 * e
    c = (226, 190, 120)
    for (dx, dy, rx, ry, a) in ((-40, 30, 34, 18, 0.2), (10, 34, 30, 16, -0.1), (50, 24, 24, 13, -0.5), (-10, 14, 20, 12, 0.6)):
        P.tuber(cv, x + dx * s, soil + dy * s, rx * s, ry * s, c, eyes=False, ang=a)
    for dx in (-40, 10, 50):
        cv.line([(x + dx * s - 6, soil + 20 * s), (x + dx * s + 6, soil + 24 * s)], shade(c, 0.75), 1.2)


def u_roots(cv, x, soil, e, gr):
    A.roots(cv, x, soil, e, 1)


# ---------------------------------------------------------------- heads h(cv, x, soil, e, gr)

def h_cabbage(cv, x, soil, e, gr):
    if e < 0.45:
        return
    r = 20 + 80 * (e - 0.45) / 0.55
    c = (190, 225, 150)
    cv.circle(x, soil - r * 0.95, r, fill=c, outline=P.ol(c), width=2)
    for a in (-0.9, -0.3, 0.3, 0.9):
        cv.line(bezier((x, soil - r * 0.1), (x + math.sin(a) * r * 0.8, soil - r), (x + math.sin(a) * r * 0.3, soil - r * 1.85), n=10),
                shade(c, 0.85), 1.5)
    P.leaf(cv, x - r * 0.2, soil - r * 0.1, -math.pi / 2 - 0.6, r * 1.3, r * 0.9, (150, 205, 120), "round")
    P.highlight(cv, x - r * 0.4, soil - r * 1.3, r * 0.12, r * 0.2)


def h_chinese_cabbage(cv, x, soil, e, gr):
    if e < 0.3:
        return
    s = (e - 0.3) / 0.7
    hh, ww = 60 + 170 * s, 30 + 50 * s
    for dx, c in ((-0.45, (150, 205, 110)), (0.45, (150, 205, 110)), (0.0, (200, 232, 160))):
        cv.ellipse(x + dx * ww, soil - hh / 2, ww * 0.75, hh / 2, fill=c, outline=P.ol(c), width=2)
        cv.rect(x + dx * ww - 5, soil - hh * 0.7, x + dx * ww + 5, soil - 2, fill=(246, 248, 236), radius=4)
    for dx in (-0.6, -0.2, 0.2, 0.6):
        cv.line([(x + dx * ww, soil - hh * 0.85), (x + dx * ww * 1.2, soil - hh * 0.2)], (120, 180, 90), 1.2)


def h_broccoli(cv, x, soil, e, gr):
    if e < 0.5:
        return
    s = (e - 0.5) / 0.5
    r = 16 + 50 * s
    cv.rect(x - 12, soil - 90, x + 12, soil, fill=(160, 200, 120), outline=(110, 150, 80), width=2, radius=6)
    c = (60, 130, 70)
    for (dx, dy, rr) in ((-0.55, 0.15, 0.5), (0.55, 0.15, 0.5), (0, -0.2, 0.6), (-0.3, -0.45, 0.42), (0.32, -0.45, 0.42), (0, 0.2, 0.5)):
        cx, cy = x + dx * r, soil - 95 + dy * r
        cv.circle(cx, cy, rr * r, fill=c, outline=P.ol(c), width=2)
        for i in range(6):
            a = i * 1.05
            cv.circle(cx + math.cos(a) * rr * r * 0.5, cy + math.sin(a) * rr * r * 0.5, rr * r * 0.22, fill=shade(c, 1.15))


def h_lettuce(cv, x, soil, e, gr):
    if e < 0.4:
        return
    r = 20 + 50 * (e - 0.4) / 0.6
    c = (170, 225, 110)
    pts = polar_shape(x, soil - r * 0.8, lambda a: r * (0.9 + 0.1 * math.sin(a * 11)), n=80)
    cv.poly(pts, fill=c, outline=P.ol(c), width=2)
    for a in (-1.0, -0.4, 0.2, 0.8):
        cv.line([(x, soil - 6), (x + math.sin(a) * r * 0.8, soil - r * 0.8 - math.cos(a) * r * 0.7)], shade(c, 0.85), 1.3)


def h_pineapple(cv, x, soil, e, gr):
    if gr.head < 0.4:
        return
    cv.rect(x - 5, soil - 110, x + 5, soil - 40, fill=(110, 160, 80), radius=4)
    if gr.ripe > 0:
        f_pineapple(cv, x, soil - 150, 70 + 40 * gr.ripe, gr.ripe)
    else:
        cv.ellipse(x, soil - 130, 20, 26, fill=(220, 90, 120), outline=(160, 60, 90), width=2)
        for i in range(-2, 3):
            P.leaf(cv, x, soil - 150, -math.pi / 2 + i * 0.3, 24, 6, (80, 150, 80), "lance", vein=False)


def h_clivia(cv, x, soil, e, gr):
    if gr.bloom <= 0:
        return
    top = (x + 4, soil - 180)
    cv.line([(x, soil), top], (100, 150, 70), 6)
    for i in range(9):
        a = -math.pi / 2 + (i - 4) * 0.32
        fx, fy = top[0] + math.cos(a) * 40, top[1] + math.sin(a) * 30 + 6
        cv.line([top, (fx, fy)], (110, 160, 80), 2)
        P.side_flower(cv, fx, fy, 18, "lily", (250, 120, 40), (250, 220, 90), gr.bloom, ang=a)


def h_coriander_umbels(cv, x, soil, e, gr):
    if gr.head < 0.4:
        return
    for dx, hh in ((-40, 170), (10, 200), (55, 160)):
        cv.line(bezier((x, soil), (x + dx * 0.5, soil - hh * 0.5), (x + dx, soil - hh), n=8), (120, 180, 80), 2.5)
        P.flower(cv, x + dx, soil - hh, 16, "umbel", (252, 250, 245), (250, 250, 240), gr.bloom)


def h_fennel_umbels(cv, x, soil, e, gr):
    if gr.head < 0.4:
        return
    for dx, hh in ((-50, 260), (0, 300), (55, 250)):
        cv.line(bezier((x, soil), (x + dx * 0.5, soil - hh * 0.5), (x + dx, soil - hh), n=8), (110, 170, 80), 3)
        P.flower(cv, x + dx, soil - hh, 26, "umbel", (245, 210, 40), (240, 200, 40), gr.bloom)


def h_celery(cv, x, soil, e, gr):
    pass


def h_scallion(cv, x, soil, e, gr):
    for dx in (-14, 0, 14):
        cv.rect(x + dx - 6, soil - 40 - 60 * e, x + dx + 6, soil + 4, fill=(246, 248, 236), outline=(200, 205, 190), width=1.5, radius=5)


def h_spinach_root(cv, x, soil, e, gr):
    cv.ellipse(x, soil, 8 + 6 * e, 6, fill=(200, 60, 90))
    P.root_taproot(cv, x, soil + 4, 20 + 40 * e, 6 + 6 * e, (220, 120, 140), hairs=False)


# ---------------------------------------------------------------- grass heads (cv, x, y, gr, col, pts)

def g_wheat(cv, x, y, gr, col, pts):
    c = mix((150, 200, 90), (230, 190, 80), gr.ripe)
    P.grain_ear(cv, x, y + 2, 46, -math.pi / 2 + (x - A.BX) * 0.002, c, awns=True)


def g_rice(cv, x, y, gr, col, pts):
    c = mix((150, 200, 90), (236, 196, 80), gr.ripe)
    P.panicle(cv, x, y, 60, c, droop=0.5 + 0.4 * gr.ripe, grains=9, r=3.0, side=1 if x > A.BX else -1)


def g_millet(cv, x, y, gr, col, pts):
    c = mix((150, 200, 90), (236, 190, 60), gr.ripe)
    side = 1 if x >= A.BX else -1
    seg = bezier((x, y), (x + side * 30, y - 14), (x + side * 48, y + 40 + 20 * gr.ripe), n=10)
    for i, (px, py) in enumerate(seg[1:]):
        cv.circle(px, py, 8 + 2 * math.sin(i * 0.7), fill=c, outline=P.ol(c), width=1)
    for (px, py) in seg[1::2]:
        cv.line([(px - 6, py - 4), (px - 10, py - 9)], shade(c, 0.8), 0.8)
        cv.line([(px + 6, py - 4), (px + 10, py - 9)], shade(c, 0.8), 0.8)


def g_sorghum(cv, x, y, gr, col, pts):
    c = mix((150, 200, 90), (170, 50, 40), gr.ripe)
    for i in range(16):
        a = i * 2.39
        rr = 16 * math.sqrt((i + 0.5) / 16)
        cv.ellipse(x + math.cos(a) * rr, y - 22 + math.sin(a) * rr * 1.6, 6, 5, fill=c, outline=P.ol(c), width=1)


def g_corn(cv, x, y, gr, col, pts):
    # tassel at the top, cobs on the stalk
    for a in (-2.0, -1.7, -1.4, -1.1):
        cv.line([(x, y), (x + math.cos(a) * 30, y + math.sin(a) * 26)], (210, 180, 100), 2.2)
    if gr.head > 0.4:
        for (j, side) in ((5, 1), (7, -1)):
            px, py = pts[j]
            P.cob(cv, px, py, 95 * (0.6 + 0.4 * gr.ripe), 32 * (0.6 + 0.4 * gr.ripe), -math.pi / 2 + side * 0.5,
                  ripe=gr.ripe)


def g_ginger_stem(cv, x, y, gr, col, pts):
    pass


def g_sesame(cv, x, y, gr, col, pts):
    for j in (5, 7, 9, 11):
        px, py = pts[j]
        for side in (-1, 1):
            if gr.ripe > 0.2:
                f_sesame(cv, px + side * 14, py + 10, 26 * (0.5 + 0.5 * gr.ripe), gr.ripe)
            else:
                P.side_flower(cv, px + side * 12, py + 8, 11, "bell", (250, 230, 240), (250, 220, 90), max(gr.bloom, 0.5))


def g_lily_buds(cv, x, y, gr, col, pts):
    pass


# ---------------------------------------------------------------- the table

def _melon_vine(**kw):
    d = dict(arch="vine_ground", leaf_size=80, flower=("star5", YELLOW, (240, 160, 30)), seed=("flat", (240, 230, 200)))
    d.update(kw)
    return d


LOOKS = {
    # vegetable1
    "cucumber_": dict(arch="vine_climb", support="trellis", height=300, leaf="palmate", leaf_size=60, leaf_col=(80, 160, 60),
                      flower=("star5", YELLOW, (240, 160, 30)), fruit=f_cucumber, fruit_size=80, fruits=4,
                      seed=("flat", (240, 230, 200))),
    "wax_gourd_": _melon_vine(fruit=f_wax_gourd, fruit_size=150, fruit_spots=[(0.45, 1.0)]),
    "tomato_": dict(arch="bush", height=280, spread=140, nodes=8, leaf="pinnate", leaf_size=40, leaflet="serrate", pairs=2,
                    leaf_col=(80, 160, 60), stake=True, flower=("star5", YELLOW, (240, 170, 30)), flower_size=12,
                    fruit=f_tomato, fruit_size=40, fruits=6, seed=("flat", (236, 220, 170))),
    "carrot_": dict(arch="rosette", leaf="feather", count=9, leaf_len=170, spread=0.9, leaf_col=(70, 160, 60),
                    under=u_carrot, seed=("grain", (160, 120, 70))),
    "broccoli_": dict(arch="rosette", leaf="lobed", count=8, leaf_len=170, leaf_w=0.45, spread=1.1, leaf_col=(80, 140, 110),
                      head=h_broccoli, under=u_roots, seed=("round", (120, 70, 50))),
    "Chinese_cabbage_": dict(arch="rosette", leaf="oval", count=7, leaf_len=150, leaf_w=0.6, spread=1.0, leaf_col=(130, 195, 100),
                             head=h_chinese_cabbage, under=u_roots, seed=("round", (120, 70, 50))),
    "eggplant_": dict(arch="bush", height=260, spread=150, nodes=7, leaf="lobed", leaf_size=62, leaf_w=0.7, leaf_col=(80, 150, 70),
                      stem_col=(110, 90, 130), flower=("star5", (170, 120, 220), (250, 220, 60)), flower_size=14,
                      fruit=f_eggplant, fruit_size=80, fruits=4, hang=8, seed=("flat", (230, 210, 150))),
    "potato_": dict(arch="bush", height=190, spread=160, nodes=8, leaf="pinnate", leaf_size=36, pairs=2,
                    leaf_col=(80, 160, 70), flower=("star5", (250, 250, 250), (250, 210, 40)), flower_size=13, fruits=5,
                    fruit=None, under=u_potato, seed=("tuber", (206, 160, 96)), top_flower=True),
    # vegetable2
    "spinach_": dict(arch="rosette", leaf="spade", count=9, leaf_len=150, leaf_w=0.5, spread=1.55, leaf_col=(40, 130, 60),
                     under=h_spinach_root, seed=("round", (150, 130, 80))),
    "bell_pepper_": dict(arch="bush", height=250, spread=140, nodes=7, leaf="oval", leaf_size=52, leaf_col=(60, 150, 60),
                         flower=("star5", WHITE, (240, 220, 120)), flower_size=12, fruit=f_bell_pepper, fruit_size=66,
                         fruits=4, hang=10, seed=("flat", (240, 220, 150))),
    "ternip_": dict(arch="rosette", leaf="lobed", count=9, leaf_len=170, leaf_w=0.4, spread=1.0, leaf_col=(80, 160, 70),
                    under=u_daikon, seed=("round", (150, 100, 60))),
    "celery_": dict(arch="rosette", leaf="stalk", count=11, leaf_len=250, spread=0.55, leaf_col=(100, 180, 70),
                    stalk_col=(170, 220, 120), under=u_roots, seed=("grain", (140, 110, 70))),
    "onion_": dict(arch="rosette", leaf="tube", leaf_w=11, count=7, leaf_len=230, spread=0.45, leaf_col=(90, 160, 100),
                   under=_under_bulb((200, 120, 70), 10, 55, 0.55), mono=True, seed=("bulb", (210, 160, 90))),
    "cabbage_": dict(arch="rosette", leaf="round", count=9, leaf_len=140, leaf_w=0.9, spread=1.35, leaf_col=(110, 170, 140),
                     head=h_cabbage, under=u_roots, seed=("round", (110, 70, 50))),
    "pumpkin_": _melon_vine(fruit=f_pumpkin, fruit_size=130, fruit_spots=[(0.5, 1.0)], leaf_col=(80, 150, 60)),
    "lettuce_": dict(arch="rosette", leaf="frilly", count=12, leaf_len=120, leaf_w=0.75, spread=1.45, leaf_col=(140, 210, 90),
                     head=h_lettuce, under=u_roots, seed=("grain", (200, 190, 160))),
    # fruit1
    "apple_": dict(arch="tree", fruit=f_apple, fruit_size=36, fruits=8, flower=("blossom", (255, 236, 240), (250, 210, 80)),
                   seed=("pit", (110, 70, 40))),
    "pitaya_": dict(arch="pitaya", fruit=f_pitaya, seed=("round", (30, 30, 30))),
    "orange_": dict(arch="tree", fruit=f_orange, fruit_size=34, fruits=8, leaf_col=(50, 140, 60),
                    flower=("simple5", WHITE, (250, 220, 80)), seed=("pit", (230, 220, 180))),
    "cherry_": dict(arch="tree", fruit=f_cherry, fruit_size=36, fruits=8, flower=("blossom", (255, 200, 220), (240, 120, 150)),
                    trunk_col=(150, 90, 80), seed=("round", (230, 210, 170))),
    "kiwi_fruit_": dict(arch="vine_climb", support="pergola", height=300, leaf="heart", leaf_size=44, leaf_w=0.9,
                        leaf_col=(80, 150, 60), flower=("simple5", (250, 245, 220), (240, 200, 80)), fruit=f_kiwi,
                        fruit_size=46, fruits=7, seed=("grain", (40, 30, 20))),
    "pineapple_": dict(arch="rosette", leaf="strap", count=13, leaf_len=170, leaf_w=0.1, spread=1.35, leaf_col=(90, 150, 100),
                       head=h_pineapple, mono=True, seed=("tuber", (150, 170, 90))),
    "pomegranate_": dict(arch="tree", fruit=f_pomegranate, fruit_size=40, fruits=7, leaf="lance", leaf_col=(70, 150, 60),
                         flower=("simple5", (240, 80, 40), (250, 200, 60)), crown=130, seed=("round", (200, 60, 80))),
    "Hami_melon_": _melon_vine(fruit=f_hami, fruit_size=120, fruit_spots=[(0.45, 1.0), (-0.35, 0.75)]),
    # fruit2
    "pawpaw_": dict(arch="papaya", fruit=f_papaya, seed=("round", (30, 30, 30))),
    "waxberry_": dict(arch="tree", fruit=f_waxberry, fruit_size=28, fruits=12, leaf="lance", leaf_col=(50, 130, 60),
                      flower=("cross4", (200, 120, 120), (180, 80, 80)), seed=("pit", (200, 180, 140))),
    "Litchi_chinensis_": dict(arch="tree", fruit=f_lychee, fruit_size=40, fruits=7, leaf="lance", leaf_col=(60, 140, 60),
                              flower=("cross4", (240, 230, 170), (220, 200, 90)), seed=("pit", (90, 50, 30))),
    "carambola_": dict(arch="tree", fruit=f_starfruit, fruit_size=40, fruits=7, leaf_col=(80, 160, 70),
                       flower=("simple5", (220, 120, 200), (250, 210, 80)), seed=("flat", (150, 110, 70))),
    "pear_": dict(arch="tree", fruit=f_pear, fruit_size=44, fruits=7, flower=("blossom", WHITE, (200, 80, 90)),
                  seed=("pit", (90, 60, 40))),
    "peach_": dict(arch="tree", fruit=f_peach, fruit_size=40, fruits=7, leaf="lance", flower=("blossom", (250, 160, 190), (230, 90, 120)),
                   seed=("pit", (170, 110, 80))),
    "mango_": dict(arch="tree", fruit=f_mango, fruit_size=44, fruits=7, leaf="lance", leaf_col=(50, 130, 60),
                   flower=("cross4", (240, 220, 150), (220, 160, 80)), seed=("pit", (220, 200, 140))),
    "muskmelon_": _melon_vine(fruit=f_muskmelon, fruit_size=110, fruit_spots=[(0.5, 1.0), (-0.4, 0.8)]),
    # flower1
    "rose_": dict(arch="bush", kind="flower", height=270, spread=130, nodes=8, leaf="pinnate", leaf_size=34, pairs=2,
                  leaflet="serrate", leaf_col=(50, 130, 60), stem_col=(80, 120, 60), flower=("rose", (220, 30, 60)),
                  flower_size=26, fruits=5, top_flower=True, seed=("round", (170, 110, 60))),
    "cottonrose_hibiscus_": dict(arch="bush", kind="flower", height=280, spread=150, nodes=7, leaf="palmate", leaf_size=60,
                                 lobes=5, depth=0.25, leaf_col=(80, 150, 70), flower=("hibiscus", (250, 150, 180)),
                                 flower_size=32, fruits=4, top_flower=True, seed=("bean", (140, 100, 70))),
    "Pharbitis_nil_": dict(arch="vine_climb", kind="flower", support="pole", height=320, leaf="heart", leaf_size=44, leaf_w=0.9,
                           leaf_col=(80, 160, 70), flower=("trumpet", (90, 110, 230), (250, 240, 200)), flower_size=24,
                           seed=("pit", (60, 45, 35))),
    "narcissus_": dict(arch="rosette", kind="flower", scene="bowl", container=True, leaf="strap", count=8, leaf_len=200,
                       leaf_w=0.09, spread=0.35, leaf_col=(70, 150, 90), flower=("narcissus", WHITE, (250, 190, 40)),
                       flower_size=28, flower_n=5, stalk_h=230, mono=True, seed=("bulb", (220, 200, 160))),
    "Lotus_flower_": dict(arch="lotus", kind="flower", scene="pond", seed=("pit", (110, 90, 60))),
    # flower2
    "Bush_lily_": dict(arch="rosette", kind="flower", scene="pot", container=True, leaf="strap", count=10, leaf_len=170,
                       leaf_w=0.14, spread=1.1, bend=0.35, leaf_col=(40, 110, 60), head=h_clivia, mono=True,
                       seed=("round", (200, 150, 80))),
    "tree_peony_": dict(arch="bush", kind="flower", height=240, spread=160, nodes=6, leaf="trifoliate", leaf_size=56,
                        leaf_col=(90, 150, 90), stem_col=(140, 100, 70), flower=("peony", (245, 120, 160), (250, 210, 80)),
                        flower_size=38, fruits=3, top_flower=True, seed=("pit", (40, 30, 25))),
    "cactus_": dict(arch="cactus", kind="flower", scene="pot", container=True, seed=("round", (40, 30, 30))),
    "chrysanthemum_": dict(arch="bush", kind="flower", height=250, spread=140, nodes=8, leaf="lobed", leaf_size=40, leaf_w=0.6,
                           leaf_col=(70, 140, 70), flower=("daisy", (250, 200, 30), (220, 140, 30)), flower_size=26,
                           fruits=6, top_flower=True, seed=("grain", (110, 90, 60))),
    "lavender_": dict(arch="spikes", kind="flower", seed=("grain", (60, 50, 40))),
    "tulip_": dict(arch="lily", kind="flower", stems=[(-20, 0.9), (22, 1.0), (0, 0.8)], height=220, leaves=2, leaf="lance",
                   leaf_len=110, leaf_w=0.28, leaf_ang=0.25, leaf_col=(100, 160, 120), flower=("tulip", (235, 40, 60), (250, 220, 60)),
                   flower_size=34, flower_n=1, mono=True, under=_under_bulb((220, 190, 150), 10, 24, 0.0),
                   seed=("bulb", (220, 190, 150))),
    "wintersweet_": dict(arch="tree", kind="flower", bare_bloom=True, winter=True, trunk=120, crown=130, leaf="lance",
                         trunk_col=(120, 90, 70), flower=("simple5", (250, 220, 60), (180, 100, 40)), seed=("bean", (120, 80, 50))),
    "Lily_": dict(arch="lily", kind="flower", stems=[(-10, 1.0), (20, 0.85)], height=300, leaves=10, leaf_len=40,
                  leaf_col=(70, 150, 70), flower=("lily", (252, 246, 240), (250, 200, 120)), flower_size=46, flower_n=2,
                  under=_under_bulb((236, 220, 190), 10, 26, 0.0), mono=True, seed=("bulb", (236, 220, 190))),
    # crops1
    "corn_": dict(arch="grass", stalks=2, gap=60, height=330, blade=120, blade_w=18, stalk_w=9, leaf_col=(90, 170, 60),
                  ripe_col=(150, 180, 80), head=g_corn, mono=True, seed=("bean", (250, 200, 50))),
    "soybean_": dict(arch="bush", height=190, spread=150, nodes=8, leaf="trifoliate", leaf_size=48, leaf_col=(80, 160, 60),
                     flower=("simple5", (200, 150, 220), (250, 240, 250)), flower_size=8, fruit=f_soy_pods, fruit_size=44,
                     fruits=6, hang=6, seed=("bean", (240, 210, 120))),
    "peanut_": dict(arch="bush", height=120, spread=170, nodes=8, leaf="four", leaf_size=44, leaf_col=(80, 160, 60),
                    flower=("simple5", (250, 200, 40), (240, 150, 30)), flower_size=9, fruits=5, fruit=None,
                    under=u_peanut, seed=("bean", (220, 160, 140))),
    "wheat_": dict(arch="grass", stalks=9, gap=20, height=260, blade=80, blade_w=9, leaf_col=(110, 180, 70),
                   ripe_col=(220, 190, 90), head=g_wheat, mono=True, seed=("grain", (220, 180, 100))),
    "rice_": dict(arch="grass", scene="paddy", stalks=7, gap=24, height=240, blade=90, blade_w=9, leaf_col=(100, 180, 70),
                  ripe_col=(210, 190, 90), head=g_rice, mono=True, seed=("grain", (230, 200, 120))),
    # crops2
    "broomcorn_": dict(arch="grass", stalks=3, gap=45, height=320, blade=110, blade_w=15, stalk_w=7, leaf_col=(90, 160, 60),
                       ripe_col=(150, 170, 80), head=g_sorghum, mono=True, seed=("round", (170, 60, 40))),
    "ormosia_": dict(arch="bush", height=180, spread=150, nodes=8, leaf="trifoliate", leaf_size=46, leaf_col=(80, 160, 60),
                     flower=("simple5", (250, 220, 60), (240, 180, 40)), flower_size=9, fruit=f_azuki, fruit_size=56,
                     fruits=5, hang=6, seed=("bean", (170, 40, 40))),
    "sesame_": dict(arch="lily", stems=[(-20, 0.9), (16, 1.0)], height=300, leaves=9, leaf_len=46, leaf_w=0.3, leaf="lance",
                    leaf_col=(70, 150, 70), head=g_sesame, seed=("grain", (250, 245, 230))),
    "buckwheat_": dict(arch="bush", height=230, spread=130, nodes=8, leaf="heart", leaf_size=40, leaf_w=0.9, leaf_col=(90, 170, 70),
                       stem_col=(190, 80, 80), flower=("cluster4", (252, 240, 245), (240, 180, 190)), flower_size=18,
                       fruit=f_buckwheat_seeds, fruit_size=34, fruits=6, hang=4, top_flower=True, hang_line=False,
                       seed=("clove", (90, 60, 45))),
    "cotton_": dict(arch="bush", height=250, spread=150, nodes=8, leaf="palmate", leaf_size=52, lobes=3, depth=0.3,
                    leaf_col=(80, 150, 70), stem_col=(140, 90, 70), flower=("simple5", (250, 240, 200), (230, 150, 160)),
                    flower_size=16, fruit=f_cotton, fruit_size=50, fruits=6, hang=2, hang_line=False,
                    seed=("bean", (90, 70, 60))),
    "millet_": dict(arch="grass", stalks=5, gap=30, height=250, blade=100, blade_w=11, leaf_col=(100, 170, 70),
                    ripe_col=(180, 180, 90), head=g_millet, mono=True, seed=("round", (240, 210, 80))),
    "sweet_potato_": dict(arch="vine_ground", leaf="heart", leaf_size=70, depth=0.1, lobes=3, leaf_col=(80, 150, 70),
                          under=u_sweet_potato, flower=("trumpet", (230, 180, 230), (150, 60, 150)), fruit=None,
                          seed=("tuber", (180, 60, 90))),
    "cole_": dict(arch="bush", height=280, spread=110, nodes=8, leaf="lobed", leaf_size=54, leaf_col=(90, 150, 120),
                  flower=("cluster4", (255, 220, 20), (240, 180, 10)), flower_size=26, fruit=f_rapeseed_pods,
                  fruit_size=40, fruits=5, hang=0, top_flower=True, hang_line=False, seed=("round", (60, 40, 40))),
    # quelite
    "pepper_": dict(arch="bush", height=260, spread=150, nodes=8, leaf="pinnate", leaf_size=36, pairs=3, leaf_col=(60, 140, 60),
                    stem_col=(130, 100, 70), flower=("cross4", (220, 230, 150), (180, 200, 100)), flower_size=10,
                    fruit=f_peppercorns, fruit_size=40, fruits=6, hang=6, hang_line=False, seed=("round", (30, 30, 30))),
    "caraway_": dict(arch="rosette", leaf="lacy", count=11, leaf_len=130, spread=1.3, leaf_col=(80, 170, 70),
                     extra=h_coriander_umbels, under=u_roots, seed=("round", (200, 170, 110))),
    "Matrimony_vine_": dict(arch="bush", height=240, spread=170, nodes=8, leaf="lance", leaf_size=34, leaf_w=0.35,
                            leaf_col=(80, 150, 80), stem_col=(170, 150, 120), flower=("simple5", (170, 100, 200), (250, 220, 120)),
                            flower_size=9, fruit=f_goji, fruit_size=36, fruits=7, hang=10, branch_ang=1.25,
                            seed=("flat", (230, 200, 120))),
    "fennel_": dict(arch="rosette", leaf="feather", count=9, leaf_len=200, spread=0.8, leaf_col=(90, 170, 80),
                    extra=h_fennel_umbels, under=u_roots, seed=("grain", (130, 140, 90))),
    "scallion_": dict(arch="rosette", leaf="tube", leaf_w=12, count=8, leaf_len=250, spread=0.35, leaf_col=(70, 160, 90),
                      head=h_scallion, mono=True, under=u_roots, seed=("round", (40, 40, 40))),
    "pimiento_": dict(arch="bush", height=230, spread=140, nodes=8, leaf="lance", leaf_size=46, leaf_w=0.4, leaf_col=(60, 150, 60),
                      flower=("star5", WHITE, (240, 220, 120)), flower_size=10, fruit=f_chili, fruit_size=66, fruits=7,
                      hang=6, seed=("flat", (240, 220, 150))),
    "garlic_": dict(arch="rosette", leaf="strap", count=8, leaf_len=200, leaf_w=0.1, spread=0.6, bend=0.2, leaf_col=(90, 160, 100),
                    under=_under_bulb((246, 240, 232), 10, 42, 0.0, stripes=(200, 150, 200), cloves=True), mono=True,
                    seed=("clove", (246, 240, 232))),
    "ginger_": dict(arch="lily", stems=[(-30, 0.85), (0, 1.0), (30, 0.9)], height=240, leaves=9, leaf_len=60, leaf_w=0.2,
                    leaf_ang=1.1, leaf_col=(80, 160, 70), under=u_ginger, mono=True, seed=("rhizome", (226, 190, 120))),
}


# ---------------------------------------------------------------- harvest, icons

def _hero_default(S):
    fn = S.get("fruit")
    return (lambda cv, x, y, s: fn(cv, x, y, s, 1.0)) if fn else None


def hero_carrot(cv, x, y, s):
    P.feather(cv, x, y - s * 0.3, -math.pi / 2 - 0.3, s * 0.4, (70, 160, 60), density=3)
    P.feather(cv, x, y - s * 0.3, -math.pi / 2 + 0.3, s * 0.4, (70, 160, 60), density=3)
    P.root_taproot(cv, x, y - s * 0.32, s * 0.8, s * 0.28, (246, 130, 30))


def hero_daikon(cv, x, y, s):
    for a in (-0.4, 0.0, 0.4):
        P.leaf(cv, x, y - s * 0.3, -math.pi / 2 + a, s * 0.35, s * 0.15, (80, 160, 70), "lobed")
    P.root_taproot(cv, x, y - s * 0.32, s * 0.85, s * 0.26, (246, 244, 236))
    cv.ellipse(x, y - s * 0.27, s * 0.12, s * 0.05, fill=(200, 230, 160))


def hero_head(fn, col_leaf=None):
    def h(cv, x, y, s):
        fn(cv, x, y + s * 0.45, 1.0, _G14) if fn is not h_broccoli else fn(cv, x, y + s * 0.45 + 40, 1.0, _G14)
    return h


def hero_broccoli(cv, x, y, s):
    c = (60, 130, 70)
    cv.rect(x - s * 0.08, y, x + s * 0.08, y + s * 0.45, fill=(160, 200, 120), outline=(110, 150, 80), width=2, radius=4)
    for (dx, dy, rr) in ((-0.25, 0.0, 0.24), (0.25, 0.0, 0.24), (0, -0.15, 0.28), (0, 0.08, 0.22)):
        cv.circle(x + dx * s, y + dy * s, rr * s, fill=c, outline=P.ol(c), width=2)
        for i in range(6):
            a = i * 1.05
            cv.circle(x + dx * s + math.cos(a) * rr * s * 0.5, y + dy * s + math.sin(a) * rr * s * 0.5, rr * s * 0.2, fill=shade(c, 1.15))


def hero_cabbage(cv, x, y, s):
    c = (190, 225, 150)
    P.leaf(cv, x, y + s * 0.35, -math.pi / 2 - 0.9, s * 0.5, s * 0.45, (120, 180, 140), "round")
    P.leaf(cv, x, y + s * 0.35, -math.pi / 2 + 0.9, s * 0.5, s * 0.45, (120, 180, 140), "round")
    cv.circle(x, y, s * 0.4, fill=c, outline=P.ol(c), width=2)
    for a in (-0.9, -0.3, 0.3, 0.9):
        cv.line(bezier((x, y + s * 0.38), (x + math.sin(a) * s * 0.35, y), (x + math.sin(a) * s * 0.12, y - s * 0.38), n=10), shade(c, 0.85), 1.5)
    P.highlight(cv, x - s * 0.15, y - s * 0.15, s * 0.06, s * 0.09)


def hero_chinese_cabbage(cv, x, y, s):
    for dx, c in ((-0.12, (150, 205, 110)), (0.12, (150, 205, 110)), (0.0, (200, 232, 160))):
        cv.ellipse(x + dx * s, y, s * 0.2, s * 0.46, fill=c, outline=P.ol(c), width=2)
        cv.rect(x + dx * s - 3, y - s * 0.1, x + dx * s + 3, y + s * 0.44, fill=(246, 248, 236), radius=3)


def hero_leafy(col, kind):
    def h(cv, x, y, s):
        for a in (-0.7, -0.35, 0.0, 0.35, 0.7):
            P.leaf(cv, x, y + s * 0.45, -math.pi / 2 + a, s * 0.85, s * 0.45, col, kind)
        cv.ellipse(x, y + s * 0.45, s * 0.1, s * 0.05, fill=(200, 80, 100) if kind == "spade" else (230, 240, 210))
    return h


def hero_celery(cv, x, y, s):
    for dx in (-0.15, -0.05, 0.05, 0.15):
        cv.line([(x + dx * s * 0.5, y + s * 0.45), (x + dx * s * 2, y - s * 0.2)], (170, 220, 120), s * 0.08)
        P.pinnate(cv, x + dx * s * 2, y - s * 0.2, -math.pi / 2 + dx * 3, s * 0.2, s * 0.12, (100, 180, 70), pairs=1, kind="lobed")


def hero_bulb(col, stripes=None, cloves=False):
    def h(cv, x, y, s):
        P.bulb(cv, x, y + s * 0.05, s * 0.4, col, stripes=stripes, cloves=cloves)
        cv.rect(x - s * 0.05, y - s * 0.5, x + s * 0.05, y - s * 0.3, fill=(200, 190, 130), radius=3)
    return h


def hero_scallion(cv, x, y, s):
    for dx in (-0.12, 0.0, 0.12):
        cv.rect(x + dx * s - s * 0.05, y, x + dx * s + s * 0.05, y + s * 0.45, fill=(246, 248, 236), outline=(200, 205, 190), width=1.2, radius=4)
        P.leaf(cv, x + dx * s, y + 2, -math.pi / 2 + dx * 2, s * 0.55, s * 0.09, (70, 160, 90), "strap", vein=False)


def hero_ginger(cv, x, y, s):
    c = (226, 190, 120)
    for (dx, dy, rx, ry, a) in ((-0.2, 0.05, 0.22, 0.12, 0.2), (0.12, 0.08, 0.2, 0.11, -0.1), (0.3, -0.05, 0.14, 0.09, -0.5), (-0.05, -0.1, 0.13, 0.08, 0.6)):
        P.tuber(cv, x + dx * s, y + dy * s, rx * s, ry * s, c, eyes=False, ang=a)


def hero_flower(style, col, centre=(250, 210, 60), side=False):
    def h(cv, x, y, s):
        if side:
            P.side_flower(cv, x, y, s * 0.42, style, col, centre, 1.0)
        else:
            P.flower(cv, x, y, s * 0.42, style, col, centre, 1.0)
        for a in (-0.5, 0.5):
            P.leaf(cv, x, y + s * 0.3, math.pi / 2 + a * 2.2, s * 0.35, s * 0.17, P.GREEN)
    return h


def hero_lotus(cv, x, y, s):
    cv.ellipse(x, y + s * 0.35, s * 0.48, s * 0.14, fill=(80, 160, 80), outline=(50, 110, 55), width=2)
    P.side_flower(cv, x, y + s * 0.12, s * 0.42, "lotus", (245, 140, 170), (240, 210, 80), 1.0)


def hero_clivia(cv, x, y, s):
    for i in range(7):
        a = -math.pi / 2 + (i - 3) * 0.45
        P.side_flower(cv, x + math.cos(a) * s * 0.22, y + math.sin(a) * s * 0.18 + s * 0.05, s * 0.2, "lily", (250, 120, 40), (250, 220, 90), 1.0, ang=a)


def hero_cactus(cv, x, y, s):
    col = (86, 160, 90)
    cv.poly([(x - s * 0.25, y + s * 0.25), (x + s * 0.25, y + s * 0.25), (x + s * 0.2, y + s * 0.5), (x - s * 0.2, y + s * 0.5)],
            fill=(214, 112, 70), outline=(150, 70, 40), width=2)
    cv.rect(x - s * 0.13, y - s * 0.35, x + s * 0.13, y + s * 0.26, fill=col, outline=P.ol(col), width=2, radius=s * 0.12)
    cv.rect(x + s * 0.1, y - s * 0.12, x + s * 0.3, y + s * 0.0, fill=col, outline=P.ol(col), width=2, radius=s * 0.06)
    cv.rect(x + s * 0.2, y - s * 0.3, x + s * 0.31, y + s * 0.0, fill=col, outline=P.ol(col), width=2, radius=s * 0.06)
    P.flower(cv, x, y - s * 0.36, s * 0.13, "daisy", (250, 110, 160), (250, 220, 90))


def hero_lavender(cv, x, y, s):
    for a in (-0.3, -0.1, 0.1, 0.3):
        P.spike(cv, x + a * s * 0.3, y + s * 0.45, s * 0.85, -math.pi / 2 + a, (150, 100, 200), r=max(2.0, s * 0.045))
    cv.rect(x - s * 0.1, y + s * 0.28, x + s * 0.1, y + s * 0.34, fill=(240, 200, 220), radius=2)


def hero_wintersweet(cv, x, y, s):
    pts = bezier((x - s * 0.4, y + s * 0.4), (x, y), (x + s * 0.35, y - s * 0.4), n=10)
    cv.line(pts, (120, 90, 70), max(2, s * 0.04))
    for p in pts[2::2]:
        P.flower(cv, p[0] + 5, p[1] - 3, s * 0.1, "simple5", (250, 220, 60), (180, 100, 40))


def hero_corn(cv, x, y, s):
    P.cob(cv, x - s * 0.05, y + s * 0.45, s * 0.9, s * 0.3, -math.pi / 2 + 0.25, ripe=1.0)


def hero_wheat(cv, x, y, s):
    for a in (-0.25, 0.0, 0.25):
        cv.line([(x, y + s * 0.5), (x + math.sin(a) * s * 0.2, y)], (210, 180, 80), 2)
        P.grain_ear(cv, x + math.sin(a) * s * 0.2, y, s * 0.45, -math.pi / 2 + a, (230, 190, 80))


def hero_rice(cv, x, y, s):
    for side in (-1, 1):
        cv.line([(x, y + s * 0.5), (x + side * s * 0.05, y - s * 0.3)], (200, 180, 80), 2)
        P.panicle(cv, x + side * s * 0.05, y - s * 0.3, s * 0.5, (236, 196, 80), droop=0.9, grains=9, r=max(2.0, s * 0.04), side=side)


def hero_sorghum(cv, x, y, s):
    cv.line([(x, y + s * 0.5), (x, y - s * 0.05)], (180, 160, 80), 3)
    for i in range(22):
        a = i * 2.39
        rr = s * 0.2 * math.sqrt((i + 0.5) / 22)
        cv.ellipse(x + math.cos(a) * rr, y - s * 0.2 + math.sin(a) * rr * 1.5, s * 0.06, s * 0.05, fill=(170, 50, 40), outline=(110, 30, 25), width=1)


def hero_millet(cv, x, y, s):
    c = (236, 190, 60)
    cv.line(bezier((x - s * 0.25, y + s * 0.5), (x - s * 0.2, y - s * 0.45), (x + s * 0.1, y - s * 0.4), n=10), (170, 160, 70), 3)
    seg = bezier((x + s * 0.05, y - s * 0.42), (x + s * 0.35, y - s * 0.35), (x + s * 0.3, y + s * 0.3), n=9)
    for i, (px, py) in enumerate(seg):
        cv.circle(px, py, s * (0.09 + 0.02 * math.sin(i * 0.7)), fill=c, outline=P.ol(c), width=1)
    for (px, py) in seg[::2]:
        cv.line([(px - s * 0.08, py - s * 0.04), (px - s * 0.13, py - s * 0.1)], shade(c, 0.8), 0.8)
        cv.line([(px + s * 0.08, py - s * 0.04), (px + s * 0.13, py - s * 0.1)], shade(c, 0.8), 0.8)
    P.leaf(cv, x - s * 0.22, y + s * 0.2, -math.pi / 2 - 0.7, s * 0.4, s * 0.09, (150, 170, 80), "strap", bend=-0.2)


def hero_peanut(cv, x, y, s):
    for dx, a in ((-0.2, 0.3), (0.18, -0.2), (0.0, 0.0)):
        f_peanut(cv, x + dx * s, y, s * 0.6, 1)


def hero_coriander(cv, x, y, s):
    for a in (-0.5, -0.2, 0.2, 0.5):
        P.lacy(cv, x, y + s * 0.45, -math.pi / 2 + a, s * 0.8, (80, 170, 70), lobes=3)


def hero_fennel(cv, x, y, s):
    for a in (-0.4, 0.0, 0.4):
        P.feather(cv, x, y + s * 0.45, -math.pi / 2 + a, s * 0.75, (90, 170, 80), density=3)
    P.flower(cv, x, y - s * 0.3, s * 0.2, "umbel", (245, 210, 40), (240, 200, 40))


def hero_cotton(cv, x, y, s):
    P.cotton_boll(cv, x, y, s * 0.42, opened=1.0)


def hero_rapeseed(cv, x, y, s):
    cv.line([(x, y + s * 0.5), (x, y - s * 0.1)], (110, 160, 80), 3)
    P.flower(cv, x, y - s * 0.15, s * 0.34, "cluster4", (255, 220, 20), (240, 180, 10))
    for a in (-0.9, 0.9):
        P.leaf(cv, x, y + s * 0.25, -math.pi / 2 + a, s * 0.35, s * 0.18, (90, 150, 120), "lobed")


def hero_sesame(cv, x, y, s):
    f_sesame(cv, x - s * 0.12, y - s * 0.05, s * 0.6, 1)
    for i in range(9):
        cv.ellipse(x + s * 0.15 + (i % 3) * s * 0.08, y + s * 0.2 + (i // 3) * s * 0.07, s * 0.035, s * 0.022, fill=(250, 245, 230), outline=(200, 190, 170), width=1)


def hero_soybean(cv, x, y, s):
    f_soy_pods(cv, x - s * 0.12, y, s * 0.8, 1)
    for i in range(4):
        cv.ellipse(x + s * 0.2 + (i % 2) * s * 0.12, y + s * 0.15 + (i // 2) * s * 0.12, s * 0.06, s * 0.05, fill=(240, 210, 120), outline=(190, 160, 80), width=1)


HEROES = {
    "pineapple_": lambda cv, x, y, s: f_pineapple(cv, x, y + s * 0.05, s * 1.05, 1.0),
    "carrot_": hero_carrot, "ternip_": hero_daikon, "broccoli_": hero_broccoli, "Chinese_cabbage_": hero_chinese_cabbage,
    "cabbage_": hero_cabbage, "spinach_": hero_leafy((40, 130, 60), "spade"), "lettuce_": hero_leafy((140, 210, 90), "frilly"),
    "celery_": hero_celery, "onion_": hero_bulb((200, 120, 70)), "garlic_": hero_bulb((246, 240, 232), (200, 150, 200), True),
    "potato_": lambda cv, x, y, s: (f_potato(cv, x - s * 0.18, y + s * 0.05, s * 0.6, 1), f_potato(cv, x + s * 0.2, y - s * 0.05, s * 0.5, 1)),
    "sweet_potato_": lambda cv, x, y, s: (f_sweet_potato(cv, x, y - s * 0.1, s * 0.8, 1), f_sweet_potato(cv, x + s * 0.05, y + s * 0.2, s * 0.6, 1)),
    "scallion_": hero_scallion, "ginger_": hero_ginger, "peanut_": hero_peanut, "caraway_": hero_coriander,
    "fennel_": hero_fennel, "cotton_": hero_cotton, "cole_": hero_rapeseed, "sesame_": hero_sesame, "soybean_": hero_soybean,
    "corn_": hero_corn, "wheat_": hero_wheat, "rice_": hero_rice, "broomcorn_": hero_sorghum, "millet_": hero_millet,
    "rose_": hero_flower("rose", (220, 30, 60)), "cottonrose_hibiscus_": hero_flower("hibiscus", (250, 150, 180)),
    "Pharbitis_nil_": hero_flower("trumpet", (90, 110, 230), (250, 240, 200)),
    "narcissus_": hero_flower("narcissus", WHITE, (250, 190, 40)), "Lotus_flower_": hero_lotus, "Bush_lily_": hero_clivia,
    "tree_peony_": hero_flower("peony", (245, 120, 160)), "cactus_": hero_cactus,
    "chrysanthemum_": hero_flower("daisy", (250, 200, 30), (220, 140, 30)), "lavender_": hero_lavender,
    "tulip_": hero_flower("tulip", (235, 40, 60), side=True), "wintersweet_": hero_wintersweet,
    "Lily_": hero_flower("lily", (252, 246, 240), (250, 200, 120), side=True),
    "kiwi_fruit_": lambda cv, x, y, s: (f_kiwi(cv, x - s * 0.15, y, s * 0.8, 1), f_kiwi_cut(cv, x + s * 0.2, y + s * 0.15, s * 0.6)),
    "pawpaw_": lambda cv, x, y, s: (f_papaya(cv, x - s * 0.15, y - s * 0.05, s * 0.85, 1), f_papaya_cut(cv, x + s * 0.12, y + s * 0.25, s * 0.6)),
    "pitaya_": lambda cv, x, y, s: (f_pitaya(cv, x - s * 0.15, y - s * 0.05, s * 0.8, 1), f_pitaya_cut(cv, x + s * 0.2, y + s * 0.25, s * 0.55)),
    "Matrimony_vine_": lambda cv, x, y, s: f_goji(cv, x, y, s * 1.2, 1),
    "pepper_": lambda cv, x, y, s: (f_peppercorns(cv, x, y, s * 0.9, 1), P.pinnate(cv, x - s * 0.2, y - s * 0.2, -2.4, s * 0.35, s * 0.15, P.GREEN, pairs=1)),
    "buckwheat_": lambda cv, x, y, s: (f_buckwheat_seeds(cv, x - s * 0.12, y + s * 0.1, s * 0.8, 1),
                                       P.flower(cv, x + s * 0.15, y - s * 0.2, s * 0.25, "cluster4", (252, 240, 245), (240, 180, 190))),
}

_G14 = A.Grow(14)


def look_of(plant):
    return LOOKS[plant.picture]


def hero(plant):
    S = look_of(plant)
    return HEROES.get(plant.picture) or _hero_default(S)


def plant_seed(plant):
    return zlib.crc32(plant.picture.encode("utf-8"))


def pest_spot_is_empty(img, plant):
    """True when the pest would sit in the sky: nothing of the plant around its point."""
    px, py = C.pest_in_picture(plant)
    empty = total = 0
    for dx in (-18, 0, 18):
        for dy in (-8, 0, 8):
            x, y = int(px + dx), int(py + dy)
            if 0 <= x < img.width and 0 <= y < img.height:
                r, g, b = img.getpixel((x, y))[:3]
                total += 1
                empty += b >= 245 and g >= 220
    return total > 0 and empty * 2 > total


def pest_leaf(cv, plant, S, k):
    """A shoot with a broad leaf reaching to where the pest will sit."""
    px, py = C.pest_in_picture(plant)
    soil = {"pot": A.GROUND - 112, "bowl": A.GROUND - 64}.get(S.get("scene"), A.GROUND)
    grow = min(1.0, (k - 8) / 2.0)
    side = 1 if px >= A.BX else -1
    base = (A.BX + side * 6, soil - 4)
    tip = (px - side * 34, py + 14)
    mid = ((base[0] + tip[0]) / 2 - side * 20, (base[1] + tip[1]) / 2)
    stem_col = S.get("stem_col", P.STEM)
    pts = bezier(base, mid, (base[0] + (tip[0] - base[0]) * grow, base[1] + (tip[1] - base[1]) * grow), n=12)
    cv.line(pts, stem_col, 4)
    ex, ey = pts[-1]
    blade = S.get("mono") or S["arch"] == "grass"
    P.leaf(cv, ex, ey, math.atan2(py - ey, px - ex) - side * 0.15, (95 if blade else 80) * grow,
           (24 if blade else 44) * grow, S.get("leaf_col", P.GREEN), "lance" if blade else "oval")


def render_all(plant, ss=2):
    """Pictures 1..15; a leaf for the pest is added from picture 9 when the plant has none there."""
    first = [render_stage(plant, k, ss) for k in range(1, 16)]
    if not pest_spot_is_empty(first[9], plant):
        return first
    return first[:8] + [render_stage(plant, k, ss, pest_leaf_from=9) for k in range(9, 16)]


def render_stage(plant, k, ss=2, pest_leaf_from=None):
    """Stage picture k (1..15) of a plant, 600 x 540, opaque."""
    S = look_of(plant)
    flower_plant = S.get("kind") == "flower"
    gr = A.Grow(k, flower_plant)
    cv = Canvas(A.W, A.H, bg=(255, 255, 255, 255), ss=ss)
    rng = random.Random(plant_seed(plant))
    soil = A.scene(cv, S, gr, rng)
    sc = S.get("scene", "soil")
    if sc == "pot":
        soil = A.pot(cv, A.BX, soil - 110, 170, 112)
    elif sc == "bowl":
        soil = A.bowl(cv, A.BX, soil - 60, 260, 62)
    if k <= 3:
        A.seed_stage(cv, S, gr, soil)
    elif k == 4 and S["arch"] not in ("lotus",):
        A.seedling(cv, S, soil)
        A.roots(cv, A.BX, soil, 0.15, 1)
    else:
        if S.get("under"):
            if S["arch"] not in ("rosette", "lily"):
                S["under"](cv, A.BX, soil, A.ease(gr.g), gr)
        else:
            A.roots(cv, A.BX, soil, gr.g, plant_seed(plant))
        A.ARCH[S["arch"]](cv, S, gr, rng, soil)
        if pest_leaf_from is not None and k >= pest_leaf_from:
            pest_leaf(cv, plant, S, k)
    if k == 15:
        h = hero(plant)
        if flower_plant:
            for (bx, by, c) in ((450, 120, (250, 180, 60)), (150, 170, (140, 170, 250))):
                butterfly(cv, bx, by, c)
        elif h:
            P.basket(cv, 500, 430, 150, 80)
            rr = random.Random(3)
            for i, (dx, dy) in enumerate(((-38, -6), (36, -4), (0, -22))):
                h(cv, 500 + dx, 424 + dy - 18, 58 if i < 2 else 64)
            P.basket(cv, 500, 430, 150, 80) if False else None
            _basket_front(cv, 500, 430, 150, 80)
    return cv.finish().convert("RGB")


def _basket_front(cv, x, y, w, h, col=(204, 140, 70)):
    oc = P.ol(col)
    pts = [(x - w / 2, y + 6), (x + w / 2, y + 6), (x + w * 0.38, y + h), (x - w * 0.38, y + h)]
    cv.poly(pts, fill=col, outline=oc, width=2)
    for i in range(1, 4):
        t = i / 4
        cv.line([(x - w / 2 + w * 0.12 * t, y + 6 + (h - 6) * t), (x + w / 2 - w * 0.12 * t, y + 6 + (h - 6) * t)], shade(col, 0.8), 1.6)
    for i in range(1, 7):
        cv.line([(x - w / 2 + w * i / 7, y + 6), (x - w * 0.38 + w * 0.76 * i / 7, y + h)], shade(col, 0.85), 1.2)
    cv.rect(x - w / 2 - 3, y - 2, x + w / 2 + 3, y + 8, fill=shade(col, 0.9), outline=oc, width=1.5, radius=4)


def butterfly(cv, x, y, col):
    for s in (-1, 1):
        cv.ellipse(x + s * 11, y - 6, 11, 9, fill=col, outline=P.ol(col), width=1.5)
        cv.ellipse(x + s * 8, y + 7, 7, 6, fill=shade(col, 1.1), outline=P.ol(col), width=1.5)
    cv.ellipse(x, y, 2.5, 10, fill=(60, 40, 30))
    cv.line([(x, y - 9), (x - 6, y - 18)], (60, 40, 30), 1.2)
    cv.line([(x, y - 9), (x + 6, y - 18)], (60, 40, 30), 1.2)


def draw_icon(cv, plant, x, y, s):
    """The plant's produce (or flower) centred at (x, y), about s pixels tall."""
    h = hero(plant)
    if h:
        h(cv, x, y, s)
