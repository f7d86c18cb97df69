"""Which picture goes where: packaged screen files, sheets with their frames, series icons."""
from functools import partial

from . import catalogue as C
from . import screens as SC
from . import sprites as S

HOME = "Images/common/home/"
MENU = "Images/common/MainMenu/"
PLAY = "Images/common/MainPlay/"

NAMES = [("shucai", "蔬菜", "Vegetables"), ("shuiguo", "水果", "Fruits"), ("tiaoliao", "调味品", "Seasonings"),
         ("xianhua", "鲜花", "Flowers"), ("zhuangjia", "庄稼", "Crops")]


def _quarters(i):
    return SC.home_quarters()[i]


def screen_files():
    """(path, maker, opaque) of every packaged whole-file picture, grouped by screen."""
    groups = {}
    groups["welcome"] = [("Images/common/welcome/welcome.png", SC.welcome, True)]
    home = [(HOME + "shouye_0%d.png" % (i + 1), partial(_quarters, i), True) for i in range(4)]
    for name, size, stems, col in SC.HOME_BUTTONS:
        home.append((HOME + name, partial(SC.home_button, size, stems, col), False))
    for lang in ("ch", "en"):
        home.append((HOME + "logo_%s.png" % lang, partial(SC.logo, lang), False))
        home.append((HOME + "biaoti_%s.png" % lang, partial(SC.title, lang), False))
        home.append((HOME + "%s.png" % lang, partial(SC.language_toggle, lang), False))
    home.append((HOME + "shouye_kuang.png", SC.message_box, False))
    home.append((HOME + "shouye_kuang_en.png", partial(SC.message_box, "en"), False))
    home.append((HOME + "shou.png", S.hand_pointer, False))
    groups["home"] = home
    menu = [(MENU + "c_caodi.png", SC.grass_bank, False),
            (MENU + "tishikuang.png", SC.download_box, False),
            (MENU + "backdownLoad_1.png", SC.back_button, False),
            (MENU + "backdownLoad_1_en.png", partial(SC.back_button, "Back"), False)]
    for part in ("zuo", "zhong", "you"):
        menu.append((MENU + "c_kuang_%s.png" % part, partial(S.rail, part), False))
    for base, zh, en, stem, col in SC.MENU_TOGGLES:
        for lang, text in (("zh", zh), ("en", en)):
            for state, chosen in ((1, False), (2, True)):
                menu.append((MENU + "%s/%s_%d.png" % (lang, base, state),
                             partial(SC.menu_toggle, text, stem, col, chosen, SC.menu_toggle_size(lang)), False))
    groups["menu"] = menu
    groups["play"] = [(PLAY + "muwen_shang.png", SC.wood_background_tile, True),
                      (PLAY + "wenzikuang.png", SC.text_frame, False),
                      (PLAY + "zuobiankuang.png", SC.left_frame, False)]
    from . import practice
    groups["practice"] = practice.files()
    from . import garden
    groups["garden"] = garden.files()
    return groups


def _plant_buttons(series_list):
    out = []
    for p in C.PLANTS:
        if p.series in series_list:
            out.append((C.button_frame(p), partial(S.plant_card, p)))
    return out


def sheets():
    """plist path -> list of (frame name, maker)."""
    out = {}
    out["Images/common/loading/loading.plist"] = [("loading_%d.png" % i, partial(S.loading_frame, i)) for i in range(1, 6)]
    for lang, idx in (("ch", 1), ("en", 2)):
        out[HOME + "plantName_%s.plist" % lang] = [("%s_%s.png" % (n[0], lang), partial(S.home_name, n[idx], lang)) for n in NAMES]
    out[HOME + "home.plist"] = [(HOME + "m_shou.png", S.hand_pointer)]
    out[MENU + "menu.plist"] = [("c_yun.png", S.clouds), ("c_tiao.png", S.flower_strip),
                                ("c_home_1.png", partial(S.menu_home, False)), ("c_home_2.png", partial(S.menu_home, True)),
                                ("c_box.png", S.plant_box), ("c_download.png", S.download_badge), ("shou.png", S.hand_pointer)] \
        + _plant_buttons(("vegetable1", "vegetable2", "fruit1", "fruit2"))
    out[MENU + "menu2.plist"] = _plant_buttons(("flower1", "flower2", "crops1", "crops2", "quelite"))
    a = [("shuihu.png", partial(S.watering_can, 0.0, 0)), ("shuihu_doing1.png", partial(S.watering_can, 0.45, 2)),
         ("shuihu_doing2.png", partial(S.watering_can, 0.6, 3)),
         ("shachongji.png", partial(S.sprayer, 0)), ("shachongji_doing1.png", partial(S.sprayer, 1)),
         ("shachongji_doing2.png", partial(S.sprayer, 2)), ("hand.png", S.glove_hand),
         ("caiguo.png", partial(S.harvest_basket, 0.0)), ("caiguo_doing1.png", partial(S.harvest_basket, -0.25)),
         ("caiguo_doing2.png", partial(S.harvest_basket, 0.25)),
         ("chongzi1.png", partial(S.caterpillar, False)), ("chongzi2.png", partial(S.caterpillar, True)),
         ("chongwan.png", S.replay_sign), ("bg_prop.png", S.tool_box), ("shou.png", S.hand_pointer),
         ("home1.png", partial(S.home_button, False)), ("home2.png", partial(S.home_button, True)),
         ("title_wiki1.png", partial(S.tab, "百科", True)), ("title_wiki2.png", partial(S.tab, "百科", False)),
         ("erge_1.png", partial(S.tab, "儿歌", True)), ("erge_2.png", partial(S.tab, "儿歌", False)),
         ("laba.png", S.speaker)]
    for lang in ("zh", "en"):
        a += [("huafei_%s.png" % lang, partial(S.fertilizer, lang)),
              ("huafei_doing1_%s.png" % lang, partial(S.fertilizer, lang, 0.55, 1)),
              ("huafei_doing2_%s.png" % lang, partial(S.fertilizer, lang, 0.75, 2))]
    out[PLAY + "mainplay.plist"] = a
    out[PLAY + "mainplay2.plist"] = [("muwen_xia.png", S.wood_strip_lower), ("pen1.png", partial(S.pen, 1)),
                                     ("pen2.png", partial(S.pen, 2))] + \
        [(name, partial(S.switch_button, text, col, stem)) for name, text, col, stem in S.SWITCH] + \
        [(name.replace(".png", "_en.png"), partial(S.switch_button, en, col, stem, S.switch_text_size_en()))
         for (name, _, col, stem), en in zip(S.SWITCH, S.SWITCH_EN)]
    for series in ("fruit1", "fruit2"):
        out["Images/%s/mainPlay/caiguo.plist" % series] = [("caiguo2_doing1.png", partial(S.fruit_picker, 0.0)),
                                                          ("caiguo2_doing2.png", partial(S.fruit_picker, -0.3))]
    for series in ("flower1", "flower2"):
        out["Images/%s/mainPlay/photograph.plist" % series] = [("paizhao1.png", partial(S.camera, False)),
                                                              ("paizhao2.png", partial(S.camera, True))]
    out["Images/crops2/mainPlay/make_oil.plist"] = [("zhayouji1.png", partial(S.oil_press, 0)),
                                                   ("zhayouji2.png", partial(S.oil_press, 1))]
    out["Images/quelite/mainPlay/caiguo.plist"] = [("boji.png", partial(S.winnower, 0.0, 0)),
                                                  ("boji_doing1.png", partial(S.winnower, -0.25, 1)),
                                                  ("boji_doing2.png", partial(S.winnower, 0.2, 2))]
    from . import garden
    out[garden.SHEET] = garden.sheet_frames()
    out["Images/quelite/mainPlay/plant_icon.plist"] = [("%s_anniu.png" % C.icon_stem(p), partial(S.neighbour_icon, p))
                                                      for p in C.plants_of("quelite")]
    return out


def icon_files(series):
    """The neighbour-button icons of a paired series (files in its mainPlay folder)."""
    return [("Images/%s/mainPlay/%s_anniu.png" % (series, C.icon_stem(p)), partial(S.neighbour_icon, p))
            for p in C.plants_of(series)]
