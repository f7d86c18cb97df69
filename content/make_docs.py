#!/usr/bin/env python3
"""Contact sheets for the README, made from a generated content folder.

    python3 content/make_docs.py --content build/content [--out content/docs]

Writes stage sequences, a character's writing frames, the menu sheet and two screens put
together from the pieces at their places in the 1280 x 720 design space.
"""
import argparse
import os
import re
import sys
import zipfile
from io import BytesIO

try:
    from PIL import Image
except ImportError:
    if os.path.exists("/usr/bin/python3") and sys.executable != "/usr/bin/python3":
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise


def load(content, rel):
    return Image.open(os.path.join(content, "packaged", rel)).convert("RGBA")


def from_pack(content, pack, entry):
    with zipfile.ZipFile(os.path.join(content, "server", "tv", "ploven", pack)) as z:
        return Image.open(BytesIO(z.read(entry))).convert("RGBA")


def picture_pack_key(series, stem):
    """The server key of the picture pack of the plant of `series` with the picture stem `stem`."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from florimo_content import catalogue as C
    return next(C.picture_pack(p).key for p in C.PLANTS if p.series == series and p.picture == stem)


def stage_pictures(content, series, stem):
    folder = stem.replace("_", "")
    if series == "vegetable1" and stem in ("cucumber_", "wax_gourd_", "tomato_"):
        return [load(content, "Images/%s/%s/%s%d.png" % (series, folder, stem, k)) for k in range(1, 16)]
    pack = picture_pack_key(series, stem)
    return [from_pack(content, pack, "%s/%s%d.png" % (folder, stem, k)) for k in range(1, 16)]


def contact(images, cols, tw, th, pad=6, bg=(255, 255, 255, 255)):
    rows = (len(images) + cols - 1) // cols
    out = Image.new("RGBA", (cols * (tw + pad) + pad, rows * (th + pad) + pad), bg)
    for i, im in enumerate(images):
        im = im.copy()
        im.thumbnail((tw, th), Image.LANCZOS)
        out.alpha_composite(im, (pad + (i % cols) * (tw + pad) + (tw - im.width) // 2,
                                 pad + (i // cols) * (th + pad) + (th - im.height) // 2))
    return out


def save_small(img, path, colors=200):
    img.convert("RGB").quantize(colors=colors, method=Image.Quantize.MEDIANCUT).save(path, optimize=True)


def sheet_frames(content, plist):
    text = open(os.path.join(content, "packaged", plist), encoding="utf-8").read()
    tex = Image.open(os.path.join(content, "packaged", os.path.splitext(plist)[0] + ".png")).convert("RGBA")
    out = {}
    for name, x, y, w, h in re.findall(r"<key>([^<]+)</key>\s*<dict>\s*<key>frame</key>\s*<string>\{\{(\d+),(\d+)\},\{(\d+),(\d+)\}\}", text):
        out[name] = tex.crop((int(x), int(y), int(x) + int(w), int(y) + int(h)))
    return out


class Screen:
    """A 1280 x 720 design space with the origin at the bottom left."""

    def __init__(self, colour=(0, 0, 0, 255)):
        self.img = Image.new("RGBA", (1280, 720), colour)

    def top_left(self, im, x, y, mirror=False):
        if mirror:
            im = im.transpose(Image.FLIP_LEFT_RIGHT)
        self.img.alpha_composite(im, (int(round(x)), int(round(720 - y))), )

    def centre(self, im, x, y):
        self.top_left(im, x - im.width / 2, y + im.height / 2)

    def rect(self, x, y, w, h, colour):
        self.img.paste(Image.new("RGBA", (int(w), int(h)), colour), (int(x), int(720 - y - h)))


def home_screen(content):
    s = Screen()
    for i, (x, y) in enumerate(((0, 720), (640, 720), (0, 360), (640, 360))):
        s.top_left(load(content, "Images/common/home/shouye_0%d.png" % (i + 1)), x, y)
    for name, x, y in (("shucai", 571.33, 408.33), ("shuiguo", 348, 403.67), ("tiaoliao", 452.67, 265.33),
                       ("xianhua", 190.67, 285.67), ("zhuangjia", 714.33, 285.67)):
        s.top_left(load(content, "Images/common/home/%s.png" % name), x, y)
    names = sheet_frames(content, "Images/common/home/plantName_ch.plist")
    for name, x, y in (("shucai", 578, 313.33), ("shuiguo", 348, 309.67), ("tiaoliao", 428.67, 128.67),
                       ("xianhua", 215.33, 147), ("zhuangjia", 718.33, 151.67)):
        s.top_left(names[name + "_ch.png"], x, y)
    s.top_left(load(content, "Images/common/home/logo_ch.png"), 14.67, 709.67)
    s.top_left(load(content, "Images/common/home/biaoti_ch.png"), 252.33, 684.33)
    s.top_left(load(content, "Images/common/home/ch.png"), 1022.67, 720)
    s.top_left(load(content, "Images/common/home/shou.png"), 447.67, 343)
    return s.img


def menu_screen(content):
    s = Screen((96, 202, 235, 255))
    f = {}
    f.update(sheet_frames(content, "Images/common/MainMenu/menu.plist"))
    f.update(sheet_frames(content, "Images/common/MainMenu/menu2.plist"))
    grass = load(content, "Images/common/MainMenu/c_caodi.png")
    s.top_left(grass, 0, 384.67)
    s.top_left(f["c_yun.png"], 40, 556)
    s.top_left(grass, 1090.67, 384.67, mirror=True)
    s.top_left(load(content, "Images/common/MainMenu/c_kuang_zuo.png"), 156.33, 602)
    for i in range(46):
        s.top_left(load(content, "Images/common/MainMenu/c_kuang_zhong.png"), 187.33 + 21.333 * i, 602)
    s.top_left(load(content, "Images/common/MainMenu/c_kuang_you.png"), 1167.33, 602)
    s.top_left(f["c_home_1.png"], 20.67, 704)
    for i, base in enumerate(("c_shucaiyuan_anniu", "c_shuiguoyuan_anniu", "c_huayuan_anniu", "c_zhuangjiadi_anniu",
                              "c_tiaoweipin_anniu")):
        s.top_left(load(content, "Images/common/MainMenu/zh/%s_%d.png" % (base, 2 if i == 1 else 1)), 156.33 + 208.67 * i, 679.67)
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from florimo_content import catalogue as C
    fruits = [p for p in C.PLANTS if p.series in ("fruit1", "fruit2")]
    for k, p in enumerate(fruits):
        dx, dy = 167 * (k % 6), 180 * (k // 6)
        s.top_left(f["c_box.png"], 188 + dx, 480.33 - dy)
        s.top_left(f[C.button_frame(p)], 188 + dx, 571 - dy)
        if k >= 3:
            s.top_left(f["c_download.png"], 285.33 + dx, 576.67 - dy)
    s.top_left(f["c_tiao.png"], 0, 230)
    s.top_left(f["shou.png"], 310.67 + 167, 468.67)
    return s.img


def play_screen(content, series, stem, k, chars):
    s = Screen()
    a = sheet_frames(content, "Images/common/MainPlay/mainplay.plist")
    b = sheet_frames(content, "Images/common/MainPlay/mainplay2.plist")
    for i in range(23):
        s.top_left(load(content, "Images/common/MainPlay/muwen_shang.png"), 57 * i, 720)
    for i in range(41):
        s.top_left(b["muwen_xia.png"], 31.67 * i, 80.67)
    s.top_left(load(content, "Images/common/MainPlay/wenzikuang.png"), 134.67, 444)
    s.rect(585.33, 98.67, 626, 559.33, (255, 198, 92, 255))
    s.rect(589, 102.33, 617, 552, (255, 255, 255, 255))
    s.top_left(load(content, "Images/common/MainPlay/zuobiankuang.png"), 0, 596)
    s.top_left(b["pen1.png"], 494, 685.67)
    for name, x, y in (("shucai_anniu.png", 11, 567), ("shuiguo_anniu.png", 11, 471), ("xianhua_anniu.png", 11, 374.33),
                       ("zhaungjia_anniu.png", 10.33, 277.67), ("tiaoweipin_anniu.png", 10.33, 182.67)):
        s.top_left(b[name], x, y)
    s.top_left(a["home1.png"], 9.33, 689.33)
    pics = stage_pictures(content, series, stem)
    s.top_left(pics[k - 1], 594, 648)
    folder = "Images/%s/" % series
    pos = {1: [271], 2: [182.33, 358.33], 3: [131.33, 271, 408.67]}[len(chars)]
    pack = picture_pack_key(series, stem)
    for x, cs in zip(pos, chars):
        s.top_left(from_pack(content, pack, "%s/%s1.png" % (cs.replace("_", ""), cs)), x, 628.33)
    s.top_left(a["bg_prop.png"], 1155.33, 627.67)
    s.top_left(a["bg_prop.png"], 1155.33, 517)
    s.top_left(a["huafei_zh.png"], 1155.33, 627.67)
    s.top_left(a["shuihu.png"], 1155.33, 517)
    s.top_left(a["erge_1.png"], 196.67, 484.33)
    s.top_left(a["title_wiki2.png"], 317.67, 484.33)
    s.top_left(a["laba.png"], 461.67, 184)
    s.top_left(a["shou.png"], 1218.33, 553.33)
    icons = [f for f in sorted(os.listdir(os.path.join(content, "packaged", folder, "mainPlay"))) if f.endswith("_anniu.png")]
    s.top_left(load(content, folder + "mainPlay/" + icons[0]), 588.33, 83)
    s.top_left(load(content, folder + "mainPlay/" + icons[1]), 1134.67, 83)
    return s.img


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--content", default="build/content")
    ap.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "docs"))
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    rows = []
    for series, stem in (("vegetable1", "tomato_"), ("crops1", "corn_"), ("flower1", "rose_"), ("fruit1", "apple_")):
        rows.append(contact(stage_pictures(a.content, series, stem), 15, 120, 108, pad=3))
    sheet = Image.new("RGBA", (rows[0].width, sum(r.height for r in rows)), (255, 255, 255, 255))
    y = 0
    for r in rows:
        sheet.alpha_composite(r, (0, y))
        y += r.height
    save_small(sheet, os.path.join(a.out, "stages.png"))
    save_small(contact(stage_pictures(a.content, "crops1", "corn_"), 5, 300, 270), os.path.join(a.out, "stages_corn.png"))
    corn = picture_pack_key("crops1", "corn_")
    frames = [from_pack(a.content, corn, "yu/yu_%d.png" % k) for k in range(1, 7)] + \
             [from_pack(a.content, corn, "mi2/mi2_%d.png" % k) for k in range(1, 8)]
    save_small(contact(frames, 7, 130, 130, bg=(120, 80, 46, 255)), os.path.join(a.out, "characters_yumi.png"))
    menu = Image.open(os.path.join(a.content, "packaged", "Images/common/MainMenu/menu.png")).convert("RGBA")
    bg = Image.new("RGBA", menu.size, (96, 202, 235, 255))
    bg.alpha_composite(menu)
    bg.thumbnail((1024, 1024), Image.LANCZOS)
    save_small(bg, os.path.join(a.out, "menu_sheet.png"), 240)
    for name, img in (("screen_home.png", home_screen(a.content)), ("screen_menu.png", menu_screen(a.content)),
                      ("screen_play.png", play_screen(a.content, "crops1", "corn_", 14, ["yu_", "mi2_"]))):
        save_small(img.resize((960, 540), Image.LANCZOS), os.path.join(a.out, name), 240)
    for f in sorted(os.listdir(a.out)):
        print("%-24s %7d bytes" % (f, os.path.getsize(os.path.join(a.out, f))))


if __name__ == "__main__":
    main()
