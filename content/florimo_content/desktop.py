"""The desktop launcher's icon: one drawing, scaled to each size an icon theme looks for."""
import math

from PIL import Image

from . import parts as P
from . import plantbook as B
from . import sprites as S
from .draw import Canvas

APP_ID = "com.zelkin.Florimo"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
_DRAWN = 512


def icon_path(size):
    """Relative to the content folder's desktop/ tree, laid out as an icon theme's folders."""
    return "icons/hicolor/%dx%d/apps/%s.png" % (size, size, APP_ID)


def _drawing():
    """A sprout and a tomato in a flower pot on a round sky-and-grass badge."""
    n = _DRAWN
    cv = Canvas(n, n)
    c = n / 2
    cv.circle(c, c, n * 0.47, fill=(130, 206, 245), outline=(246, 130, 40), width=n * 0.035)
    cv.ellipse(c, n * 0.84, n * 0.33, n * 0.08, fill=(126, 196, 84))
    # the pot
    cv.poly([(n * 0.30, n * 0.62), (n * 0.70, n * 0.62), (n * 0.64, n * 0.86), (n * 0.36, n * 0.86)],
            fill=(214, 110, 60), outline=(150, 70, 40), width=n * 0.012)
    cv.rect(n * 0.27, n * 0.58, n * 0.73, n * 0.66, fill=(230, 128, 72), outline=(150, 70, 40),
            width=n * 0.012, radius=n * 0.02)
    # the stem, its leaves and the fruit
    cv.line([(c, n * 0.60), (c, n * 0.30)], (80, 150, 45), n * 0.03)
    P.leaf(cv, c, n * 0.46, -math.pi + 0.5, n * 0.20, n * 0.11, (110, 190, 60))
    P.leaf(cv, c, n * 0.38, -0.5, n * 0.22, n * 0.12, (110, 190, 60))
    B.draw_icon(cv, S.plant_by_stem("tomato_"), c, n * 0.26, n * 0.24)
    return cv.finish()


def icons():
    """(relative path, picture) for every size; the small ones are reduced from the big drawing."""
    big = _drawing()
    return [(icon_path(s), big if s == _DRAWN else big.resize((s, s), Image.LANCZOS)) for s in ICON_SIZES]
