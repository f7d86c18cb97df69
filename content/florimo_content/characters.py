"""Writing frames of one Chinese character, drawn from its stroke outlines.

Frame 1 is the still picture of the whole character. Frames 2 .. n-1 write it stroke by
stroke in stroke order on a tian-zi grid over a grey guide (strokes spread evenly over these
frames, the stroke being written drawn in red, partly when a frame ends inside it); frame n
shows it complete.
"""
import json
import math
import os
import re

from PIL import Image, ImageChops, ImageDraw

SIZE = 130
SS = 4
INSET = 7
TILE = (255, 250, 236, 255)
BORDER = (214, 120, 70, 255)
GRID = (238, 186, 170, 255)
GUIDE = (222, 216, 204, 255)
INK = (58, 42, 34, 255)
FRESH = (220, 64, 40, 255)

_TOKEN = re.compile(r"[MLQCZ]|-?\d+(?:\.\d+)?")


def data_dir(content_dir):
    env = os.environ.get("FLORIMO_HANZI_DATA")
    if env:
        return env
    return os.path.join(content_dir, "node_modules", "hanzi-writer-data")


def licence_path(content_dir):
    return os.path.join(data_dir(content_dir), "ARPHICPL.TXT")


def load(content_dir, ch):
    with open(os.path.join(data_dir(content_dir), ch + ".json"), encoding="utf-8") as f:
        return json.load(f)


def _to_px(x, y):
    # stroke data: 1024-unit box, y up, baseline offset 900
    s = (SIZE - 2 * INSET) * SS / 1024.0
    return (INSET * SS + x * s, INSET * SS + (900 - y) * s)


def path_points(d):
    """Flatten an outline path (M, L, Q, C, Z) into a polygon in tile pixels (supersampled)."""
    toks = _TOKEN.findall(d)
    pts, i, cur, cmd = [], 0, (0.0, 0.0), None
    while i < len(toks):
        t = toks[i]
        if t in "MLQCZ":
            cmd = t
            i += 1
            if cmd == "Z":
                continue
        if cmd in ("M", "L"):
            cur = (float(toks[i]), float(toks[i + 1]))
            i += 2
            pts.append(cur)
        elif cmd == "Q":
            c1 = (float(toks[i]), float(toks[i + 1]))
            p2 = (float(toks[i + 2]), float(toks[i + 3]))
            i += 4
            for k in range(1, 9):
                u = k / 8.0
                pts.append(((1 - u) ** 2 * cur[0] + 2 * (1 - u) * u * c1[0] + u * u * p2[0],
                            (1 - u) ** 2 * cur[1] + 2 * (1 - u) * u * c1[1] + u * u * p2[1]))
            cur = p2
        elif cmd == "C":
            c1 = (float(toks[i]), float(toks[i + 1]))
            c2 = (float(toks[i + 2]), float(toks[i + 3]))
            p2 = (float(toks[i + 4]), float(toks[i + 5]))
            i += 6
            for k in range(1, 11):
                u = k / 10.0
                pts.append(((1 - u) ** 3 * cur[0] + 3 * (1 - u) ** 2 * u * c1[0] + 3 * (1 - u) * u * u * c2[0] + u ** 3 * p2[0],
                            (1 - u) ** 3 * cur[1] + 3 * (1 - u) ** 2 * u * c1[1] + 3 * (1 - u) * u * u * c2[1] + u ** 3 * p2[1]))
            cur = p2
        else:
            i += 1
    return [_to_px(x, y) for x, y in pts]


def _partial_median(median, frac):
    """The first `frac` of a stroke's median line, in tile pixels."""
    pts = [_to_px(x, y) for x, y in median]
    if len(pts) < 2:
        return pts
    segs = [math.dist(a, b) for a, b in zip(pts, pts[1:])]
    total = sum(segs) * frac
    out = [pts[0]]
    for (a, b), ln in zip(zip(pts, pts[1:]), segs):
        if total >= ln:
            out.append(b)
            total -= ln
        else:
            t = total / ln if ln else 0
            out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
            break
    return out


def _tile():
    big = SIZE * SS
    img = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([2 * SS, 2 * SS, big - 2 * SS, big - 2 * SS], radius=16 * SS, fill=TILE, outline=BORDER, width=4 * SS)
    c = big / 2
    dash = 7 * SS
    m = 9 * SS
    for k in range(int(m), int(big - m), dash * 2):
        d.line([(c, k), (c, min(k + dash, big - m))], fill=GRID, width=2 * SS)
        d.line([(k, c), (min(k + dash, big - m), c)], fill=GRID, width=2 * SS)
    for k in range(0, int(big - 2 * m), dash * 2):
        a = m + k * 1.0
        b = min(a + dash, big - m)
        d.line([(a, a), (b, b)], fill=GRID, width=1 * SS)
        d.line([(big - a, a), (big - b, b)], fill=GRID, width=1 * SS)
    return img


def _fill(img, poly, colour):
    ImageDraw.Draw(img).polygon(poly, fill=colour)


def stroke_schedule(n_strokes, n_frames):
    """Strokes written (a float, partial strokes allowed) at the end of each frame 1..n_frames."""
    out = []
    for j in range(1, n_frames + 1):
        if j == 1 or j == n_frames:
            out.append(float(n_strokes))
        else:
            out.append(n_strokes * (j - 1) / (n_frames - 1))
    return out


def render_frames(data, n_frames):
    """PIL images of frames 1..n_frames."""
    strokes = [path_points(s) for s in data["strokes"]]
    medians = data["medians"]
    base = _tile()
    guide = base.copy()
    for poly in strokes:
        _fill(guide, poly, GUIDE)
    big = SIZE * SS
    frames = []
    sched = stroke_schedule(len(strokes), n_frames)
    for j, done in enumerate(sched, start=1):
        if j == 1 or j == n_frames:
            img = base.copy()
            for poly in strokes:
                _fill(img, poly, INK)
        else:
            img = guide.copy()
            whole = int(math.floor(done + 1e-9))
            frac = done - whole
            prev = sched[j - 2] if j > 2 else 0.0
            for i in range(whole):
                fresh = i >= math.floor(prev + 1e-9)
                _fill(img, strokes[i], FRESH if fresh else INK)
            if frac > 1e-6 and whole < len(strokes):
                mask = Image.new("L", (big, big), 0)
                ImageDraw.Draw(mask).polygon(strokes[whole], fill=255)
                reach = Image.new("L", (big, big), 0)
                line = _partial_median(medians[whole], frac)
                if len(line) >= 2:
                    ImageDraw.Draw(reach).line(line, fill=255, width=int(150 * (SIZE - 2 * INSET) * SS / 1024), joint="curve")
                    r = int(75 * (SIZE - 2 * INSET) * SS / 1024)
                    for (x, y) in (line[0], line[-1]):
                        ImageDraw.Draw(reach).ellipse([x - r, y - r, x + r, y + r], fill=255)
                m = ImageChops.multiply(mask, reach)
                img.paste(Image.new("RGBA", (big, big), FRESH), (0, 0), m)
        frames.append(img.resize((SIZE, SIZE), Image.LANCZOS))
    return frames


def strokes_name(stem):
    """The stroke data file beside a character's writing frames (folder of the stem)."""
    return "%sstrokes.txt" % stem


def strokes_text(data, ch):
    """The character's outlines and medians as the app's practice board reads them: one
    'stroke PATH' and one 'median X Y X Y ...' line a stroke, in writing order."""
    lines = ["# Stroke data of %s from hanzi-writer-data (Arphic Public License, see ARPHICPL.TXT)" % ch,
             "character " + ch]
    for outline, median in zip(data["strokes"], data["medians"]):
        lines.append("stroke " + " ".join(_TOKEN.findall(outline)))
        lines.append("median " + " ".join("%g %g" % (x, y) for x, y in median))
    return "\n".join(lines) + "\n"
