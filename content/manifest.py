#!/usr/bin/env python3
"""Every resource name the app asks for, resolved for all plants, series and languages, with
where it must be: in packaged/ (the app's resources folder) or inside a pack on the server.

Built from the app's naming rules and the plant catalogue alone (not from the generator's job
list), so it checks the generator rather than restating it. The packs' places are the catalogue's
picture_pack and voice_pack, which the game's plant rows carry too.

    python3 content/manifest.py --content DIR --unpack DEVICE --list FILE

unpacks every pack into DEVICE as the device does (picture packs into Images/{series}/, voice
packs into Sound/{series}/) and writes FILE with one "png PATH" or "mp3 PATH" line for every
picture and sound of the manifest, for the decoding test.
"""
import argparse
import os
import plistlib
import sys
import zipfile
from collections import namedtuple

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from florimo_content.catalogue import PLANTS, picture_pack, voice_pack  # noqa: E402  (rows and pack places)

# where: "packaged" (path under packaged/) or "pack" (zip under server/, entry in it)
Resource = namedtuple("Resource", "kind where path entry")
Sheet = namedtuple("Sheet", "plists frames")   # frames that must be in one of the plists

SERIES = ["vegetable1", "vegetable2", "fruit1", "fruit2", "flower1", "flower2", "crops1", "crops2", "quelite"]
PAIRED = [s for s in SERIES if s != "quelite"]
PACKAGED_PLANTS = {("vegetable1", 0), ("vegetable1", 1), ("vegetable1", 2)}
COMMON_SOUNDS = ["bg.mp3", "big_brand.mp3", "boji.mp3", "chengzhang.mp3", "hand.mp3", "huafei.mp3",
                 "shachongji.mp3", "shuihu.mp3", "treasure.mp3", "stroke_right.mp3", "stroke_wrong.mp3"]
LICENCE = "ARPHICPL.TXT"
HOME = "Images/common/home/"
MENU = "Images/common/MainMenu/"
PLAY = "Images/common/MainPlay/"
SHEET_A = PLAY + "mainplay.plist"
SHEET_B = PLAY + "mainplay2.plist"
MENU_SHEETS = (MENU + "menu.plist", MENU + "menu2.plist")
GARDEN = "Images/common/garden/"
VARIANT_RANGE = range(1, 8)


def nounder(s):
    return s.replace("_", "")


def plants(series):
    return sorted((p for p in PLANTS if p.series == series), key=lambda p: p.index)


def stems(p):
    return [s for s in p.stems if s]


def frame_counts(p):
    return [p.frames[i] for i, s in enumerate(p.stems) if s]


def on_server(pack):
    """A pack's path below the content folder, as the resources name it."""
    return "tv/ploven/" + pack.key


def song(p):
    return p.en.replace(" ", "_", 1) + "_song.mp3"


def packaged(kind, path):
    return Resource(kind, "packaged", path, None)


def in_pack(kind, pack, entry):
    return Resource(kind, "pack", pack, entry)


def screen_files():
    out = [HOME + "shouye_0%d.png" % i for i in range(1, 5)]
    out += [HOME + n + ".png" for n in ("shucai", "shuiguo", "tiaoliao", "xianhua", "zhuangjia")]
    out += [HOME + "%s_%s.png" % (n, l) for n in ("logo", "biaoti") for l in ("ch", "en")]
    out += [HOME + "ch.png", HOME + "en.png", HOME + "shouye_kuang.png", HOME + "shouye_kuang_en.png",
            HOME + "shou.png"]
    out += ["Images/common/welcome/welcome.png"]
    out += [MENU + n for n in ("c_caodi.png", "c_kuang_zuo.png", "c_kuang_zhong.png", "c_kuang_you.png",
                               "tishikuang.png", "backdownLoad_1.png", "backdownLoad_1_en.png")]
    for lang in ("zh", "en"):
        for base in ("c_shucaiyuan_anniu", "c_shuiguoyuan_anniu", "c_huayuan_anniu", "c_zhuangjiadi_anniu",
                     "c_tiaoweipin_anniu"):
            out += [MENU + "%s/%s_%d.png" % (lang, base, i) for i in (1, 2)]
    out += [PLAY + n for n in ("muwen_shang.png", "wenzikuang.png", "zuobiankuang.png")]
    out += ["Images/common/practice/" + n for n in ("board.png", "close.png", "again.png", "done.png", "again_en.png",
                                                           "done_en.png", "star.png")]
    out += [MENU + "c_grown.png", HOME + "jindu.png"]
    out += [GARDEN + n for n in ("book.png", "listen_board.png", "again.png")]
    return out


def sheets():
    names = ("shucai", "shuiguo", "tiaoliao", "xianhua", "zhuangjia")
    play = ["pen1.png", "pen2.png", "muwen_xia.png", "home1.png", "home2.png", "bg_prop.png", "shou.png",
            "shucai_anniu.png", "shuiguo_anniu.png", "xianhua_anniu.png", "zhaungjia_anniu.png", "tiaoweipin_anniu.png",
            "shucai_anniu_en.png", "shuiguo_anniu_en.png", "xianhua_anniu_en.png", "zhaungjia_anniu_en.png",
            "tiaoweipin_anniu_en.png",
            "shuihu.png", "shuihu_doing1.png", "shuihu_doing2.png", "shachongji.png", "shachongji_doing1.png",
            "shachongji_doing2.png", "hand.png", "caiguo.png", "caiguo_doing1.png", "caiguo_doing2.png",
            "chongzi1.png", "chongzi2.png", "chongwan.png", "title_wiki1.png", "title_wiki2.png", "erge_1.png",
            "erge_2.png", "laba.png"]
    for lang in ("zh", "en"):
        play += ["huafei_%s.png" % lang, "huafei_doing1_%s.png" % lang, "huafei_doing2_%s.png" % lang]
    menu = ["c_yun.png", "c_tiao.png", "c_home_1.png", "c_home_2.png", "c_box.png", "c_download.png", "shou.png"]
    menu += ["c_%s_anniu.png" % "".join(nounder(s) for s in p.stems) for p in PLANTS]
    out = [
        Sheet(("Images/common/loading/loading.plist",), ["loading_%d.png" % i for i in range(1, 6)]),
        Sheet((HOME + "plantName_ch.plist",), [n + "_ch.png" for n in names]),
        Sheet((HOME + "plantName_en.plist",), [n + "_en.png" for n in names]),
        Sheet((HOME + "home.plist",), [HOME + "m_shou.png"]),
        Sheet(MENU_SHEETS, menu),
        # the menu falls back to loading menu.plist when its hand is missing
        Sheet((MENU + "menu.plist",), ["shou.png"]),
        Sheet((SHEET_A, SHEET_B), play),
        # the frame of the play screen uses the lower wood strip right after loading sheet B
        Sheet((SHEET_B,), ["muwen_xia.png"]),
        Sheet(("Images/crops2/mainPlay/make_oil.plist",), ["zhayouji1.png", "zhayouji2.png"]),
        Sheet(("Images/quelite/mainPlay/caiguo.plist",), ["boji.png", "boji_doing1.png", "boji_doing2.png"]),
        # the garden book: each plant's harvest picture and grey outline, stickers, buttons, the game's
        Sheet((GARDEN + "garden.plist",),
              ["g_%s%s.png" % ("".join(nounder(s) for s in p.stems), grey) for p in PLANTS for grey in ("", "_grey")]
              + ["sticker.png", "sticker_space.png", "tab_1.png", "tab_2.png", "listen_1.png", "listen_2.png",
                 "speaker.png", "card.png", "glow.png", "dot.png"]),
        Sheet(("Images/quelite/mainPlay/plant_icon.plist",),
              ["%s%s%s_anniu.png" % tuple(nounder(s) for s in p.stems) for p in plants("quelite")]),
    ]
    for s in ("fruit1", "fruit2"):
        out.append(Sheet(("Images/%s/mainPlay/caiguo.plist" % s,), ["caiguo2_doing1.png", "caiguo2_doing2.png"]))
    for s in ("flower1", "flower2"):
        out.append(Sheet(("Images/%s/mainPlay/photograph.plist" % s,), ["paizhao1.png", "paizhao2.png"]))
    return out


def string_keys(series):
    keys = []
    for p in plants(series):
        n = p.index + 1
        keys += ["wiki_content%d" % n, "guid_content%d" % n, "en_wiki_content%d" % n, "wiki_title%d" % n]
    return keys


def voice_names(series):
    """Sound names of a series and the sub-folder each resolves to (the sound manager's rules)."""
    out = [("", "guo.mp3")]
    if series == "crops2":
        out.append(("", "zhayouji.mp3"))
    for p in plants(series):
        n = p.index + 1
        out.append(("word_zh/", "w_%d.mp3" % n))
        out += [("word_zh/", "w_%d_%d.mp3" % (n, k)) for k in range(1, len(stems(p)) + 1)]
        out.append(("word_en/", "word_%d_en.mp3" % n))
        out.append(("wiki/", "wiki_%d.mp3" % n))
        out.append(("plantSong/", song(p)))
    for v in sorted({p.variant for p in plants(series)}):
        for k in VARIANT_RANGE:
            for lang in ("zh", "en"):
                out.append(("grow/", "p_%d_%d_%s.mp3" % (k, v, lang)))
    return out


def plant_picture_names(p):
    """(kind, path relative to Images/{series}/) of a plant's pictures and writing frames."""
    out = [("png", "%s/%s%d.png" % (nounder(p.picture), p.picture, k)) for k in range(1, 16)]
    for stem, count in zip(stems(p), frame_counts(p)):
        out += [("png", "%s/%s%d.png" % (nounder(stem), stem, k)) for k in range(1, count + 1)]
        out.append(("strokes", "%s/%sstrokes.txt" % (nounder(stem), stem)))
    return out


def build():
    """(resources, sheets, strings): resources is a list of Resource, strings maps file -> keys."""
    res = [packaged("png", f) for f in screen_files()]
    for series in PAIRED:
        for p in plants(series):
            res.append(packaged("png", "Images/%s/mainPlay/%s_anniu.png" % (series, "".join(nounder(s) for s in p.stems))))
    for sh in sheets():
        for plist in sh.plists:
            res.append(packaged("sheet", plist))
    res += [packaged("mp3", "Sound/common/" + n) for n in COMMON_SOUNDS]
    strings = {}
    for series in SERIES:
        for name in ("Localizable_zh.xml", "Localizable_en.xml"):
            path = "language/%sXML/%s" % (series, name)
            res.append(packaged("strings", path))
            strings[path] = string_keys(series)
    for series in SERIES:
        for sub, name in voice_names(series):
            if series == "vegetable1":
                res.append(packaged("mp3", "Sound/%s/%s%s" % (series, sub, name)))
            else:
                res.append(in_pack("mp3", on_server(voice_pack(series)), sub + name))
    for p in PLANTS:
        if (p.series, p.index) in PACKAGED_PLANTS:
            for kind, rel in plant_picture_names(p):
                res.append(packaged(kind, "Images/%s/%s" % (p.series, rel)))
            res.append(packaged("text", "Images/%s/%s" % (p.series, LICENCE)))
        else:
            pack = on_server(picture_pack(p))
            for kind, rel in plant_picture_names(p):
                res.append(in_pack(kind, pack, rel))
            res.append(in_pack("text", pack, LICENCE))
    # drop repeats (a character shared by two packaged plants)
    seen, unique = set(), []
    for r in res:
        if r not in seen:
            seen.add(r)
            unique.append(r)
    return unique, sheets(), strings


def probes():
    """Pack on the server -> the entry whose presence the app takes for the whole pack."""
    out = {}
    for pack in server_packs():
        folder = os.path.dirname(pack.zip) + "/"
        out[on_server(pack)] = pack.probe[len(folder):]
    return out


def server_packs():
    """Every pack the server holds: the plants' picture packs and the series' voice packs."""
    packs = [picture_pack(p) for p in PLANTS if (p.series, p.index) not in PACKAGED_PLANTS]
    return packs + [voice_pack(series) for series in SERIES if series != "vegetable1"]


def device_folder(pack):
    """Where the app unpacks a pack (relative to its storage folder), by its path below the content folder."""
    zips = {on_server(p): p.zip for p in server_packs()}
    return os.path.dirname(zips[pack]) + "/"


def unpack_like_device(zip_path, target):
    """Unpack entry by entry, making folders only from folder entries, as the app's unpacker."""
    with zipfile.ZipFile(zip_path) as z:
        for info in z.infolist():
            name = info.filename
            if name.startswith("/") or ".." in name.split("/"):
                raise ValueError("%s: entry %s leaves its folder" % (zip_path, name))
            full = os.path.join(target, name)
            if name.endswith("/"):
                os.makedirs(full, exist_ok=True)
                continue
            parent = os.path.dirname(full)
            if not os.path.isdir(parent):
                raise ValueError("%s: %s comes before its folder entry" % (zip_path, name))
            with open(full, "wb") as f:
                f.write(z.read(info))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--content", required=True)
    ap.add_argument("--unpack", required=True, help="device storage folder to unpack the packs into")
    ap.add_argument("--list", required=True, help="file listing every picture and sound to decode")
    a = ap.parse_args()
    res, _, _ = build()
    packs = sorted({r.path for r in res if r.where == "pack"})
    for pack in packs:
        target = os.path.join(a.unpack, device_folder(pack))
        os.makedirs(target, exist_ok=True)
        unpack_like_device(os.path.join(a.content, "server", pack), target)
    lines = []
    for r in res:
        if r.kind not in ("png", "mp3"):
            continue
        if r.where == "packaged":
            lines.append("%s %s" % (r.kind, os.path.join(a.content, "packaged", r.path)))
        else:
            lines.append("%s %s" % (r.kind, os.path.join(a.unpack, device_folder(r.path), r.entry)))
    for sh in sheets():
        for plist in sh.plists:
            with open(os.path.join(a.content, "packaged", plist), "rb") as f:
                texture = plistlib.load(f)["metadata"]["textureFileName"]
            lines.append("png %s" % os.path.join(a.content, "packaged", os.path.dirname(plist), texture))
    os.makedirs(os.path.dirname(os.path.abspath(a.list)), exist_ok=True)
    with open(a.list, "w", encoding="utf-8") as f:
        f.write("\n".join(sorted(set(lines))) + "\n")
    print("manifest: %d resources, %d packs unpacked, %d files to decode" % (len(res), len(packs), len(set(lines))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
