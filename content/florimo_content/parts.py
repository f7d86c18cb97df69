"""Plant parts shared by the stage pictures and the plant icons: leaves, flowers, produce."""
import math

from .draw import bezier, mix, polar_shape, rot, shade, star_points

GREEN = (96, 178, 62)
DARK_GREEN = (52, 128, 50)
STEM = (88, 150, 52)
BROWN = (132, 86, 48)
OUTLINE_F = 0.62


def ol(c):
    return shade(c, OUTLINE_F)


# ---------------------------------------------------------------- leaves

def _profile(kind, t):
    if kind == "oval":
        return math.sin(math.pi * t) ** 0.85
    if kind == "lance":
        return math.sin(math.pi * t ** 0.7) ** 1.1
    if kind == "heart":
        return math.sin(math.pi * (0.18 + 0.82 * t)) ** 0.6
    if kind == "strap":
        return min(1.0, 5 * t) * (1 - t ** 3)
    if kind == "round":
        return math.sqrt(max(0.0, 1 - (2 * t - 1) ** 2))
    if kind == "lobed":
        return math.sin(math.pi * t) ** 0.85 * (0.72 + 0.28 * abs(math.cos(3.5 * math.pi * t)))
    if kind == "serrate":
        return math.sin(math.pi * t) ** 0.85 * (0.86 + 0.14 * ((t * 9) % 1.0))
    if kind == "spade":
        return math.sin(math.pi * (0.1 + 0.9 * t) ** 0.8) ** 0.7
    if kind == "frilly":
        return math.sin(math.pi * t) ** 0.6 * (0.85 + 0.15 * math.sin(t * 40))
    return math.sin(math.pi * t)


def leaf(cv, x, y, ang, length, width, col, kind="oval", bend=0.0, vein=True, n=26):
    """A simple leaf from its base (x, y) towards the angle `ang` (0 right, -pi/2 up)."""
    if length < 1.5:
        return
    ux, uy = math.cos(ang), math.sin(ang)
    px, py = -uy, ux
    left, right, axis = [], [], []
    for i in range(n + 1):
        t = i / n
        bx = x + ux * length * t + px * bend * length * t * t
        by = y + uy * length * t + py * bend * length * t * t
        # local normal follows the bend
        dx = ux + px * bend * 2 * t
        dy = uy + py * bend * 2 * t
        d = math.hypot(dx, dy) or 1
        nx, ny = -dy / d, dx / d
        w = width / 2.0 * _profile(kind, t)
        left.append((bx + nx * w, by + ny * w))
        right.append((bx - nx * w, by - ny * w))
        axis.append((bx, by))
    cv.poly(left + right[::-1], fill=col, outline=ol(col), width=max(1.0, min(2.2, width / 14)))
    if vein and length > 14:
        cv.line(axis[1:int(n * 0.85)], shade(col, 0.78), width=max(0.8, min(1.8, width / 20)))


def palmate(cv, x, y, ang, r, col, lobes=5, depth=0.22, petiole=None):
    """A broad lobed leaf (pumpkin, melon, cotton) on a petiole from (x, y)."""
    pl = petiole if petiole is not None else r * 0.9
    cx, cy = x + math.cos(ang) * (pl + r * 0.8), y + math.sin(ang) * (pl + r * 0.8)
    cv.line([(x, y), (cx - math.cos(ang) * r * 0.6, cy - math.sin(ang) * r * 0.6)], ol(col), max(1.5, r / 12))

    def rf(a):
        rel = a - ang
        lobe = abs(math.cos(rel * lobes / 2.0))
        notch = 1.0 - 0.55 * math.exp(-((math.cos(rel) + 1) * 6))
        return r * (1 - depth + depth * lobe) * notch

    pts = polar_shape(cx, cy, rf, n=90)
    cv.poly(pts, fill=col, outline=ol(col), width=max(1.2, r / 22))
    for i in range(lobes):
        a = ang + math.pi + (i - (lobes - 1) / 2.0) * (2 * math.pi / (lobes + 1)) + math.pi
        cv.line([(cx - math.cos(ang) * r * 0.5, cy - math.sin(ang) * r * 0.5),
                 (cx + math.cos(a) * r * 0.8, cy + math.sin(a) * r * 0.8)], shade(col, 0.8), max(0.8, r / 28))


def pinnate(cv, x, y, ang, length, lsize, col, pairs=3, kind="oval", stalk=None):
    """A compound leaf: leaflets in pairs along a rachis and one at its tip."""
    sc = stalk or shade(col, 0.8)
    ex, ey = x + math.cos(ang) * length, y + math.sin(ang) * length
    cv.line([(x, y), (ex, ey)], sc, max(1.0, lsize / 8))
    for i in range(pairs):
        t = 0.3 + 0.6 * i / max(1, pairs)
        bx, by = x + (ex - x) * t, y + (ey - y) * t
        s = lsize * (0.75 + 0.25 * t)
        for side in (-1, 1):
            leaf(cv, bx, by, ang + side * 1.0, s, s * 0.55, col, kind)
    leaf(cv, ex, ey, ang, lsize * 1.05, lsize * 0.6, col, kind)


def trifoliate(cv, x, y, ang, length, lsize, col, kind="oval", four=False):
    ex, ey = x + math.cos(ang) * length, y + math.sin(ang) * length
    cv.line([(x, y), (ex, ey)], shade(col, 0.8), max(1.0, lsize / 8))
    angles = (-0.9, -0.3, 0.3, 0.9) if four else (-0.85, 0.0, 0.85)
    for a in angles:
        leaf(cv, ex, ey, ang + a, lsize, lsize * 0.6, col, kind)


def feather(cv, x, y, ang, length, col, density=5, width=1.6):
    """Finely cut leaf (carrot, fennel, coriander): branching thin segments."""
    ex, ey = x + math.cos(ang) * length, y + math.sin(ang) * length
    cv.line([(x, y), (ex, ey)], shade(col, 0.85), width * 1.3)
    for i in range(1, density + 1):
        t = i / (density + 1)
        bx, by = x + (ex - x) * t, y + (ey - y) * t
        sl = length * 0.42 * (1 - t * 0.55)
        for side in (-1, 1):
            a = ang + side * 0.85
            sx, sy = bx + math.cos(a) * sl, by + math.sin(a) * sl
            cv.line([(bx, by), (sx, sy)], col, width)
            for j in (0.45, 0.8):
                qx, qy = bx + (sx - bx) * j, by + (sy - by) * j
                for s2 in (-1, 1):
                    a2 = a + s2 * 0.7
                    cv.line([(qx, qy), (qx + math.cos(a2) * sl * 0.35, qy + math.sin(a2) * sl * 0.35)], col, width)
    for s2 in (-0.4, 0, 0.4):
        cv.line([(ex, ey), (ex + math.cos(ang + s2) * length * 0.15, ey + math.sin(ang + s2) * length * 0.15)], col, width)


def lacy(cv, x, y, ang, length, col, lobes=3):
    """Coriander-like leaf: round, deeply toothed leaflets along a stalk."""
    ex, ey = x + math.cos(ang) * length, y + math.sin(ang) * length
    cv.line([(x, y), (ex, ey)], shade(col, 0.85), 1.6)
    r = length * 0.22
    for i in range(lobes):
        t = 0.45 + 0.55 * i / max(1, lobes - 1)
        bx, by = x + (ex - x) * t, y + (ey - y) * t
        rr = r * (1.0 - 0.3 * (i / max(1, lobes - 1)))
        pts = polar_shape(bx, by, lambda a: rr * (0.7 + 0.3 * abs(math.cos(a * 3.5))), n=40)
        cv.poly(pts, fill=col, outline=ol(col), width=1.0)


# ---------------------------------------------------------------- flowers

def bud(cv, x, y, r, col, ang=-math.pi / 2):
    cv.ellipse(x, y, r * 0.55, r * 0.8, fill=col, outline=ol(col), width=1.2)
    for s in (-1, 1):
        leaf(cv, x + math.cos(ang + math.pi) * r * 0.6, y - math.sin(ang + math.pi) * r * 0.6 + r * 0.2,
             ang + s * 0.45, r * 0.9, r * 0.45, GREEN, "lance", vein=False)


def flower(cv, x, y, r, style, col, centre=(250, 210, 60), opening=1.0):
    """A flower seen from the front (or the side for cup shapes); opening < 0.4 gives a bud."""
    if r < 1:
        return
    if opening < 0.4:
        bud(cv, x, y, r * 0.55, mix(GREEN, col, 0.6))
        return
    r = r * (0.6 + 0.4 * min(1.0, opening))
    oc = ol(col)
    if style in ("simple5", "blossom"):
        n = 5
        for i in range(n):
            a = -math.pi / 2 + i * 2 * math.pi / n
            cv.ellipse(x + math.cos(a) * r * 0.52, y + math.sin(a) * r * 0.52, r * 0.5, r * 0.5,
                       fill=col, outline=oc, width=1.0)
        cv.circle(x, y, r * 0.3, fill=centre, outline=ol(centre), width=1.0)
    elif style == "star5":
        cv.poly(star_points(x, y, r, r * 0.45, 5), fill=col, outline=oc, width=1.2)
        cv.circle(x, y, r * 0.28, fill=centre, outline=ol(centre), width=1.0)
    elif style == "cross4":
        for i in range(4):
            a = math.pi / 4 + i * math.pi / 2
            cv.ellipse(x + math.cos(a) * r * 0.45, y + math.sin(a) * r * 0.45, r * 0.42, r * 0.42,
                       fill=col, outline=oc, width=0.8)
        cv.circle(x, y, r * 0.2, fill=centre)
    elif style == "rose":
        cv.circle(x, y, r, fill=col, outline=oc, width=1.6)
        for i in range(5):
            a = -math.pi / 2 + i * 2 * math.pi / 5
            cv.ellipse(x + math.cos(a) * r * 0.55, y + math.sin(a) * r * 0.55, r * 0.5, r * 0.45,
                       fill=col, outline=oc, width=1.2)
        cv.circle(x, y, r * 0.62, fill=shade(col, 1.08), outline=oc, width=1.2)
        pts = [(x + math.cos(t * 1.1) * r * 0.05 * t, y + math.sin(t * 1.1) * r * 0.05 * t) for t in range(1, 11)]
        cv.line(pts, oc, max(1.0, r / 12))
    elif style == "peony":
        for layer, (rr, f) in enumerate(((1.0, 1.0), (0.75, 1.08), (0.5, 1.16))):
            n = 8 - layer
            for i in range(n):
                a = i * 2 * math.pi / n + layer * 0.4
                cv.ellipse(x + math.cos(a) * r * rr * 0.55, y + math.sin(a) * r * rr * 0.55, r * rr * 0.48,
                           r * rr * 0.42, fill=shade(col, f), outline=oc, width=1.0)
        cv.circle(x, y, r * 0.18, fill=centre)
    elif style == "daisy":
        for layer, (rr, f) in enumerate(((1.0, 1.0), (0.72, 1.1))):
            n = 16
            for i in range(n):
                a = i * 2 * math.pi / n + layer * 0.2
                ex, ey = x + math.cos(a) * r * rr, y + math.sin(a) * r * rr
                leaf(cv, x, y, a, r * rr, r * 0.28, shade(col, f), "oval", vein=False, n=10)
        cv.circle(x, y, r * 0.3, fill=centre, outline=ol(centre), width=1.0)
    elif style == "hibiscus":
        for i in range(5):
            a = -math.pi / 2 + i * 2 * math.pi / 5
            pts = polar_shape(x + math.cos(a) * r * 0.5, y + math.sin(a) * r * 0.5,
                              lambda b: r * 0.55 * (0.9 + 0.1 * math.cos(b * 6)), n=30)
            cv.poly(pts, fill=col, outline=oc, width=1.2)
        cv.circle(x, y, r * 0.25, fill=shade(col, 0.75))
        cv.line([(x, y), (x + r * 0.35, y - r * 0.45)], (250, 240, 200), max(1.5, r / 10))
        cv.circle(x + r * 0.35, y - r * 0.45, r * 0.08, fill=(250, 220, 80))
    elif style == "trumpet":
        pts = polar_shape(x, y, lambda a: r * (0.92 + 0.08 * math.cos(5 * a)), n=60)
        cv.poly(pts, fill=col, outline=oc, width=1.4)
        for i in range(5):
            a = -math.pi / 2 + i * 2 * math.pi / 5
            cv.line([(x, y), (x + math.cos(a) * r * 0.9, y + math.sin(a) * r * 0.9)], shade(col, 1.25), max(1, r / 10))
        cv.circle(x, y, r * 0.35, fill=(255, 255, 250), outline=None)
        cv.circle(x, y, r * 0.12, fill=centre)
    elif style == "narcissus":
        for i in range(6):
            a = -math.pi / 2 + i * math.pi / 3
            leaf(cv, x, y, a, r, r * 0.55, col, "oval", vein=False, n=12)
        cv.circle(x, y, r * 0.38, fill=centre, outline=ol(centre), width=1.2)
        cv.circle(x, y, r * 0.22, fill=shade(centre, 0.85))
    elif style == "umbel":
        for i in range(7):
            a = i * 2 * math.pi / 7
            cv.line([(x, y + r * 0.6), (x + math.cos(a) * r * 0.75, y + math.sin(a) * r * 0.45)], STEM, 1.0)
        for i in range(12):
            a = i * 2.4
            rr = r * (0.25 + 0.65 * ((i * 0.37) % 1.0))
            cv.circle(x + math.cos(a) * rr, y + math.sin(a) * rr * 0.6, max(1.4, r * 0.16), fill=col, outline=oc, width=0.6)
    elif style == "cluster4":
        for i in range(9):
            a = i * 2.4
            rr = r * (0.15 + 0.75 * ((i * 0.41) % 1.0))
            flower(cv, x + math.cos(a) * rr, y + math.sin(a) * rr * 0.8, r * 0.36, "cross4", col, shade(col, 0.8))
    else:
        cv.circle(x, y, r, fill=col, outline=oc)


def side_flower(cv, x, y, r, style, col, centre=(250, 210, 60), opening=1.0, ang=-math.pi / 2):
    """Flowers seen from the side, opening upwards (tulip, lotus, lily)."""
    if opening < 0.4:
        bud(cv, x, y, r * 0.6, mix(GREEN, col, 0.7))
        return
    r = r * (0.6 + 0.4 * min(1.0, opening))
    oc = ol(col)
    if style == "tulip":
        cv.ellipse(x, y, r * 0.62, r * 0.75, fill=col, outline=oc, width=1.5)
        cv.poly([(x - r * 0.62, y), (x - r * 0.55, y - r * 1.0), (x - r * 0.2, y - r * 0.55), (x, y - r * 1.05),
                 (x + r * 0.2, y - r * 0.55), (x + r * 0.55, y - r * 1.0), (x + r * 0.62, y)], fill=col, outline=oc, width=1.5)
        cv.line([(x, y - r * 0.9), (x, y + r * 0.5)], shade(col, 0.8), max(1, r / 14))
        cv.ellipse(x - r * 0.3, y - r * 0.2, r * 0.12, r * 0.35, fill=shade(col, 1.25))
    elif style == "lotus":
        spread = 0.35 + 0.5 * opening
        for layer, (rr, f) in enumerate(((1.0, 1.0), (0.8, 1.12), (0.6, 1.22))):
            for i in range(-2, 3):
                a = -math.pi / 2 + i * spread * (0.55 - 0.1 * layer)
                leaf(cv, x, y + r * 0.3, a, r * rr * 1.15, r * 0.55 * rr, mix(shade(col, f), (255, 245, 245), 0.15 * layer),
                     "oval", vein=False, n=14)
        cv.ellipse(x, y - r * 0.15, r * 0.28, r * 0.14, fill=(240, 210, 80), outline=ol((240, 210, 80)), width=1)
    elif style == "lily":
        for i in (-2, -1, 1, 2, 0):
            a = ang + i * 0.42
            leaf(cv, x, y, a, r * 1.2, r * 0.5, col if i != 0 else shade(col, 1.1), "lance", bend=0.25 * (1 if i > 0 else -1), n=16)
        for i in (-1, 0, 1):
            cv.line([(x, y), (x + math.cos(ang + i * 0.2) * r * 1.05, y + math.sin(ang + i * 0.2) * r * 1.05)], (120, 160, 60), 1.0)
            cv.circle(x + math.cos(ang + i * 0.2) * r * 1.05, y + math.sin(ang + i * 0.2) * r * 1.05, max(1.5, r * 0.07), fill=(190, 90, 30))
    elif style == "bell":
        cv.poly([(x - r * 0.35, y - r * 0.5), (x + r * 0.35, y - r * 0.5), (x + r * 0.6, y + r * 0.5),
                 (x - r * 0.6, y + r * 0.5)], fill=col, outline=oc, width=1.2)
        cv.ellipse(x, y + r * 0.5, r * 0.6, r * 0.18, fill=shade(col, 1.15), outline=oc, width=1.0)
    elif style == "cup":
        cv.ellipse(x, y, r * 0.5, r * 0.4, fill=col, outline=oc, width=1.2)
        cv.circle(x, y - r * 0.1, r * 0.18, fill=centre)
    else:
        flower(cv, x, y, r, style, col, centre, opening)


def spike(cv, x, y, length, ang, col, r=3.2, n=9):
    """Flower spike (lavender) from its base along the angle."""
    ux, uy = math.cos(ang), math.sin(ang)
    cv.line([(x, y), (x + ux * length, y + uy * length)], (120, 150, 90), 1.4)
    for i in range(n):
        t = 0.35 + 0.65 * i / max(1, n - 1)
        cx, cy = x + ux * length * t, y + uy * length * t
        rr = r * (1.15 - 0.45 * t)
        for s in (-1, 1):
            cv.circle(cx + (-uy) * rr * 0.7 * s, cy + ux * rr * 0.7 * s, rr, fill=col, outline=ol(col), width=0.7)


# ---------------------------------------------------------------- produce

def highlight(cv, x, y, rx, ry):
    cv.ellipse(x, y, rx, ry, fill=(255, 255, 255, 110))


def calyx(cv, x, y, r, col=DARK_GREEN, n=5):
    cv.poly(star_points(x, y, r, r * 0.35, n), fill=col, outline=ol(col), width=1.0)


def round_fruit(cv, x, y, r, col, calyx_r=0.0, stalk=0.0, leafy=False, crown=False, cleft=False,
                dimples=False, bumps=False, spots=None):
    oc = ol(col)
    if stalk:
        cv.line([(x, y - r * 0.8), (x + r * 0.15, y - r - stalk)], BROWN, max(1.2, r / 7))
        if leafy:
            leaf(cv, x + r * 0.1, y - r - stalk * 0.6, -0.4, r * 0.9, r * 0.45, GREEN, "oval")
    if cleft:
        cv.ellipse(x - r * 0.08, y, r * 0.95, r, fill=col, outline=oc, width=max(1.2, r / 10))
        cv.line(bezier((x + r * 0.05, y - r * 0.9), (x - r * 0.35, y), (x + r * 0.05, y + r * 0.9)), shade(col, 0.8), max(1, r / 12))
    else:
        cv.circle(x, y, r, fill=col, outline=oc, width=max(1.2, r / 10))
    if bumps:
        for i in range(14):
            a = i * 2.39
            rr = r * 0.72 * math.sqrt((i + 0.5) / 14)
            cv.circle(x + math.cos(a) * rr, y + math.sin(a) * rr, max(1.0, r * 0.13), fill=shade(col, 0.86))
    if dimples:
        for i in range(9):
            a = i * 2.39
            rr = r * 0.7 * math.sqrt((i + 0.5) / 9)
            cv.circle(x + math.cos(a) * rr, y + math.sin(a) * rr, max(0.6, r * 0.04), fill=shade(col, 0.85))
    if spots:
        for i in range(10):
            a = i * 2.39
            rr = r * 0.8 * math.sqrt((i + 0.5) / 10)
            cv.circle(x + math.cos(a) * rr, y + math.sin(a) * rr, max(0.8, r * 0.05), fill=spots)
    highlight(cv, x - r * 0.38, y - r * 0.38, r * 0.22, r * 0.16)
    if calyx_r:
        calyx(cv, x, y - r * 0.85, r * calyx_r)
    if crown:
        for i in range(-2, 3):
            leaf(cv, x, y - r * 0.85, -math.pi / 2 + i * 0.35, r * 0.45, r * 0.22, shade(col, 0.8), "lance", vein=False)


def long_fruit(cv, x, y, length, width, col, ang=math.pi / 2, curve=0.15, cap=None, bumps=False, stripes=None, tip_col=None):
    """An elongated fruit hanging from (x, y) along `ang` (cucumber, eggplant, chili)."""
    leaf(cv, x, y, ang, length, width, col, "round" if not tip_col else "lance", bend=curve, vein=False, n=28)
    ux, uy = math.cos(ang), math.sin(ang)
    if bumps:
        for i in range(1, 8):
            t = i / 8.5
            px, py = x + ux * length * t, y + uy * length * t
            for s in (-1, 1):
                cv.circle(px - uy * s * width * 0.22 + (-uy) * curve * length * t * t,
                          py + ux * s * width * 0.22 + ux * curve * length * t * t, max(0.8, width * 0.05), fill=(240, 250, 200))
    if stripes:
        cv.line([(x + ux * length * 0.15 - uy * width * 0.15, y + uy * length * 0.15 + ux * width * 0.15),
                 (x + ux * length * 0.8 - uy * (width * 0.1 - curve * length * 0.6),
                  y + uy * length * 0.8 + ux * (width * 0.1 - curve * length * 0.6))], stripes, max(1, width / 10))
    cv.ellipse(x + ux * length * 0.3 - uy * width * 0.18, y + uy * length * 0.3 + ux * width * 0.18,
               max(1, width * 0.09), max(1, width * 0.09), fill=(255, 255, 255, 120))
    if cap:
        calyx(cv, x + ux * 2, y + uy * 2, width * 0.55, cap)
        cv.line([(x, y), (x - ux * width * 0.4, y - uy * width * 0.4)], cap, max(1.5, width / 6))


def pod(cv, x, y, length, width, col, ang=math.pi / 2, seeds=3, curve=0.1, fuzzy=False, seed_col=None):
    leaf(cv, x, y, ang, length, width, col, "strap", bend=curve, vein=False, n=20)
    ux, uy = math.cos(ang), math.sin(ang)
    for i in range(seeds):
        t = (i + 0.8) / (seeds + 0.6)
        px = x + ux * length * t + (-uy) * curve * length * t * t
        py = y + uy * length * t + ux * curve * length * t * t
        cv.ellipse(px, py, width * 0.32, width * 0.32, fill=seed_col or shade(col, 1.08), outline=ol(col), width=0.8)
    if fuzzy:
        for i in range(10):
            t = (i + 0.5) / 10
            px = x + ux * length * t + (-uy) * curve * length * t * t
            py = y + uy * length * t + ux * curve * length * t * t
            for s in (-1, 1):
                cv.line([(px - uy * s * width * 0.45, py + ux * s * width * 0.45),
                         (px - uy * s * width * 0.62, py + ux * s * width * 0.62)], (200, 190, 140), 0.8)


def melon(cv, x, y, rx, ry, col, ang=0.0, pattern=None, pat_col=None):
    """A big melon lying on its side; pattern: 'net', 'stripes', 'speckle', 'ribs'."""
    oc = ol(col)
    cv.ellipse(x, y, rx, ry, fill=col, outline=oc, width=max(1.5, ry / 12))
    pc = pat_col or shade(col, 0.8)
    if pattern == "net":
        for i in range(-3, 4):
            cv.line(bezier((x + i * rx * 0.25 - rx * 0.1, y - ry * 0.92), (x + i * rx * 0.3 + rx * 0.2, y),
                           (x + i * rx * 0.25 - rx * 0.1, y + ry * 0.92), n=10), pc, max(1, ry / 22))
            cv.line(bezier((x - rx * 0.92, y + i * ry * 0.25), (x, y + i * ry * 0.3 - ry * 0.1),
                           (x + rx * 0.92, y + i * ry * 0.25), n=10), pc, max(1, ry / 22))
    elif pattern == "stripes":
        for i in (-2, -1, 0, 1, 2):
            cv.line(bezier((x - rx * 0.85, y + i * ry * 0.1), (x, y + i * ry * 0.42), (x + rx * 0.85, y + i * ry * 0.1), n=14),
                    pc, max(1.2, ry / 9))
    elif pattern == "speckle":
        for i in range(22):
            a = i * 2.39
            rr = 0.85 * math.sqrt((i + 0.5) / 22)
            cv.circle(x + math.cos(a) * rr * rx, y + math.sin(a) * rr * ry, max(0.8, ry * 0.04), fill=pc)
    elif pattern == "ribs":
        for i in (-0.55, -0.2, 0.2, 0.55):
            cv.line(bezier((x + i * rx * 0.4, y - ry * 0.95), (x + i * rx * 1.6, y), (x + i * rx * 0.4, y + ry * 0.95), n=14),
                    pc, max(1.2, ry / 12))
    highlight(cv, x - rx * 0.45, y - ry * 0.45, rx * 0.18, ry * 0.12)


def root_taproot(cv, x, y, length, width, col, hairs=True):
    """A carrot-like root growing down from the soil line at (x, y)."""
    leaf(cv, x, y - width * 0.15, math.pi / 2, length, width, col, "lance", vein=False, n=24)
    for i in range(1, 6):
        t = i / 6.5
        w = width * 0.5 * math.sin(math.pi * t ** 0.7) ** 1.1
        yy = y + length * t
        cv.line([(x - w * 0.8, yy), (x - w * 0.2, yy + 2)], shade(col, 0.8), 1.2)
        cv.line([(x + w * 0.3, yy + length * 0.05), (x + w * 0.85, yy + length * 0.05 - 1)], shade(col, 0.8), 1.2)
    if hairs:
        cv.line([(x, y + length * 0.95), (x + 2, y + length * 1.1)], shade(col, 0.7), 1.0)


def bulb(cv, x, y, r, col, stripes=None, cloves=False):
    """An onion/garlic bulb centred at (x, y)."""
    pts = []
    for i in range(48):
        a = i * 2 * math.pi / 48
        rr = r * (1.0 - 0.35 * max(0.0, -math.sin(a)) ** 3)
        px = x + math.cos(a) * rr
        py = y + math.sin(a) * rr * 0.95
        if math.sin(a) < -0.8:
            px = x + math.cos(a) * rr * 0.4
        pts.append((px, py))
    cv.poly(pts, fill=col, outline=ol(col), width=max(1.2, r / 12))
    sc = stripes or shade(col, 0.82)
    for s in (-0.55, -0.2, 0.2, 0.55):
        cv.line(bezier((x + s * r * 0.3, y - r * 0.85), (x + s * r * 1.5, y), (x + s * r * 0.5, y + r * 0.9), n=12), sc, max(1.0, r / 16))
    if cloves:
        cv.line([(x, y - r * 0.8), (x, y + r * 0.9)], shade(col, 0.8), max(1, r / 14))
    for i in range(-2, 3):
        cv.line([(x + i * r * 0.12, y + r * 0.92), (x + i * r * 0.2, y + r * 1.15)], (200, 180, 140), 1.0)
    highlight(cv, x - r * 0.35, y - r * 0.2, r * 0.15, r * 0.25)


def tuber(cv, x, y, rx, ry, col, eyes=True, ang=0.0):
    pts = polar_shape(x, y, lambda a: 1.0, n=40)
    pts = []
    for i in range(40):
        a = i * 2 * math.pi / 40
        wob = 1 + 0.07 * math.sin(3 * a + x)
        px, py = rot(math.cos(a) * rx * wob, math.sin(a) * ry * wob, ang)
        pts.append((x + px, y + py))
    cv.poly(pts, fill=col, outline=ol(col), width=max(1.2, ry / 8))
    if eyes:
        for (ex, ey) in ((-0.4, -0.2), (0.3, 0.25), (0.45, -0.3), (-0.1, 0.35)):
            px, py = rot(ex * rx, ey * ry, ang)
            cv.ellipse(x + px, y + py, max(1, rx * 0.07), max(0.8, ry * 0.06), fill=shade(col, 0.7))
    highlight(cv, x - rx * 0.4, y - ry * 0.35, rx * 0.15, ry * 0.12)


def grain_ear(cv, x, y, length, ang, col, awns=True, width=None, droop=0.0):
    """A wheat-like ear from its base (x, y) along `ang`."""
    w = width or length * 0.24
    n = 7
    ux, uy = math.cos(ang), math.sin(ang)
    for i in range(n):
        t = 0.1 + 0.85 * i / (n - 1)
        px = x + ux * length * t + (-uy) * droop * length * t * t
        py = y + uy * length * t + ux * droop * length * t * t
        for s in (-1, 1):
            ex, ey = px + (-uy) * w * 0.35 * s, py + ux * w * 0.35 * s
            cv.ellipse(ex, ey, w * 0.32, w * 0.22, fill=col, outline=ol(col), width=0.9)
            if awns:
                a = ang + s * 0.35
                cv.line([(ex, ey), (ex + math.cos(a) * length * 0.4, ey + math.sin(a) * length * 0.4)], shade(col, 0.85), 0.8)
    cv.ellipse(x + ux * length, y + uy * length, w * 0.25, w * 0.25, fill=col, outline=ol(col), width=0.8)


def panicle(cv, x, y, length, col, droop=0.6, grains=14, r=2.6, side=1):
    """A drooping panicle (rice, millet strings) hanging from a stem tip at (x, y)."""
    pts = bezier((x, y), (x + side * length * 0.6, y - length * 0.25), (x + side * length * (0.9 - droop * 0.3), y + length * droop), n=grains)
    cv.line(pts, shade(col, 0.8), 1.2)
    for i, (px, py) in enumerate(pts[2:]):
        for s in (-1, 1):
            cv.ellipse(px + s * r * 0.9, py + r * 0.3, r, r * 0.7, fill=col, outline=ol(col), width=0.7)


def cob(cv, x, y, length, width, ang, husk=(150, 200, 90), kernel=(250, 200, 40), ripe=1.0):
    """A corn cob on the stalk with husk leaves open at the tip."""
    ux, uy = math.cos(ang), math.sin(ang)
    leaf(cv, x, y, ang, length, width * 1.15, husk, "lance", vein=False)
    if ripe > 0.5:
        tx, ty = x + ux * length * 0.25, y + uy * length * 0.25
        leaf(cv, tx, ty, ang, length * 0.7, width * 0.85, kernel, "oval", vein=False)
        for i in range(1, 7):
            t = 0.1 + i * 0.12
            for s in (-1, 0, 1):
                px = tx + ux * length * 0.7 * t - uy * width * 0.22 * s
                py = ty + uy * length * 0.7 * t + ux * width * 0.22 * s
                cv.circle(px, py, max(1.0, width * 0.09), fill=shade(kernel, 1.12), outline=ol(kernel), width=0.6)
        for s in (-1, 1):
            leaf(cv, x, y, ang + s * 0.12, length * 0.55, width * 0.6, shade(husk, 0.9), "lance", vein=False)
    for i in range(3):
        a = ang + (i - 1) * 0.25
        cv.line([(x + ux * length, y + uy * length), (x + ux * length + math.cos(a) * length * 0.22,
                                                     y + uy * length + math.sin(a) * length * 0.22)], (170, 110, 60), 1.2)


def cotton_boll(cv, x, y, r, opened=1.0):
    if opened < 0.5:
        cv.ellipse(x, y, r * 0.6, r * 0.75, fill=(120, 170, 70), outline=ol((120, 170, 70)), width=1.2)
        return
    for i in range(4):
        a = -math.pi / 2 + i * math.pi / 2 + math.pi / 4
        leaf(cv, x, y + r * 0.4, a + math.pi * 0.0, r * 0.9, r * 0.55, (120, 80, 50), "oval", vein=False)
    for (dx, dy, rr) in ((-0.45, 0.0, 0.55), (0.45, 0.0, 0.55), (0.0, -0.4, 0.6), (0.0, 0.25, 0.55)):
        cv.circle(x + dx * r, y + dy * r, rr * r, fill=(252, 252, 248), outline=(200, 200, 200), width=1.0)


def basket(cv, x, y, w, h, col=(204, 140, 70)):
    """A woven basket, (x, y) the middle of its rim."""
    oc = ol(col)
    pts = [(x - w / 2, y), (x + w / 2, y), (x + w * 0.38, y + h), (x - w * 0.38, y + h)]
    cv.poly(pts, fill=col, outline=oc, width=2)
    for i in range(1, 4):
        t = i / 4
        xl = x - w / 2 + (w * 0.12) * t
        cv.line([(xl, y + h * t), (x + w / 2 - w * 0.12 * t, y + h * t)], shade(col, 0.8), 1.6)
    for i in range(1, 7):
        xt = x - w / 2 + w * i / 7
        xb = x - w * 0.38 + w * 0.76 * i / 7
        cv.line([(xt, y), (xb, y + h)], shade(col, 0.85), 1.2)
    cv.rect(x - w / 2 - 3, y - 4, x + w / 2 + 3, y + 4, fill=shade(col, 0.9), outline=oc, width=1.5, radius=4)
