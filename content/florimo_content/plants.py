"""Stage pictures 1..15 of every plant: a small scene with the plant growing from a seed.

Pictures 1-3 seed and sprout, 4 seedling (rest), 7 young plant (rest), 10 leafy plant (rest,
the pest comes), 11-13 flowering with first fruits (13 rest), 14 grown plant with its
produce or full bloom, 15 the harvest in a basket. Each plant is an archetype with its own
colours, leaves, flowers and produce; the layout comes from a random generator seeded by
the plant, so every picture of a plant shows the same plant at another age.
"""
import math
import random
import zlib

from . import parts as P
from .draw import Canvas, bezier, mix, shade, polar_shape, star_points

W, H = 600, 540
GROUND = 400
BX = 300

SKY_TOP = (178, 226, 250)
SKY_BOTTOM = (236, 248, 255)
SOIL = (156, 104, 62)
SOIL_DARK = (128, 82, 46)
GRASS = (120, 190, 70)


class Grow:
    """Age of the plant in one picture."""
    G = {1: 0, 2: 0, 3: 0, 4: 0.1, 5: 0.18, 6: 0.26, 7: 0.36, 8: 0.46, 9: 0.56, 10: 0.66,
         11: 0.78, 12: 0.9, 13: 1.0, 14: 1.0, 15: 1.0}

    def __init__(self, k, flower_plant=False):
        self.k = k
        self.g = self.G[k]
        if flower_plant:
            self.bloom = {11: 0.3, 12: 0.55, 13: 0.8, 14: 1.0, 15: 1.0}.get(k, 0.0)
            self.ripe = 0.0
        else:
            self.bloom = {11: 0.3, 12: 0.8, 13: 1.0}.get(k, 0.0)
            self.ripe = {13: 0.35, 14: 1.0, 15: 1.0}.get(k, 0.0)
        self.harvest = k == 15
        # heads, ears and umbels of plants grown for them
        self.head = {10: 0.2, 11: 0.45, 12: 0.7, 13: 0.85, 14: 1.0, 15: 1.0}.get(k, 0.0)


def ease(g):
    return max(0.0, min(1.0, g)) ** 0.8


# ---------------------------------------------------------------- scene

def scene(cv, S, gr, rng):
    kind = S.get("scene", "soil")
    winter = S.get("winter") and gr.k >= 11
    top, bottom = (SKY_TOP, SKY_BOTTOM) if not winter else ((196, 210, 228), (240, 244, 250))
    cv.vgradient(0, 0, W, GROUND, top, bottom)
    # sun and clouds
    if not winter:
        cv.circle(62, 58, 34, fill=(255, 226, 90), outline=(250, 190, 60), width=2)
        for i in range(8):
            a = i * math.pi / 4
            cv.line([(62 + math.cos(a) * 42, 58 + math.sin(a) * 42), (62 + math.cos(a) * 54, 58 + math.sin(a) * 54)],
                    (250, 200, 70), 4)
    for (cx, cy, s) in ((470, 60, 1.0), (250, 36, 0.7)):
        for dx, dy, r in ((-28, 6, 20), (0, -4, 26), (28, 6, 20), (0, 10, 20)):
            cv.circle(cx + dx * s, cy + dy * s, r * s, fill=(255, 255, 255))
    if kind == "pond":
        cv.vgradient(0, GROUND - 70, W, H, (120, 190, 220), (70, 140, 190))
        cv.rect(0, H - 40, W, H, fill=(110, 90, 60))
        for i in range(6):
            y = GROUND - 50 + i * 28
            cv.line([(40 + i * 30, y), (140 + i * 30, y)], (170, 220, 240), 2)
            cv.line([(380 - i * 20, y + 12), (470 - i * 20, y + 12)], (170, 220, 240), 2)
        return GROUND - 70
    soil_top = GROUND
    cv.rect(0, soil_top, W, H, fill=SOIL)
    cv.rect(0, soil_top, W, soil_top + 6, fill=SOIL_DARK)
    r2 = random.Random(7)
    for i in range(40):
        x, y = r2.uniform(0, W), r2.uniform(soil_top + 14, H - 4)
        cv.ellipse(x, y, r2.uniform(2, 5), r2.uniform(1.5, 3.5), fill=SOIL_DARK)
    if kind == "paddy":
        cv.rect(0, soil_top - 26, W, soil_top + 2, fill=(150, 200, 220, 200))
        for i in range(7):
            cv.line([(20 + i * 85, soil_top - 14), (70 + i * 85, soil_top - 14)], (210, 235, 245), 2)
        return soil_top
    snow = winter and gr.k >= 12
    for i in range(34):
        x = 8 + i * 17.5 + r2.uniform(-4, 4)
        h = r2.uniform(6, 13)
        col = GRASS if not snow else (240, 245, 250)
        cv.poly([(x - 4, soil_top + 1), (x + r2.uniform(-3, 3), soil_top - h), (x + 4, soil_top + 1)], fill=col)
    if snow:
        cv.rect(0, soil_top - 3, W, soil_top + 5, fill=(248, 250, 255), radius=3)
        for i in range(26):
            cv.circle(r2.uniform(10, W - 10), r2.uniform(10, GROUND - 20), r2.uniform(2, 4), fill=(255, 255, 255))
    return soil_top


def pot(cv, x, y_top, w, h, col=(214, 112, 70)):
    """A flower pot standing on the ground; returns the soil level inside it."""
    cv.poly([(x - w / 2, y_top), (x + w / 2, y_top), (x + w * 0.38, y_top + h), (x - w * 0.38, y_top + h)],
            fill=col, outline=P.ol(col), width=2.5)
    cv.rect(x - w / 2 - 8, y_top - 4, x + w / 2 + 8, y_top + 20, fill=shade(col, 1.1), outline=P.ol(col), width=2.5, radius=5)
    cv.ellipse(x, y_top - 2, w / 2 + 2, 8, fill=(110, 72, 44))
    return y_top - 2


def bowl(cv, x, y_top, w, h):
    cv.poly([(x - w / 2, y_top), (x + w / 2, y_top), (x + w * 0.35, y_top + h), (x - w * 0.35, y_top + h)],
            fill=(235, 242, 250), outline=(90, 120, 170), width=2.5)
    for i in range(5):
        cv.circle(x - w * 0.32 + i * w * 0.16, y_top + h * 0.5, 7, outline=(70, 110, 180), width=2)
    cv.ellipse(x, y_top, w / 2, 10, fill=(150, 205, 235), outline=(90, 120, 170), width=2)
    for i in range(7):
        cv.circle(x - w * 0.36 + i * w * 0.12, y_top - 1, 7, fill=(200, 196, 186), outline=(150, 146, 136), width=1)
    return y_top - 4


def roots(cv, x, y, g, rng_seed):
    if g <= 0:
        return
    r = random.Random(rng_seed)
    for i in range(5):
        a = math.pi / 2 + r.uniform(-0.9, 0.9)
        ln = (18 + 50 * g) * r.uniform(0.6, 1.0)
        pts = bezier((x, y), (x + math.cos(a) * ln * 0.5 + r.uniform(-8, 8), y + math.sin(a) * ln * 0.5),
                     (x + math.cos(a) * ln, y + math.sin(a) * ln), n=8)
        cv.line(pts, (236, 214, 170), 1.6)


# ---------------------------------------------------------------- seeds and sprouts

def seed_shape(cv, x, y, S, z=1.8):
    kind, col = S.get("seed", ("bean", (200, 160, 90)))
    if kind == "bean":
        cv.ellipse(x, y, 11 * z, 7.5 * z, fill=col, outline=P.ol(col), width=2)
        cv.ellipse(x + 2 * z, y + 1 * z, 3 * z, 1.6 * z, fill=shade(col, 0.7))
    elif kind == "flat":
        P.leaf(cv, x - 10 * z, y, 0.0, 22 * z, 10 * z, col, "oval", vein=False)
    elif kind == "round":
        cv.circle(x, y, 6.5 * z, fill=col, outline=P.ol(col), width=2)
        P.highlight(cv, x - 2 * z, y - 2 * z, 1.5 * z, 1.2 * z)
    elif kind == "grain":
        cv.ellipse(x, y, 9 * z, 4 * z, fill=col, outline=P.ol(col), width=1.6)
    elif kind == "pit":
        cv.ellipse(x, y, 12 * z, 9 * z, fill=col, outline=P.ol(col), width=2)
        cv.line([(x - 8 * z, y), (x + 8 * z, y)], shade(col, 0.75), 1.6)
    elif kind == "bulb":
        P.bulb(cv, x, y, 13 * z, col)
    elif kind == "clove":
        cv.poly([(x - 8 * z, y + 8 * z), (x, y - 12 * z), (x + 8 * z, y + 8 * z)], fill=col, outline=P.ol(col), width=2)
    elif kind == "tuber":
        P.tuber(cv, x, y, 16 * z, 11 * z, col)
    elif kind == "rhizome":
        P.tuber(cv, x - 6 * z, y, 12 * z, 7 * z, col, eyes=False)
        P.tuber(cv, x + 8 * z, y - 4 * z, 9 * z, 6 * z, col, eyes=False, ang=-0.6)
    else:
        cv.circle(x, y, 6 * z, fill=col)


def seed_stage(cv, S, gr, soil):
    """Pictures 1-3: the seed under the soil, its first root, the shoot breaking through."""
    x, y = BX, soil + 52
    if S.get("container"):
        y = soil + 18
    k = gr.k
    cv.ellipse(BX, soil - 1, 46, 9, fill=SOIL_DARK)
    if k >= 2:
        pts = bezier((x, y + 10), (x + 6, y + 30), (x - 4, y + 48 + (k - 2) * 22), n=8)
        cv.line(pts, (240, 225, 190), 4)
        cv.line([(x - 1, y + 30), (x - 16, y + 44)], (240, 225, 190), 2.5)
        cv.line([(x + 2, y + 40), (x + 16, y + 52)], (240, 225, 190), 2.5)
    seed_shape(cv, x, y, S)
    mono = S.get("mono", False)
    if k == 2:
        cv.line(bezier((x + 2, y - 8), (x + 8, y - 22), (x + 1, y - 32), n=6), (190, 220, 120), 5)
    if k == 3:
        if mono:
            cv.line(bezier((x, y - 8), (x + 4, y - 30), (x + 1, soil - 26), n=8), (130, 195, 80), 7)
        else:
            cv.line(bezier((x, y - 8), (x + 6, y - 34), (x + 2, soil - 24), n=8), (130, 195, 80), 7)
            cv.line(bezier((x + 2, soil - 24), (x - 8, soil - 40), (x - 18, soil - 18), n=8), (130, 195, 80), 7)
            cv.ellipse(x - 20, soil - 16, 9, 7, fill=(160, 210, 100), outline=(110, 160, 70), width=1.5)


def seedling(cv, S, soil, x=BX):
    """Picture 4: a seedling with two seed leaves, or a first blade for grasses and bulbs."""
    col = S.get("leaf_col", P.GREEN)
    if S.get("mono"):
        for a, ln in ((-1.8, 90), (-1.3, 70), (-1.57, 60)):
            P.leaf(cv, x, soil, a, ln, 14, col, "strap", bend=0.12)
        return
    stem_top = soil - 62
    cv.line(bezier((x, soil), (x + 4, soil - 30), (x, stem_top), n=8), P.STEM, 6)
    P.leaf(cv, x, stem_top, -math.pi + 0.3, 48, 30, mix(col, (170, 220, 110), 0.4), "oval")
    P.leaf(cv, x, stem_top, -0.3, 48, 30, mix(col, (170, 220, 110), 0.4), "oval")
    P.leaf(cv, x, stem_top, -math.pi / 2, 22, 14, col, "oval", vein=False)


# ---------------------------------------------------------------- leaf helpers

def draw_leaf(cv, S, x, y, ang, size, col=None):
    col = col or S.get("leaf_col", P.GREEN)
    kind = S.get("leaf", "oval")
    if size < 2:
        return
    if kind == "pinnate":
        P.pinnate(cv, x, y, ang, size * 1.3, size * 0.55, col, pairs=S.get("pairs", 2), kind=S.get("leaflet", "oval"))
    elif kind == "trifoliate":
        P.trifoliate(cv, x, y, ang, size * 0.5, size * 0.65, col)
    elif kind == "four":
        P.trifoliate(cv, x, y, ang, size * 0.4, size * 0.5, col, four=True)
    elif kind == "palmate":
        P.palmate(cv, x, y, ang, size * 0.55, col, lobes=S.get("lobes", 5), depth=S.get("depth", 0.22),
                  petiole=size * 0.35)
    elif kind == "feather":
        P.feather(cv, x, y, ang, size * 1.2, col, density=4)
    elif kind == "lacy":
        P.lacy(cv, x, y, ang, size * 1.1, col)
    else:
        P.leaf(cv, x, y, ang, size, size * S.get("leaf_w", 0.55), col, kind, bend=S.get("bend", 0.0))


def fruit(cv, S, x, y, s, ripe):
    fn = S.get("fruit")
    if fn and s > 2:
        fn(cv, x, y, s, ripe)


def flowers_at(cv, S, pts, gr, size):
    fl = S.get("flower")
    if not fl or gr.bloom <= 0:
        return
    style, col = fl[0], fl[1]
    centre = fl[2] if len(fl) > 2 else (250, 210, 60)
    for (x, y) in pts:
        if style in ("tulip", "lotus", "lily", "bell", "cup"):
            P.side_flower(cv, x, y, size, style, col, centre, gr.bloom)
        else:
            P.flower(cv, x, y, size, style, col, centre, gr.bloom)


# ---------------------------------------------------------------- archetypes

def arch_bush(cv, S, gr, rng, soil):
    """A branching plant: stem, side branches with leaves, flowers and produce at the tips."""
    Hm = S.get("height", 290)
    spread = S.get("spread", 150)
    n = S.get("nodes", 7)
    g = gr.g
    h = Hm * ease(g)
    stem_col = S.get("stem_col", P.STEM)
    layout = []
    for i in range(n):
        t = (i + 1) / (n + 1)
        side = 1 if i % 2 == 0 else -1
        layout.append((t, side, rng.uniform(-0.15, 0.15), rng.uniform(0.8, 1.1), rng.random()))
    sway = S.get("sway", 12)
    top = (BX + sway * ease(g), soil - h)
    stem = bezier((BX, soil), (BX - sway * 0.5, soil - h * 0.5), top, n=16)
    if S.get("stake") and g > 0.3:
        cv.line([(BX + 22, soil + 10), (BX + 22, soil - Hm * 0.95)], (186, 140, 80), 6)
        for yy in (0.35, 0.65):
            cv.line([(BX + 22, soil - h * yy - 6), (BX + 4, soil - h * yy)], (230, 220, 180), 2)
    wmax = S.get("stem_w", 12)
    tips = []
    branches = []
    for (t, side, da, lf, r) in layout:
        node_h = Hm * t
        if node_h > h * 0.98:
            continue
        age = min(1.0, (h - node_h) / (Hm * 0.35) + 0.3)
        idx = min(len(stem) - 1, int(t * Hm / max(h, 1) * (len(stem) - 1)))
        nx, ny = stem[idx]
        ang = -math.pi / 2 + side * (S.get("branch_ang", 0.95) - 0.35 * t) + da
        bl = spread * (1.05 - 0.5 * t) * age * lf
        ex, ey = nx + math.cos(ang) * bl, ny + math.sin(ang) * bl
        branches.append((nx, ny, ex, ey, ang, bl, age, side, r))
    for (nx, ny, ex, ey, ang, bl, age, side, r) in branches:
        cv.line(bezier((nx, ny), ((nx + ex) / 2, (ny + ey) / 2 - bl * 0.15), (ex, ey), n=8), stem_col, max(2, wmax * 0.45 * age))
    cv.tapered(stem, wmax * (0.5 + 0.5 * ease(g)), 3, stem_col, outline=P.ol(stem_col), ow=1.2)
    lsize = S.get("leaf_size", 48) * 1.2
    for (nx, ny, ex, ey, ang, bl, age, side, r) in branches:
        draw_leaf(cv, S, (nx + ex) / 2, (ny + ey) / 2 - bl * 0.08, ang + side * 0.6, lsize * age * 0.85)
        draw_leaf(cv, S, ex, ey, ang - side * 0.15, lsize * age)
        tips.append((ex, ey, ang, age, r))
    draw_leaf(cv, S, top[0], top[1], -math.pi / 2 + 0.2, lsize * 0.7 * ease(g))
    # flowers then produce at the branch tips
    fl_pts, fr_pts = [], []
    order = sorted(tips, key=lambda tp: tp[4])
    nf = S.get("fruits", 4)
    for j, (ex, ey, ang, age, r) in enumerate(order):
        if j >= nf:
            break
        hx = ex - math.cos(ang) * 14
        hy = ey - math.sin(ang) * 14 + S.get("hang", 16)
        fl_pts.append((ex, ey - 6))
        fr_pts.append((hx, hy))
    if S.get("top_flower"):
        fl_pts.append((top[0], top[1] - 4))
        fr_pts.append((top[0], top[1] - 4))
    if gr.ripe <= 0.0 or S.get("kind") == "flower":
        flowers_at(cv, S, fl_pts, gr, S.get("flower_size", 16))
    elif gr.ripe < 0.9:
        flowers_at(cv, S, fl_pts[::2], gr, S.get("flower_size", 16))
    if gr.ripe > 0 and S.get("kind") != "flower":
        for (x, y) in fr_pts:
            if S.get("hang_line", True) and S.get("hang", 16) > 4:
                cv.line([(x, y - S.get("hang", 16)), (x, y - S.get("fruit_size", 30) * 0.3)], stem_col, 2)
            fruit(cv, S, x, y + S.get("fruit_size", 30) * 0.3 * gr.ripe, S.get("fruit_size", 30) * (0.45 + 0.55 * gr.ripe), gr.ripe)


def arch_tree(cv, S, gr, rng, soil):
    """A small orchard tree: trunk, round crown, blossom, then fruit on the crown."""
    g = gr.g
    Ht = S.get("trunk", 150)
    R = S.get("crown", 140)
    trunk_col = S.get("trunk_col", (140, 96, 58))
    leaf_col = S.get("leaf_col", (92, 170, 70))
    blobs = [(rng.uniform(-0.7, 0.7), rng.uniform(-0.55, 0.5), rng.uniform(0.38, 0.55)) for _ in range(11)]
    blobs.sort(key=lambda b: b[1])
    fruit_pts = [(rng.uniform(-0.75, 0.75), rng.uniform(-0.35, 0.65)) for _ in range(S.get("fruits", 7))]
    bloss = [(rng.uniform(-0.85, 0.85), rng.uniform(-0.8, 0.6)) for _ in range(12)]
    if g < 0.42:
        # sapling: a thin stem with leaves
        h = 60 + 200 * g
        cv.tapered([(BX, soil), (BX + 4, soil - h * 0.5), (BX, soil - h)], 9, 3, trunk_col)
        for i in range(int(3 + g * 16)):
            t = 0.35 + 0.6 * i / (3 + g * 16)
            side = 1 if i % 2 else -1
            P.leaf(cv, BX, soil - h * t, -math.pi / 2 + side * 0.9, 26 + 20 * g, 14 + 8 * g, leaf_col, S.get("leaf", "oval"))
        P.leaf(cv, BX, soil - h, -math.pi / 2, 22, 12, leaf_col, S.get("leaf", "oval"))
        return
    s = ease((g - 0.3) / 0.7)
    ht = Ht * (0.6 + 0.4 * s)
    r = R * (0.45 + 0.55 * s)
    cx, cy = BX, soil - ht - r * 0.55
    tw = 14 + 14 * s
    cv.poly([(BX - tw, soil + 2), (BX - tw * 0.45, soil - ht), (BX + tw * 0.45, soil - ht), (BX + tw, soil + 2)],
            fill=trunk_col, outline=P.ol(trunk_col), width=2)
    for side in (-1, 1):
        cv.line([(BX, soil - ht * 0.9), (BX + side * r * 0.5, cy + r * 0.1)], trunk_col, tw * 0.45)
    bare = S.get("bare_bloom") and gr.bloom > 0
    if bare:
        # winter flowering on bare branches
        rr = random.Random(11)
        for i in range(9):
            a = -math.pi / 2 + (i - 4) * 0.3
            ln = r * rr.uniform(0.7, 1.05)
            pts = bezier((BX, soil - ht * 0.8), (BX + math.cos(a) * ln * 0.5, soil - ht - math.sin(-a) * ln * 0.4),
                         (BX + math.cos(a) * ln, cy + math.sin(a) * ln * 0.6), n=10)
            cv.line(pts, trunk_col, 4)
            for j in range(3, 10, 2):
                P.flower(cv, pts[j][0] + 4, pts[j][1], 9, "simple5", S["flower"][1], S["flower"][2], gr.bloom)
        return
    for (bx, by, br) in blobs:
        cv.circle(cx + bx * r, cy + by * r, br * r, fill=leaf_col, outline=P.ol(leaf_col), width=2)
    for (bx, by, br) in blobs[:6]:
        cv.circle(cx + bx * r - br * r * 0.2, cy + by * r - br * r * 0.25, br * r * 0.45, fill=shade(leaf_col, 1.12))
    for (bx, by, br) in blobs[::2]:
        P.leaf(cv, cx + bx * r * 1.2, cy + by * r * 1.2, math.atan2(by, bx), 20 + 10 * s, 11, shade(leaf_col, 0.92), "oval")
    if gr.bloom > 0 and gr.ripe < 0.9:
        fl = S.get("flower", ("blossom", (255, 240, 245), (250, 210, 80)))
        for (bx, by) in bloss[: (12 if gr.ripe == 0 else 6)]:
            P.flower(cv, cx + bx * r, cy + by * r, 11, fl[0], fl[1], fl[2], gr.bloom)
    if gr.ripe > 0:
        fs = S.get("fruit_size", 34)
        for (fx, fy) in fruit_pts:
            fruit(cv, S, cx + fx * r, cy + fy * r + fs * 0.3, fs * (0.4 + 0.6 * gr.ripe), gr.ripe)


def arch_vine_ground(cv, S, gr, rng, soil):
    """A creeping vine: runners along the ground, big leaves, melons lying in front."""
    g = gr.g
    reach = 250 * ease(g)
    leaf_col = S.get("leaf_col", (88, 168, 64))
    nodes = [(rng.uniform(0.2, 1.0), 1 if i % 2 else -1, rng.uniform(0.8, 1.15)) for i in range(12)]
    for side in (-1, 1):
        pts = [(BX + side * reach * t, soil - 6 - 10 * math.sin(t * 7)) for t in [i / 12 for i in range(13)]]
        cv.line(pts, P.STEM, 4)
        # tendrils
        for t in (0.45, 0.85):
            x0, y0 = BX + side * reach * t, soil - 8
            cv.line([(x0 + side * (6 * math.cos(a)), y0 - 12 - 6 * math.sin(a)) for a in [i * 0.6 for i in range(12)]], P.STEM, 1.4)
    ls = S.get("leaf_size", 70)
    for (t, side, f) in sorted(nodes, key=lambda n: n[0]):
        if t > ease(g) + 0.05:
            continue
        x = BX + side * reach * t * 0.95
        P.palmate(cv, x, soil - 6, -math.pi / 2 + side * 0.25, ls * 0.5 * f * (0.5 + 0.5 * ease(g)), leaf_col,
                  lobes=S.get("lobes", 5), depth=S.get("depth", 0.2), petiole=ls * 0.5 * f)
    P.palmate(cv, BX, soil - 6, -math.pi / 2, ls * 0.45 * (0.5 + 0.5 * ease(g)), leaf_col, lobes=S.get("lobes", 5),
              depth=S.get("depth", 0.2), petiole=ls * 0.8 * ease(g))
    fl = S.get("flower", ("star5", (250, 210, 40), (240, 160, 30)))
    if gr.bloom > 0 and gr.ripe < 0.9:
        for (t, side, f) in nodes[:5]:
            P.flower(cv, BX + side * reach * t * 0.8, soil - 60 - 30 * f, 15, fl[0], fl[1], fl[2], gr.bloom)
    if gr.ripe > 0:
        spots = S.get("fruit_spots", [(0.42, 1.0)])
        fs = S.get("fruit_size", 90)
        for (t, sc) in spots:
            x = BX + (t - 0.1) * reach
            s = fs * sc * (0.35 + 0.65 * gr.ripe)
            fruit(cv, S, x, soil - s * 0.38, s, gr.ripe)


def support(cv, kind, soil, height):
    wood = (186, 140, 80)
    if kind == "trellis":
        for x in (BX - 90, BX + 90):
            cv.line([(x, soil + 8), (x, soil - height)], wood, 6)
        for i in range(1, 7):
            y = soil - height * i / 7
            cv.line([(BX - 90, y), (BX + 90, y)], (210, 180, 120), 2)
        for i in range(-3, 4):
            cv.line([(BX + i * 30, soil), (BX + i * 30, soil - height)], (210, 180, 120), 2)
    elif kind == "pergola":
        for x in (BX - 150, BX + 150):
            cv.line([(x, soil + 8), (x, soil - height)], wood, 9)
        cv.line([(BX - 180, soil - height), (BX + 180, soil - height)], wood, 10)
        for i in range(-5, 6):
            cv.line([(BX + i * 30, soil - height - 4), (BX + i * 30 + 8, soil - height + 4)], (210, 180, 120), 3)
    elif kind == "pole":
        cv.line([(BX + 4, soil + 8), (BX + 4, soil - height)], (200, 170, 100), 6)
        for i in range(1, 8):
            y = soil - height * i / 8
            cv.line([(BX, y), (BX + 8, y)], (170, 140, 80), 2)
    elif kind == "post":
        cv.rect(BX - 12, soil - height, BX + 12, soil + 8, fill=(176, 150, 120), outline=(120, 100, 80), width=2)


def arch_vine_climb(cv, S, gr, rng, soil):
    """A climbing vine on a support; fruit hangs from it."""
    g = gr.g
    kind = S.get("support", "trellis")
    Hs = S.get("height", 300)
    support(cv, kind, soil, Hs)
    leaf_col = S.get("leaf_col", (88, 168, 64))
    h = Hs * ease(g)
    if kind == "pergola":
        path = [(BX, soil)] + [(BX - 10 + 14 * math.sin(i), soil - h * i / 10) for i in range(1, 11)]
        if g > 0.6:
            reach = 150 * (g - 0.6) / 0.4
            path_l = [(BX - reach * i / 8, soil - Hs + 4 * math.sin(i)) for i in range(9)]
            path_r = [(BX + reach * i / 8, soil - Hs + 4 * math.sin(i)) for i in range(9)]
        else:
            path_l = path_r = []
    elif kind == "trellis":
        path = [(BX + 60 * math.sin(i * 0.9) * min(1, g * 2), soil - h * i / 12) for i in range(13)]
        path_l = path_r = []
    else:
        path = [(BX + 4 + 14 * math.sin(i * 1.3), soil - h * i / 12) for i in range(13)]
        path_l = path_r = []
    for pp in (path, path_l, path_r):
        if len(pp) > 1:
            cv.line(pp, P.STEM, 3.5)
    pts = path[2:] + path_l[1:] + path_r[1:]
    ls = S.get("leaf_size", 50)
    lr = random.Random(3)
    leaf_pts = []
    for i, (x, y) in enumerate(pts):
        side = 1 if i % 2 else -1
        leaf_pts.append((x, y, side))
        draw_leaf(cv, S, x, y, -math.pi / 2 + side * lr.uniform(0.7, 1.3), ls * (0.6 + 0.4 * ease(g)))
    fl = S.get("flower")
    hang = [leaf_pts[i] for i in range(1, len(leaf_pts), 2)]
    rr = random.Random(5)
    rr.shuffle(hang)
    nf = S.get("fruits", 4)
    if fl and gr.bloom > 0 and (gr.ripe < 0.9 or S.get("kind") == "flower"):
        nfl = nf if S.get("kind") != "flower" else len(hang)
        for (x, y, side) in hang[:nfl]:
            if fl[0] in ("tulip", "lotus", "lily", "bell", "cup"):
                P.side_flower(cv, x + side * 16, y, S.get("flower_size", 16), fl[0], fl[1], fl[2], gr.bloom)
            else:
                P.flower(cv, x + side * 16, y, S.get("flower_size", 16), fl[0], fl[1], fl[2], gr.bloom)
    if gr.ripe > 0 and S.get("kind") != "flower":
        fs = S.get("fruit_size", 50)
        for (x, y, side) in hang[:nf]:
            cv.line([(x, y), (x + side * 8, y + 12)], P.STEM, 2)
            fruit(cv, S, x + side * 8, y + 12 + fs * 0.45, fs * (0.45 + 0.55 * gr.ripe), gr.ripe)


def arch_rosette(cv, S, gr, rng, soil):
    """Leaves from the ground (leafy vegetables, bulbs, roots, herbs), with an optional head,
    flower stalk or underground part."""
    g = gr.g
    e = ease(g)
    n = S.get("count", 9)
    Lm = S.get("leaf_len", 150)
    col = S.get("leaf_col", P.GREEN)
    spread = S.get("spread", 1.2)
    under = S.get("under")
    if under:
        under(cv, BX, soil, e, gr)
    angs = []
    for i in range(n):
        f = (i + 0.5) / n
        a = -math.pi / 2 + (f - 0.5) * 2 * spread + rng.uniform(-0.08, 0.08)
        angs.append((abs(f - 0.5), a, rng.uniform(0.8, 1.1), i))
    angs.sort(key=lambda t: -t[0])
    visible = max(2, int(round(n * (0.3 + 0.7 * e))))
    kind = S.get("leaf", "oval")
    for (d, a, f, i) in angs:
        if i % n >= visible and i not in (n // 2, n // 2 - 1):
            continue
        ln = Lm * f * (0.3 + 0.7 * e) * (1 - 0.25 * d)
        if kind == "stalk":
            ex, ey = BX + math.cos(a) * ln, soil + math.sin(a) * ln
            cv.line([(BX + math.cos(a) * 4, soil), (ex, ey)], S.get("stalk_col", (170, 215, 110)), 9 * (0.4 + 0.6 * e))
            cv.line([(BX + math.cos(a) * 4, soil), (ex, ey)], shade(S.get("stalk_col", (170, 215, 110)), 1.15), 2)
            P.pinnate(cv, ex, ey, a, ln * 0.3, ln * 0.16, col, pairs=1, kind="lobed")
        elif kind == "feather":
            P.feather(cv, BX, soil, a, ln, col, density=4, width=1.8)
        elif kind == "lacy":
            P.lacy(cv, BX, soil, a, ln, col, lobes=3)
        elif kind == "tube":
            P.leaf(cv, BX, soil, a, ln, S.get("leaf_w", 10), col, "strap", bend=S.get("bend", 0.04), vein=False)
            P.leaf(cv, BX, soil, a, ln * 0.9, S.get("leaf_w", 10) * 0.35, shade(col, 1.15), "strap", bend=S.get("bend", 0.04), vein=False)
        else:
            P.leaf(cv, BX, soil - 2, a, ln, ln * S.get("leaf_w", 0.45), col, kind, bend=S.get("bend", 0.0) * (1 if a > -math.pi / 2 else -1))
    head = S.get("head")
    if head:
        head(cv, BX, soil, e, gr)
    fl = S.get("flower")
    if fl and gr.bloom > 0:
        stalk_h = S.get("stalk_h", Lm * 1.1)
        top = (BX + 6, soil - stalk_h)
        cv.line(bezier((BX, soil), (BX - 6, soil - stalk_h * 0.5), top, n=10), S.get("stalk_col", P.STEM), 4)
        style = fl[0]
        pts = [top]
        if S.get("flower_n", 1) > 1:
            for j in range(1, S.get("flower_n", 1)):
                a = -math.pi / 2 + (j - S.get("flower_n", 1) / 2) * 0.45
                px, py = top[0] + math.cos(a) * 30, top[1] + math.sin(a) * 20 + 20
                cv.line([(top[0], top[1] + 26), (px, py)], S.get("stalk_col", P.STEM), 2.5)
                pts.append((px, py))
        for (x, y) in pts:
            if style in ("tulip", "lotus", "lily", "bell", "cup"):
                P.side_flower(cv, x, y, S.get("flower_size", 22), style, fl[1], fl[2] if len(fl) > 2 else (250, 210, 60), gr.bloom)
            else:
                P.flower(cv, x, y, S.get("flower_size", 22), style, fl[1], fl[2] if len(fl) > 2 else (250, 210, 60), gr.bloom)
    extra = S.get("extra")
    if extra:
        extra(cv, BX, soil, e, gr)


def arch_grass(cv, S, gr, rng, soil):
    """Grain crops: stalks with long blades and ears, panicles or cobs."""
    g = gr.g
    e = ease(g)
    n = S.get("stalks", 5)
    Hm = S.get("height", 300)
    col = S.get("leaf_col", (110, 180, 70))
    ripe_col = S.get("ripe_col", col)
    stalks = []
    for i in range(n):
        off = (i - (n - 1) / 2) * S.get("gap", 22)
        stalks.append((BX + off + rng.uniform(-4, 4), rng.uniform(0.85, 1.05), rng.uniform(-0.1, 0.1)))
    c = mix(col, ripe_col, gr.ripe)
    for (x0, f, lean) in stalks:
        h = Hm * e * f
        top = (x0 + lean * h, soil - h)
        pts = bezier((x0, soil), (x0 + lean * h * 0.3, soil - h * 0.5), top, n=12)
        cv.line(pts, shade(c, 0.92), S.get("stalk_w", 4))
        for j, t in enumerate((0.15, 0.35, 0.55)):
            if t * Hm > h:
                continue
            p = pts[int(t * 11)]
            side = 1 if (j + int(x0)) % 2 else -1
            P.leaf(cv, p[0], p[1], -math.pi / 2 + side * 0.7, S.get("blade", 95) * (0.5 + 0.5 * e), S.get("blade_w", 12), c,
                   "strap", bend=0.25 * side)
        head = S.get("head")
        if head and gr.head > 0.3:
            head(cv, top[0], top[1], gr, c, pts)


def _nothing(*a):
    pass


# ---------------------------------------------------------------- special plants

def arch_cactus(cv, S, gr, rng, soil):
    g = gr.g
    e = ease(g)
    col = (86, 160, 90)
    h = 40 + 190 * e
    w = 22 + 26 * e
    cv.rect(BX - w, soil - h, BX + w, soil, fill=col, outline=P.ol(col), width=2.5, radius=w)
    for i in (-0.5, 0, 0.5):
        cv.line([(BX + i * w, soil - h + w * 0.6), (BX + i * w, soil - 4)], shade(col, 0.8), 2)
    if e > 0.45:
        a = (e - 0.45) / 0.55
        for side, yy in ((-1, 0.55), (1, 0.35)):
            ax = BX + side * (w + 16 * a)
            cv.rect(BX + side * w * 0.5 - 10, soil - h * yy - 12, ax + side * 4, soil - h * yy + 12, fill=col, outline=P.ol(col), width=2.5, radius=12)
            cv.rect(ax - 14, soil - h * yy - 70 * a, ax + 14, soil - h * yy + 10, fill=col, outline=P.ol(col), width=2.5, radius=14)
    r = random.Random(9)
    for i in range(int(30 * e) + 6):
        x = BX + r.uniform(-w * 0.85, w * 0.85)
        y = soil - r.uniform(8, h - 6)
        cv.line([(x, y), (x + 5, y - 4)], (250, 250, 230), 1.2)
        cv.line([(x, y), (x - 5, y - 4)], (250, 250, 230), 1.2)
    if gr.bloom > 0:
        for dx in ((0,) if gr.bloom < 0.9 else (-14, 14)):
            P.flower(cv, BX + dx, soil - h - 6, 20, "daisy", (250, 110, 160), (250, 220, 90), gr.bloom)


def arch_lotus(cv, S, gr, rng, soil):
    g = gr.g
    e = ease(g)
    water = soil
    leaves = [(-150, 0.55, 60), (150, 0.5, 56), (-70, 0.9, 46), (90, 0.85, 50), (-200, 0.2, 40), (200, 0.25, 42)]
    for i, (dx, hf, r) in enumerate(leaves):
        if i > 1 + e * 5:
            continue
        x = BX + dx * (0.5 + 0.5 * e)
        y = water - hf * 120 * e + 8
        cv.line([(BX + dx * 0.2, H - 40), (x, y)], (110, 160, 70), 3)
        rr = r * (0.45 + 0.55 * e)
        cv.ellipse(x, y, rr, rr * 0.42, fill=(80, 160, 80), outline=(50, 110, 55), width=2)
        cv.ellipse(x, y - 2, rr * 0.12, rr * 0.06, fill=(150, 210, 120))
        for j in range(8):
            a = j * math.pi / 4
            cv.line([(x, y - 2), (x + math.cos(a) * rr * 0.9, y - 2 + math.sin(a) * rr * 0.38)], (110, 185, 100), 1.2)
    if gr.bloom > 0:
        fx, fy = BX + 10, water - 180 * e - 20
        cv.line([(BX, H - 40), (fx, fy + 20)], (110, 160, 70), 4)
        P.side_flower(cv, fx, fy, 46, "lotus", (245, 140, 170), (240, 210, 80), gr.bloom)
        if gr.k >= 14:
            px, py = BX - 80, water - 150
            cv.line([(BX - 40, H - 40), (px, py + 14)], (110, 160, 70), 3.5)
            cv.poly([(px - 20, py - 8), (px + 20, py - 8), (px + 10, py + 14), (px - 10, py + 14)],
                    fill=(150, 200, 90), outline=(90, 140, 60), width=2)
            cv.ellipse(px, py - 8, 20, 6, fill=(170, 215, 110), outline=(90, 140, 60), width=2)
            for j in range(-2, 3):
                cv.circle(px + j * 7, py - 8, 2.2, fill=(90, 120, 60))


def arch_papaya(cv, S, gr, rng, soil):
    g = gr.g
    e = ease(g)
    h = 70 + 200 * e
    col = (150, 140, 110)
    cv.tapered([(BX, soil), (BX + 2, soil - h * 0.5), (BX, soil - h)], 16 + 10 * e, 8, col, outline=P.ol(col))
    for i in range(int(3 + 6 * e)):
        y = soil - h * (0.15 + 0.1 * i)
        if y > soil - h * 0.92:
            cv.line([(BX - 6, y), (BX + 6, y + 3)], shade(col, 0.75), 1.5)
    n = int(3 + 5 * e)
    for i in range(n):
        a = -math.pi / 2 + (i - (n - 1) / 2) * (2.6 / max(1, n - 1))
        P.palmate(cv, BX, soil - h, a, 28 + 26 * e, (80, 160, 60), lobes=7, depth=0.45, petiole=40 + 40 * e)
    if gr.bloom > 0 and gr.ripe < 0.9:
        for dx in (-10, 10):
            P.flower(cv, BX + dx, soil - h + 20, 7, "star5", (255, 250, 230), (250, 200, 80), gr.bloom)
    if gr.ripe > 0:
        for (dx, dy) in ((-16, 30), (16, 34), (0, 60), (-18, 70), (18, 72)):
            fruit(cv, S, BX + dx * 1.4, soil - h + dy * 1.2 + 14, 54 * (0.4 + 0.6 * gr.ripe), gr.ripe)


def arch_pitaya(cv, S, gr, rng, soil):
    g = gr.g
    e = ease(g)
    Hs = 240
    support(cv, "post", soil, Hs)
    col = (90, 170, 90)
    h = Hs * min(1.0, e * 1.2)
    cv.line([(BX - 16, soil), (BX - 16, soil - h)], col, 14)
    cv.line([(BX - 16, soil), (BX - 16, soil - h)], shade(col, 0.8), 3)
    arms = []
    if e > 0.6:
        a = (e - 0.6) / 0.4
        for side in (-1, 1):
            for j in range(3):
                ang = -math.pi / 2 + side * (0.8 + j * 0.55)
                pts = bezier((BX, soil - Hs), (BX + side * 60 * a, soil - Hs - 40 * a), (BX + side * (70 + j * 30) * a, soil - Hs + (30 + j * 50) * a), n=10)
                cv.line(pts, col, 12)
                cv.line(pts, shade(col, 0.8), 3)
                for p in pts[2::3]:
                    cv.line([(p[0] - 5, p[1]), (p[0] + 5, p[1])], (240, 240, 200), 1.2)
                arms.append(pts[-1])
    if gr.bloom > 0 and gr.ripe < 0.9:
        for p in arms[::2]:
            P.flower(cv, p[0], p[1] + 10, 22, "daisy", (255, 252, 235), (245, 225, 120), gr.bloom)
    if gr.ripe > 0:
        for p in arms[::2] + arms[1::4]:
            fruit(cv, S, p[0], p[1] + 26, 44 * (0.4 + 0.6 * gr.ripe), gr.ripe)


def arch_lily(cv, S, gr, rng, soil):
    """Tall single stems with leaves along them and big flowers at the top."""
    g = gr.g
    e = ease(g)
    col = S.get("leaf_col", (80, 160, 70))
    under = S.get("under")
    if under:
        under(cv, BX, soil, e, gr)
    stems = S.get("stems", [(-14, 1.0), (18, 0.85)])
    for (dx, f) in stems:
        h = S.get("height", 300) * e * f
        top = (BX + dx * 1.5, soil - h)
        pts = bezier((BX + dx, soil), (BX + dx * 0.8, soil - h * 0.5), top, n=14)
        cv.line(pts, S.get("stem_col", P.STEM), S.get("stem_w", 4))
        nl = S.get("leaves", 8)
        for j in range(nl):
            t = 0.15 + 0.75 * j / nl
            p = pts[int(t * 13)]
            side = 1 if j % 2 else -1
            P.leaf(cv, p[0], p[1], -math.pi / 2 + side * S.get("leaf_ang", 1.0), S.get("leaf_len", 40) * (0.6 + 0.4 * e),
                   S.get("leaf_len", 40) * S.get("leaf_w", 0.25), col, S.get("leaf", "lance"), bend=0.2 * side)
        fl = S.get("flower")
        if fl and gr.bloom > 0:
            nfl = S.get("flower_n", 2)
            for j in range(nfl):
                a = -math.pi / 2 + (j - (nfl - 1) / 2) * 0.9
                fx, fy = top[0] + math.cos(a) * 26 * (nfl > 1), top[1] + math.sin(a) * 10 + (12 if nfl > 1 else 0)
                if nfl > 1:
                    cv.line([top, (fx, fy)], S.get("stem_col", P.STEM), 2.5)
                if fl[0] in ("lily", "tulip", "bell", "cup", "lotus"):
                    P.side_flower(cv, fx, fy, S.get("flower_size", 30), fl[0], fl[1], fl[2], gr.bloom,
                                  ang=-math.pi / 2 + (j - (nfl - 1) / 2) * 0.7)
                else:
                    P.flower(cv, fx, fy, S.get("flower_size", 30), fl[0], fl[1], fl[2], gr.bloom)
        head = S.get("head")
        if head:
            head(cv, top[0], top[1], gr, col, pts)


def arch_spikes(cv, S, gr, rng, soil):
    """Lavender: a rounded clump of narrow grey leaves with many flower spikes."""
    g = gr.g
    e = ease(g)
    col = (130, 170, 130)
    n = int(8 + 22 * e)
    for i in range(n):
        a = -math.pi / 2 + (i / max(1, n - 1) - 0.5) * 2.4
        P.leaf(cv, BX, soil, a, (30 + 90 * e) * (1 - 0.3 * abs(i / max(1, n - 1) - 0.5)), 8, col, "strap", vein=False)
    if gr.bloom > 0:
        m = 15
        for i in range(m):
            a = -math.pi / 2 + (i / (m - 1) - 0.5) * 1.6
            ln = 120 + 70 * (1 - abs(i / (m - 1) - 0.5) * 2)
            x0, y0 = BX + math.cos(a) * 60, soil + math.sin(a) * 60
            P.spike(cv, x0, y0, ln * (0.7 + 0.3 * gr.bloom), a, mix((150, 190, 140), (150, 100, 200), gr.bloom), r=3.6)


ARCH = {
    "bush": arch_bush, "tree": arch_tree, "vine_ground": arch_vine_ground, "vine_climb": arch_vine_climb,
    "rosette": arch_rosette, "grass": arch_grass, "cactus": arch_cactus, "lotus": arch_lotus,
    "papaya": arch_papaya, "pitaya": arch_pitaya, "lily": arch_lily, "spikes": arch_spikes,
}
