"""Drawing helpers: a supersampled canvas in final-pixel coordinates, shapes, text, PNG output."""
import math
import os

from PIL import Image, ImageDraw, ImageFont

FONT_DIR = "/usr/share/fonts/opentype/noto"
FONT_FILES = {"bold": "NotoSansCJK-Bold.ttc", "regular": "NotoSansCJK-Regular.ttc"}
_font_index = {}
_font_cache = {}


def font_path(weight="bold"):
    return os.path.join(FONT_DIR, FONT_FILES[weight])


def font_identity():
    """What the pictures with text depend on: the font files' names and sizes."""
    out = []
    for weight in sorted(FONT_FILES):
        p = font_path(weight)
        out.append((p, os.path.getsize(p) if os.path.exists(p) else 0))
    return out


def _sc_index(path):
    """Face index of the Simplified Chinese face inside a CJK collection."""
    if path not in _font_index:
        idx = 0
        for i in range(10):
            try:
                name = ImageFont.truetype(path, 12, index=i).getname()[0]
            except OSError:
                break
            if name.endswith(" SC"):
                idx = i
                break
        _font_index[path] = idx
    return _font_index[path]


def font(size, weight="bold"):
    key = (int(round(size)), weight)
    if key not in _font_cache:
        p = font_path(weight)
        _font_cache[key] = ImageFont.truetype(p, key[0], index=_sc_index(p))
    return _font_cache[key]


def mix(c1, c2, t):
    """Blend two colours; t = 0 gives c1, 1 gives c2."""
    t = max(0.0, min(1.0, t))
    n = max(len(c1), len(c2))
    a = tuple(c1) + (255,) * (n - len(c1))
    b = tuple(c2) + (255,) * (n - len(c2))
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def shade(c, f):
    """Darker (f < 1) or lighter (f > 1) version of a colour."""
    if f <= 1:
        return mix(c, (0, 0, 0), 1 - f)[:3]
    return mix(c, (255, 255, 255), f - 1)[:3]


def alpha(c, a):
    return tuple(c[:3]) + (int(a),)


class Canvas:
    """An RGBA picture drawn at `ss` times its size; coordinates are final pixels, y downwards."""

    def __init__(self, w, h, bg=(0, 0, 0, 0), ss=3):
        self.w, self.h, self.ss = w, h, ss
        self.img = Image.new("RGBA", (w * ss, h * ss), bg)
        self.d = ImageDraw.Draw(self.img)

    @staticmethod
    def _translucent(fill):
        return fill is not None and len(fill) == 4 and fill[3] < 255

    def _overlay(self, box, paint):
        """Draw a translucent shape through a small layer, so it blends with what is below."""
        x0, y0 = max(0, int(box[0]) - 2), max(0, int(box[1]) - 2)
        x1 = min(self.img.width, int(box[2]) + 3)
        y1 = min(self.img.height, int(box[3]) + 3)
        if x1 <= x0 or y1 <= y0:
            return
        layer = Image.new("RGBA", (x1 - x0, y1 - y0), (0, 0, 0, 0))
        paint(ImageDraw.Draw(layer), x0, y0)
        self.img.alpha_composite(layer, (x0, y0))

    # coordinate helpers
    def p(self, pts):
        s = self.ss
        return [(x * s, y * s) for x, y in pts]

    def box(self, x0, y0, x1, y1):
        s = self.ss
        return [min(x0, x1) * s, min(y0, y1) * s, max(x0, x1) * s, max(y0, y1) * s]

    def wd(self, w):
        return max(1, int(round(w * self.ss)))

    # shapes
    def poly(self, pts, fill=None, outline=None, width=2.0):
        if len(pts) < 3:
            return
        if self._translucent(fill):
            pp = self.p(pts)
            xs, ys = [q[0] for q in pp], [q[1] for q in pp]
            self._overlay((min(xs), min(ys), max(xs), max(ys)),
                          lambda d, ox, oy: d.polygon([(x - ox, y - oy) for x, y in pp], fill=fill))
            fill = None
        else:
            self.d.polygon(self.p(pts), fill=fill)
        if outline is not None and width > 0:
            pp = self.p(pts)
            self.d.line(pp + [pp[0]], fill=outline, width=self.wd(width), joint="curve")

    def ellipse(self, cx, cy, rx, ry, fill=None, outline=None, width=2.0):
        if self._translucent(fill):
            b = self.box(cx - rx, cy - ry, cx + rx, cy + ry)
            self._overlay(b, lambda d, ox, oy: d.ellipse([b[0] - ox, b[1] - oy, b[2] - ox, b[3] - oy], fill=fill))
            if outline is None:
                return
            fill = None
        self.d.ellipse(self.box(cx - rx, cy - ry, cx + rx, cy + ry), fill=fill,
                       outline=outline, width=self.wd(width) if outline is not None else 0)

    def circle(self, cx, cy, r, fill=None, outline=None, width=2.0):
        self.ellipse(cx, cy, r, r, fill, outline, width)

    def rect(self, x0, y0, x1, y1, fill=None, outline=None, width=2.0, radius=0):
        if self._translucent(fill):
            b = self.box(x0, y0, x1, y1)
            r = radius * self.ss
            self._overlay(b, lambda d, ox, oy: d.rounded_rectangle([b[0] - ox, b[1] - oy, b[2] - ox, b[3] - oy],
                                                                     radius=r, fill=fill))
            if not outline:
                return
            fill = None
        if radius > 0:
            self.d.rounded_rectangle(self.box(x0, y0, x1, y1), radius=radius * self.ss, fill=fill,
                                     outline=outline, width=self.wd(width) if outline else 0)
        else:
            self.d.rectangle(self.box(x0, y0, x1, y1), fill=fill, outline=outline,
                             width=self.wd(width) if outline else 0)

    def line(self, pts, fill, width=2.0):
        if len(pts) >= 2:
            self.d.line(self.p(pts), fill=fill, width=self.wd(width), joint="curve")
            r = width / 2.0
            for x, y in (pts[0], pts[-1]):
                self.ellipse(x, y, r, r, fill=fill)

    def tapered(self, pts, w0, w1, fill, outline=None, ow=2.0):
        """A stroke whose width goes from w0 at the first point to w1 at the last."""
        if len(pts) < 2:
            return
        left, right = [], []
        n = len(pts)
        for i, (x, y) in enumerate(pts):
            a = pts[max(0, i - 1)]
            b = pts[min(n - 1, i + 1)]
            dx, dy = b[0] - a[0], b[1] - a[1]
            ln = math.hypot(dx, dy) or 1.0
            nx, ny = -dy / ln, dx / ln
            w = (w0 + (w1 - w0) * i / (n - 1)) / 2.0
            left.append((x + nx * w, y + ny * w))
            right.append((x - nx * w, y - ny * w))
        self.poly(left + right[::-1], fill=fill, outline=outline, width=ow)
        self.ellipse(pts[-1][0], pts[-1][1], w1 / 2.0, w1 / 2.0, fill=fill)

    def text(self, xy, s, size, fill, weight="bold", anchor="mm", stroke=0, stroke_fill=None,
             spacing=4, align="center"):
        x, y = xy
        f = font(size * self.ss, weight)
        self.d.multiline_text((x * self.ss, y * self.ss), s, font=f, fill=fill, anchor=anchor,
                              stroke_width=int(round(stroke * self.ss)), stroke_fill=stroke_fill,
                              spacing=spacing * self.ss, align=align)

    def text_width(self, s, size, weight="bold"):
        f = font(size * self.ss, weight)
        l, t, r, b = self.d.textbbox((0, 0), s, font=f)
        return (r - l) / self.ss

    def vgradient(self, x0, y0, x1, y1, c_top, c_bottom):
        """Vertical gradient, one flat colour per final-pixel row (small PNGs)."""
        s = self.ss
        y0i, y1i = int(round(y0)), int(round(y1))
        for y in range(y0i, y1i):
            t = (y - y0i) / max(1, (y1i - y0i - 1))
            self.d.rectangle([x0 * s, y * s, x1 * s - 1, (y + 1) * s - 1], fill=mix(c_top, c_bottom, t))

    def paste(self, other, x, y):
        """Composite another canvas (same supersampling) with its top-left at (x, y)."""
        assert other.ss == self.ss
        self.img.alpha_composite(other.img, (int(round(x * self.ss)), int(round(y * self.ss))))

    def finish(self):
        if self.ss == 1:
            return self.img.copy()
        return self.img.resize((self.w, self.h), Image.LANCZOS)


def bezier(p0, p1, p2, p3=None, n=16):
    """Points of a quadratic (3 points) or cubic (4 points) Bezier curve."""
    out = []
    for i in range(n + 1):
        t = i / n
        if p3 is None:
            x = (1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0]
            y = (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1]
        else:
            x = ((1 - t) ** 3 * p0[0] + 3 * (1 - t) ** 2 * t * p1[0] + 3 * (1 - t) * t * t * p2[0]
                 + t ** 3 * p3[0])
            y = ((1 - t) ** 3 * p0[1] + 3 * (1 - t) ** 2 * t * p1[1] + 3 * (1 - t) * t * t * p2[1]
                 + t ** 3 * p3[1])
        out.append((x, y))
    return out


def rot(x, y, a):
    c, s = math.cos(a), math.sin(a)
    return x * c - y * s, x * s + y * c


def star_points(cx, cy, r_out, r_in, n, a0=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = a0 + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def polar_shape(cx, cy, rfun, n=72, a0=0.0):
    return [(cx + rfun(a0 + 2 * math.pi * i / n) * math.cos(a0 + 2 * math.pi * i / n),
             cy + rfun(a0 + 2 * math.pi * i / n) * math.sin(a0 + 2 * math.pi * i / n))
            for i in range(n)]


def save_png(img, path, mode=None):
    """Deterministic PNG: no metadata, fixed compression."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if mode == "RGB" and img.mode != "RGB":
        bg = Image.new("RGB", img.size, (255, 255, 255))
        bg.paste(img, mask=img.split()[3] if img.mode == "RGBA" else None)
        img = bg
    tmp = path + ".tmp"
    img.save(tmp, "PNG", compress_level=9)
    os.replace(tmp, path)
