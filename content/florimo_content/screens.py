"""Whole-file screen pictures: splash, home screen, menu pieces, play-screen frame, dialogs."""
import math
import random

from . import catalogue as C
from . import parts as P
from . import plantbook as B
from . import sprites as S
from .draw import Canvas, bezier, mix, shade

APP = "Florimo"


def _plant(stem):
    return S.plant_by_stem(stem)


def garden_background(w=1280, h=720, ss=2):
    """Sky, sun, hills, a fence and flower beds: the home screen and the splash share it."""
    cv = Canvas(w, h, ss=ss)
    cv.vgradient(0, 0, w, h * 0.62, (120, 206, 245), (212, 240, 252))
    cv.circle(1160, 90, 56, fill=(255, 224, 90), outline=(250, 190, 60), width=3)
    for i in range(12):
        a = i * math.pi / 6
        cv.line([(1160 + math.cos(a) * 70, 90 + math.sin(a) * 70), (1160 + math.cos(a) * 88, 90 + math.sin(a) * 88)], (250, 200, 70), 6)
    for (cx, cy, s) in ((150, 250, 1.0), (520, 190, 0.8), (860, 250, 1.1)):
        for dx, dy, r in ((-40, 8, 28), (0, -6, 38), (40, 8, 28), (0, 14, 28)):
            cv.circle(cx + dx * s, cy + dy * s, r * s, fill=(255, 255, 255))
    cv.ellipse(260, 560, 520, 200, fill=(150, 210, 100))
    cv.ellipse(1050, 580, 560, 220, fill=(130, 196, 86))
    cv.rect(0, 470, w, h, fill=(126, 196, 84))
    cv.ellipse(640, 760, 900, 260, fill=(110, 182, 72))
    # fence
    for i in range(0, 34):
        x = 10 + i * 40
        cv.rect(x, 420, x + 24, 492, fill=(250, 240, 220), outline=(190, 160, 120), width=2)
        cv.poly([(x, 420), (x + 12, 406), (x + 24, 420)], fill=(250, 240, 220), outline=(190, 160, 120), width=2)
    cv.rect(0, 436, w, 446, fill=(240, 226, 200), outline=(190, 160, 120), width=2)
    cv.rect(0, 470, w, 480, fill=(240, 226, 200), outline=(190, 160, 120), width=2)
    # path and flowers
    cv.poly([(560, h), (720, h), (680, 520), (600, 520)], fill=(236, 206, 150))
    rr = random.Random(5)
    for i in range(60):
        x, y = rr.uniform(0, w), rr.uniform(520, h - 10)
        if 540 < x < 740:
            continue
        col = ((250, 110, 140), (255, 220, 60), (255, 255, 255), (180, 140, 240))[i % 4]
        P.flower(cv, x, y, rr.uniform(6, 10), "simple5", col, (250, 200, 60))
    for i in range(40):
        x, y = rr.uniform(0, w), rr.uniform(500, h)
        cv.poly([(x - 5, y), (x, y - 14), (x + 5, y)], fill=(90, 160, 60))
    # a little barn on the right
    cv.rect(1070, 300, 1230, 430, fill=(220, 80, 60), outline=(150, 50, 40), width=3)
    cv.poly([(1050, 302), (1150, 230), (1250, 302)], fill=(160, 70, 50), outline=(110, 40, 30), width=3)
    cv.rect(1125, 350, 1175, 430, fill=(250, 240, 220), outline=(150, 50, 40), width=3)
    cv.line([(1125, 350), (1175, 430)], (150, 50, 40), 3)
    cv.line([(1175, 350), (1125, 430)], (150, 50, 40), 3)
    return cv


def welcome():
    cv = garden_background()
    for (stem, x, y, s) in (("tomato_", 230, 600, 120), ("carrot_", 390, 620, 120), ("apple_", 890, 610, 110),
                            ("Pharbitis_nil_", 1050, 600, 110), ("corn_", 1190, 600, 120), ("pumpkin_", 90, 620, 120)):
        B.draw_icon(cv, _plant(stem), x, y, s)
    cv.rect(330, 130, 950, 390, fill=(255, 250, 236, 235), outline=(220, 140, 60), width=6, radius=40)
    cv.text((640, 215), APP, 96, (246, 130, 40), stroke=6, stroke_fill=(255, 255, 255))
    cv.text((640, 318), "种植乐园 · 认识植物", 48, (90, 160, 50), stroke=3, stroke_fill=(255, 255, 255))
    return cv.finish().convert("RGB")


def home_quarters():
    cv = garden_background()
    img = cv.finish().convert("RGB")
    return [img.crop((0, 0, 640, 360)), img.crop((640, 0, 1280, 360)),
            img.crop((0, 360, 640, 720)), img.crop((640, 360, 1280, 720))]


HOME_BUTTONS = [
    ("shucai.png", (205, 100), ["cucumber_", "tomato_", "carrot_"], (120, 200, 90)),
    ("shuiguo.png", (205, 100), ["apple_", "orange_", "pear_"], (250, 130, 110)),
    ("tiaoliao.png", (230, 126), ["pimiento_", "garlic_", "ginger_"], (180, 140, 230)),
    ("xianhua.png", (230, 126), ["rose_", "tulip_", "chrysanthemum_"], (245, 140, 190)),
    ("zhuangjia.png", (230, 126), ["corn_", "wheat_", "peanut_"], (240, 190, 70)),
]


def home_button(size, stems, col):
    w, h = size
    cv = Canvas(w, h)
    cv.ellipse(w / 2, h - 12, w * 0.46, 10, fill=(0, 0, 0, 50))
    # a crate full of produce
    cv.rect(14, h * 0.5, w - 14, h - 10, fill=S.WOOD, outline=S.WOOD_DARK, width=3, radius=10)
    for i, stem in enumerate(stems):
        x = w * (0.27 + 0.23 * i)
        B.draw_icon(cv, _plant(stem), x, h * 0.42, h * 0.62)
    cv.rect(14, h * 0.62, w - 14, h - 10, fill=S.WOOD, outline=S.WOOD_DARK, width=3, radius=10)
    cv.line([(20, h * 0.78), (w - 20, h * 0.78)], shade(S.WOOD, 0.8), 2)
    cv.rect(w * 0.3, h * 0.66, w * 0.7, h * 0.9, fill=col, outline=shade(col, 0.6), width=2, radius=8)
    cv.circle(w / 2, h * 0.78, 7, fill=(255, 255, 255))
    return cv.finish()


def logo(lang):
    cv = Canvas(236, 120)
    cv.circle(60, 60, 54, fill=(255, 250, 236), outline=(246, 130, 40), width=5)
    cv.line([(60, 94), (60, 50)], (90, 160, 50), 6)
    P.leaf(cv, 60, 60, -math.pi + 0.5, 34, 22, (110, 190, 60))
    P.leaf(cv, 60, 54, -0.5, 38, 24, (110, 190, 60))
    cv.ellipse(60, 96, 30, 8, fill=(160, 110, 60))
    cv.text((174, 46), APP, 28, (246, 130, 40), stroke=3, stroke_fill=(255, 255, 255))
    cv.text((174, 84), "种植乐园" if lang == "ch" else "Garden", 24, (90, 160, 50), stroke=3, stroke_fill=(255, 255, 255))
    return cv.finish()


def title(lang):
    cv = Canvas(720, 96)
    text = "快乐种植 · 认识植物" if lang == "ch" else "Grow plants, learn their names!"
    size = 54 if lang == "ch" else 44
    cv.text((360, 50), text, size, (255, 255, 255), stroke=7, stroke_fill=(226, 110, 30))
    return cv.finish()


def language_toggle(active):
    cv = Canvas(236, 96)
    S.panel(cv, 6, 8, 230, 88, (255, 244, 214), radius=40)
    for i, (text, key) in enumerate((("中文", "ch"), ("EN", "en"))):
        x0 = 16 + i * 104
        on = key == active
        cv.rect(x0, 18, x0 + 100, 78, fill=(246, 130, 40) if on else (255, 250, 236),
                outline=(200, 100, 30) if on else (220, 190, 150), width=3, radius=28)
        cv.text((x0 + 50, 48), text, 30, (255, 255, 255) if on else (160, 120, 80))
    return cv.finish()


def message_box(lang="ch"):
    """The first-start welcome; the Chinese box also greets in English, the English one only so."""
    cv = Canvas(820, 400)
    S.panel(cv, 8, 8, 812, 392, (255, 236, 190), radius=40, ow=5)
    cv.rect(30, 30, 790, 370, fill=(255, 250, 236), outline=(230, 170, 90), width=3, radius=28)
    if lang == "ch":
        cv.text((410, 86), "欢迎来到 " + APP + "！", 46, (226, 110, 30))
        cv.text((410, 148), "选一种植物，用工具照顾它，看它长大吧！", 30, (110, 62, 24))
        cv.text((410, 196), "Welcome! Pick a plant and help it grow.", 26, (110, 62, 24), weight="regular")
    else:
        cv.text((410, 86), "Welcome to " + APP + "!", 46, (226, 110, 30))
        line = "Pick a plant, care for it with the tools and watch it grow!"
        cv.text((410, 160), line, S.fit_size(cv, line, 30, 720), (110, 62, 24))
    for x, stem in ((110, "tomato_"), (200, "carrot_"), (610, "apple_"), (700, "rose_")):
        B.draw_icon(cv, _plant(stem), x, 290, 70)
    # confirm area: the hand pointer's tip rests at its lower right corner
    cv.rect(332, 246, 478, 306, fill=(120, 200, 90), outline=(70, 140, 50), width=4, radius=26)
    cv.text((405, 276), "好的 OK" if lang == "ch" else "OK", 28, (255, 255, 255), stroke=2,
            stroke_fill=(70, 140, 50))
    return cv.finish()


def grass_bank():
    cv = Canvas(190, 386, ss=2)
    cv.poly([(0, 386), (0, 40), (60, 20), (120, 70), (170, 200), (190, 386)], fill=(120, 190, 80), outline=(80, 150, 60), width=3)
    rr = random.Random(3)
    for i in range(26):
        x, y = rr.uniform(8, 150), rr.uniform(60, 370)
        if x > 60 + (y - 20) * 0.4:
            continue
        cv.poly([(x - 6, y), (x, y - 18), (x + 6, y)], fill=(90, 160, 60))
    for i in range(12):
        x, y = rr.uniform(10, 110), rr.uniform(90, 360)
        if x > 40 + (y - 20) * 0.35:
            continue
        P.flower(cv, x, y, 8, "simple5", ((250, 110, 140), (255, 220, 60), (255, 255, 255))[i % 3], (250, 200, 60))
    return cv.finish()


def download_box():
    cv = Canvas(488, 272)
    S.panel(cv, 6, 6, 482, 266, (255, 236, 190), radius=36, ow=5)
    cv.rect(26, 26, 462, 246, fill=(255, 250, 236), outline=(230, 170, 90), width=3, radius=24)
    cv.circle(244, 26, 26, fill=(250, 140, 60), outline=(255, 255, 255), width=4)
    cv.rect(238, 12, 250, 28, fill=(255, 255, 255))
    cv.poly([(230, 26), (258, 26), (244, 40)], fill=(255, 255, 255))
    return cv.finish()


def back_button(text="返回 Back"):
    cv = Canvas(188, 64)
    S.panel(cv, 4, 4, 184, 60, (120, 200, 90), radius=28)
    cv.text((94, 32), text, 28, (255, 255, 255), stroke=2.5, stroke_fill=(60, 130, 40))
    return cv.finish()


MENU_TOGGLES = [
    ("c_shucaiyuan_anniu", "蔬菜园", "Vegetables", "carrot_", (110, 196, 90)),
    ("c_shuiguoyuan_anniu", "水果园", "Fruits", "apple_", (246, 120, 100)),
    ("c_huayuan_anniu", "花园", "Flowers", "rose_", (240, 130, 190)),
    ("c_zhuangjiadi_anniu", "庄稼地", "Crops", "corn_", (236, 180, 60)),
    ("c_tiaoweipin_anniu", "调味品", "Seasonings", "pimiento_", (170, 130, 220)),
]


# Room for a toggle's text beside its icon.
MENU_TOGGLE_TEXT_WIDTH = 124


def menu_toggle_size(lang):
    """The English tabs share the size at which the longest fits; each Chinese one fits alone."""
    if lang == "zh":
        return None
    cv = Canvas(200, 74)
    return min(S.fit_size(cv, en, 28, MENU_TOGGLE_TEXT_WIDTH) for _, _, en, _, _ in MENU_TOGGLES)


def menu_toggle(text, stem, col, chosen, size=None):
    cv = Canvas(200, 74)
    c = col if chosen else (246, 236, 214)
    S.panel(cv, 4, 4, 196, 70, c, radius=30)
    cv.circle(38, 37, 26, fill=(255, 252, 240), outline=shade(c, 0.6), width=2)
    B.draw_icon(cv, _plant(stem), 38, 37, 42)
    tc = (255, 255, 255) if chosen else (150, 110, 70)
    if size is None:
        size = S.fit_size(cv, text, 28, MENU_TOGGLE_TEXT_WIDTH)
    if chosen:
        cv.text((130, 38), text, size, tc, stroke=2.5, stroke_fill=shade(c, 0.5))
    else:
        cv.text((130, 38), text, size, tc)
    return cv.finish()


def wood_background_tile():
    """Upper wood of the play screen, one 57-px plank tile (the frame repeats it)."""
    cv = Canvas(57, 640, ss=2)
    base = (178, 116, 62)
    cv.rect(0, 0, 57, 640, fill=base)
    for i in range(0, 640, 80):
        cv.rect(0, i, 57, i + 80, fill=shade(base, 1.0 + 0.05 * ((i // 80) % 2)))
        cv.line([(0, i), (57, i)], shade(base, 0.72), 2)
        for k, dy in enumerate((22, 41, 60)):
            y = i + dy + 3 * math.sin((i + dy) * 0.05)
            cv.line([(0, y), (57, y)], shade(base, 0.9 - 0.04 * (k % 2)), 1.5)
    return cv.finish().convert("RGB")


def text_frame():
    """Chalkboard with a wooden rim around the encyclopaedia window (window 174.67..508 x 123.33..422.67)."""
    cv = Canvas(414, 342)
    cv.rect(2, 2, 412, 340, fill=(150, 96, 52), outline=(100, 60, 30), width=4, radius=24)
    cv.rect(12, 12, 402, 330, fill=(176, 116, 64), radius=18)
    cv.rect(28, 10, 386, 332, fill=(46, 98, 72), outline=(110, 70, 36), width=4, radius=12)
    cv.rect(34, 16, 380, 36, fill=(56, 112, 84), radius=8)
    return cv.finish()


def left_frame():
    cv = Canvas(124, 516)
    cv.rect(2, 2, 122, 514, fill=(150, 96, 52), outline=(100, 60, 30), width=4, radius=20)
    cv.rect(10, 10, 114, 506, fill=(200, 140, 80), radius=14)
    for y in (104, 200, 297, 393):
        cv.line([(14, y), (110, y)], (150, 96, 52), 3)
    return cv.finish()
