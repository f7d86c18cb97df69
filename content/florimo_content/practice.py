"""Pictures of the practice board (the child writes a character stroke by stroke) and the plant
menu's mark for a plant grown to harvest, in the style of the other screens."""
from . import sprites as S
from .characters import BORDER, GRID, TILE
from .draw import Canvas, star_points

FOLDER = "Images/common/practice/"
# The board picture: the writing square's corner and side inside it (design units = pixels).
BOARD_W, BOARD_H = 560, 620
SQUARE_X, SQUARE_Y, SQUARE = 60, 120, 440   # from the top left


def board():
    cv = Canvas(BOARD_W, BOARD_H)
    S.panel(cv, 8, 8, BOARD_W - 8, BOARD_H - 8, (255, 236, 190), radius=40, ow=5)
    cv.rect(28, 28, BOARD_W - 28, BOARD_H - 28, fill=(255, 250, 236), outline=(230, 170, 90), width=3, radius=28)
    x0, y0, x1, y1 = SQUARE_X, SQUARE_Y, SQUARE_X + SQUARE, SQUARE_Y + SQUARE
    cv.rect(x0 - 6, y0 - 6, x1 + 6, y1 + 6, fill=TILE, outline=BORDER, width=5, radius=18)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    dash, m = 14, 12
    for k in range(int(m), int(SQUARE - m), dash * 2):
        a, b = k, min(k + dash, SQUARE - m)
        cv.line([(cx, y0 + a), (cx, y0 + b)], GRID, 3)
        cv.line([(x0 + a, cy), (x0 + b, cy)], GRID, 3)
        cv.line([(x0 + a, y0 + a), (x0 + b, y0 + b)], GRID, 1.5)
        cv.line([(x1 - a, y0 + a), (x1 - b, y0 + b)], GRID, 1.5)
    return cv.finish()


def close_button():
    cv = Canvas(76, 76)
    cv.circle(38, 40, 32, fill=(0, 0, 0, 60))
    cv.circle(38, 37, 32, fill=(250, 140, 60), outline=(255, 255, 255), width=5)
    for a, b in (((25, 24), (51, 50)), ((51, 24), (25, 50))):
        cv.line([a, b], (255, 255, 255), 8)
    return cv.finish()


def word_button(text, col, edge):
    cv = Canvas(220, 64)
    S.panel(cv, 4, 4, 216, 60, col, radius=28)
    size = S.fit_size(cv, text, 28, 190)
    cv.text((110, 32), text, size, (255, 255, 255), stroke=2.5, stroke_fill=edge)
    return cv.finish()


def star():
    cv = Canvas(120, 120)
    pts = star_points(60, 64, 54, 24, 5)
    cv.poly([(x + 2, y + 4) for x, y in pts], fill=(0, 0, 0, 50))
    cv.poly(pts, fill=(255, 206, 60), outline=(214, 120, 40), width=4)
    cv.poly(star_points(60, 64, 34, 15, 5), fill=(255, 230, 120))
    cv.circle(46, 50, 5, fill=(255, 255, 255))
    return cv.finish()


def grown_mark():
    """A small green leaf in a round badge: the plant was grown to harvest."""
    cv = Canvas(40, 40)
    cv.circle(20, 21, 17, fill=(0, 0, 0, 50))
    cv.circle(20, 19, 17, fill=(120, 200, 90), outline=(255, 255, 255), width=3)
    cv.poly([(12, 27), (14, 15), (22, 9), (29, 11), (27, 21), (18, 27)], fill=(255, 255, 255))
    cv.line([(13, 28), (25, 14)], (90, 160, 60), 2)
    return cv.finish()


def progress_plate():
    """The home screen's plate under the count of plants grown."""
    cv = Canvas(380, 52)
    S.panel(cv, 3, 3, 377, 49, (255, 248, 226), radius=24, ow=3)
    return cv.finish()


def files():
    """(path, maker, opaque) of the board's pictures and the menu mark."""
    return [(FOLDER + "board.png", board, False),
            (FOLDER + "close.png", close_button, False),
            (FOLDER + "again.png", lambda: word_button("再写一次 Again", (120, 200, 90), (60, 130, 40)), False),
            (FOLDER + "done.png", lambda: word_button("完成 Done", (250, 150, 70), (180, 90, 30)), False),
            (FOLDER + "again_en.png", lambda: word_button("Write again", (120, 200, 90), (60, 130, 40)), False),
            (FOLDER + "done_en.png", lambda: word_button("Done", (250, 150, 70), (180, 90, 30)), False),
            (FOLDER + "star.png", star, False),
            ("Images/common/MainMenu/c_grown.png", grown_mark, False),
            ("Images/common/home/jindu.png", progress_plate, False)]
