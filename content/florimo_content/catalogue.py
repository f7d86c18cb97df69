"""The 66 plants, the nine series and the naming rules built on them.

One row a plant: series, index in series, English name, Chinese name, syllable stems,
picture stem, writing frame counts, pinyin as shown, growing-prompt variant.
"""
from collections import namedtuple

Plant = namedtuple("Plant", "series index en zh stems picture frames pinyin variant")

SERIES = ["vegetable1", "vegetable2", "fruit1", "fruit2", "flower1", "flower2",
          "crops1", "crops2", "quelite"]

# category tag -> (first series, second series or None)
CATEGORIES = {10: ("vegetable1", "vegetable2"), 11: ("fruit1", "fruit2"),
              12: ("flower1", "flower2"), 13: ("crops1", "crops2"), 14: ("quelite", None)}

_ROWS = [
    # series       n  English            Chinese   stems                           picture stem            frames        pinyin                     v
    ("vegetable1", 0, "Cucumber",        "黄瓜",   ("huang_", "gua_", ""),         "cucumber_",            (12, 5, 0),   ("huáng", "guā", ""),       3),
    ("vegetable1", 1, "Winter melon",    "冬瓜",   ("dong_", "gua_", ""),          "wax_gourd_",           (6, 5, 0),    ("dōng", "guā", ""),        3),
    ("vegetable1", 2, "Tomato",          "西红柿", ("xi_", "hong_", "shi2_"),      "tomato_",              (7, 7, 10),   ("xī", "hóng", "shì"),      3),
    ("vegetable1", 3, "Carrot",          "胡萝卜", ("hu_", "luo_", "bo_"),         "carrot_",              (11, 12, 3),  ("hú", "luó", "bo"),        1),
    ("vegetable1", 4, "Broccoli",        "西兰花", ("xi_", "lan_", "hua_"),        "broccoli_",            (7, 6, 8),    ("xī", "lán", "huā"),       2),
    ("vegetable1", 5, "Chinese Cabbage", "白菜",   ("bai_", "cai_", ""),           "Chinese_cabbage_",     (6, 12, 0),   ("bái", "cài", ""),         2),
    ("vegetable1", 6, "Eggplant",        "茄子",   ("qie_", "zi_", ""),            "eggplant_",            (9, 4, 0),    ("qié", "zi", ""),          3),
    ("vegetable1", 7, "Potato",          "土豆",   ("tu_", "dou_", ""),            "potato_",              (4, 8, 0),    ("tǔ", "dòu", ""),          1),
    ("vegetable2", 0, "Spinach",         "菠菜",   ("bo_", "cai_", ""),            "spinach_",             (12, 12, 0),  ("bō", "cài", ""),          2),
    ("vegetable2", 1, "Bell pepper",     "灯笼椒", ("deng_", "long2_", "jiao_"),   "bell_pepper_",         (7, 12, 13),  ("dēng", "lóng", "jiāo"),   3),
    ("vegetable2", 2, "Daikon",          "白萝卜", ("bai_", "luo_", "bo2_"),       "ternip_",              (6, 12, 3),   ("bái", "luó", "bo"),       1),
    ("vegetable2", 3, "Celery",          "芹菜",   ("qin_", "cai_", ""),           "celery_",              (8, 12, 0),   ("qín", "cài", ""),         2),
    ("vegetable2", 4, "Onion",           "洋葱",   ("yang2_", "cong_", ""),        "onion_",               (10, 13, 0),  ("yáng", "cōng", ""),       1),
    ("vegetable2", 5, "Cabbage",         "卷心菜", ("juan_", "xin_", "cai_"),      "cabbage_",             (9, 5, 12),   ("juǎn", "xīn", "cài"),     2),
    ("vegetable2", 6, "Pumpkin",         "南瓜",   ("nan_", "gua_", ""),           "pumpkin_",             (10, 5, 0),   ("nán", "guā ", ""),        3),
    ("vegetable2", 7, "Lettuce",         "生菜",   ("sheng_", "cai_", ""),         "lettuce_",             (6, 12, 0),   ("shēng", "cài", ""),       2),
    ("fruit1",     0, "Apple",           "苹果",   ("ping_", "guo_", ""),          "apple_",               (9, 9, 0),    ("píng", "guǒ", ""),        1),
    ("fruit1",     1, "Pitaya",          "火龙果", ("huo2_", "long_", "guo_"),     "pitaya_",              (5, 6, 9),    ("huǒ", "lóng", "guǒ"),     3),
    ("fruit1",     2, "Orange",          "桔子",   ("ju_", "zi_", ""),             "orange_",              (11, 4, 0),   ("jú", "zi", ""),           1),
    ("fruit1",     3, "Cherry",          "樱桃",   ("ying_", "tao_", ""),          "cherry_",              (16, 11, 0),  ("yīng", "táo", ""),        1),
    ("fruit1",     4, "Kiwi",            "猕猴桃", ("mi_", "hou_", "tao_"),        "kiwi_fruit_",          (12, 13, 11), ("mí", "hóu", "táo"),       2),
    ("fruit1",     5, "Pineapple",       "菠萝",   ("bo_", "luo_", ""),            "pineapple_",           (12, 12, 0),  ("bō", "luó", ""),          3),
    ("fruit1",     6, "Pomegranate",     "石榴",   ("shi_", "liu_", ""),           "pomegranate_",         (6, 15, 0),   ("shí", "liú ", ""),        1),
    ("fruit1",     7, "Cantaloupe",      "哈密瓜", ("ha_", "mi3_", "gua_"),        "Hami_melon_",          (10, 12, 5),  ("hā", "mì", "ɡuā"),        2),
    ("fruit2",     0, "Papaya",          "木瓜",   ("mu2_", "gua_", ""),           "pawpaw_",              (5, 5, 0),    ("mù", "guā", ""),          1),
    ("fruit2",     1, "Myrica rubra",    "杨梅",   ("yang_", "mei3_", ""),         "waxberry_",            (9, 12, 0),   ("yáng", "méi", ""),        1),
    ("fruit2",     2, "Lychee",          "荔枝",   ("li2_", "zhi2_", ""),          "Litchi_chinensis_",    (10, 9, 0),   ("lì", "zhī", ""),          1),
    ("fruit2",     3, "Carambola",       "杨桃",   ("yang_", "tao_", ""),          "carambola_",           (9, 11, 0),   ("Yánɡ", "Táo", ""),        2),
    ("fruit2",     4, "Pear",            "梨",     ("li_", "", ""),                "pear_",                (12, 0, 0),   ("lí", "", ""),             3),
    ("fruit2",     5, "Peach",           "桃",     ("tao_", "", ""),               "peach_",               (11, 0, 0),   ("táo", "", ""),            3),
    ("fruit2",     6, "Mango",           "芒果",   ("mang_", "guo_", ""),          "mango_",               (7, 9, 0),    ("máng", "guǒ", ""),        2),
    ("fruit2",     7, "Honeydew melon",  "甜瓜",   ("tian_", "gua_", ""),          "muskmelon_",           (11, 5, 0),   ("tián", "ɡuā", ""),        3),
    ("flower1",    0, "Rose",            "玫瑰",   ("mei_", "gui_", ""),           "rose_",                (9, 14, 0),   ("méi", "guī", ""),         3),
    ("flower1",    1, "Hibiscus",        "芙蓉",   ("fu_", "rong_", ""),           "cottonrose_hibiscus_", (8, 14, 0),   ("fú", "róng", ""),         3),
    ("flower1",    2, "Morning Glory",   "牵牛花", ("qian_", "niu_", "hua_"),      "Pharbitis_nil_",       (10, 5, 8),   ("qiān", "niú", "huā"),     3),
    ("flower1",    3, "Narcissus",       "水仙",   ("shui_", "xian_", ""),         "narcissus_",           (5, 6, 0),    ("shuǐ", "xiān", ""),       2),
    ("flower1",    4, "Lotus flower",    "荷花",   ("he2_", "hua_", ""),           "Lotus_flower_",        (11, 8, 0),   ("hé", "huā", ""),          1),
    ("flower2",    0, "Clivia",          "君子兰", ("jun_", "zi_", "lan_"),        "Bush_lily_",           (8, 4, 6),    ("jūn", "zǐ", "lán"),       2),
    ("flower2",    1, "Peony",           "牡丹",   ("mu_", "dan_", ""),            "tree_peony_",          (8, 5, 0),    ("mǔ", "dan", ""),          2),
    ("flower2",    2, "Cactus",          "仙人掌", ("xian_", "ren_", "zhang_"),    "cactus_",              (6, 3, 13),   ("xiān", "rén", "zhǎng"),   1),
    ("flower2",    3, "Chrysanthemum",   "菊花",   ("ju2_", "hua_", ""),           "chrysanthemum_",       (12, 8, 0),   ("jú", "huā", ""),          2),
    ("flower2",    4, "Lavender",        "薰衣草", ("xun_", "yi_", "cao_"),        "lavender_",            (19, 7, 10),  ("xūn", "yī", "cǎo"),       1),
    ("flower2",    5, "Tulip",           "郁金香", ("yu2_", "jin_", "xiang_"),     "tulip_",               (9, 9, 10),   ("yù", "jīn", "xiāng"),     1),
    ("flower2",    6, "Chimonanthus",    "蜡梅",   ("la_", "mei3_", ""),           "wintersweet_",         (15, 12, 0),  ("là", "méi", ""),          3),
    ("flower2",    7, "Lily",            "百合",   ("bai2_", "he_", ""),           "Lily_",                (7, 7, 0),    ("bǎi", "hé", ""),          1),
    ("crops1",     0, "Corn",            "玉米",   ("yu_", "mi2_", ""),            "corn_",                (6, 7, 0),    ("yù", "mǐ", ""),           2),
    ("crops1",     1, "Soybean",         "大豆",   ("da_", "dou_", ""),            "soybean_",             (4, 8, 0),    ("dà", "dòu", ""),          2),
    ("crops1",     2, "Peanut",          "花生",   ("hua_", "sheng_", ""),         "peanut_",              (8, 6, 0),    ("huā", "shēng", ""),       2),
    ("crops1",     3, "Wheat",           "小麦",   ("xiao_", "mai_", ""),          "wheat_",               (4, 8, 0),    ("xiǎo", "mài", ""),        1),
    ("crops1",     4, "Rice",            "水稻",   ("shui_", "dao_", ""),          "rice_",                (5, 15, 0),   ("shuǐ", "dào", ""),        3),
    ("crops2",     0, "Sorghum",         "高粱",   ("gao_", "liang_", ""),         "broomcorn_",           (11, 14, 0),  ("gāo", "lianɡ", ""),       2),
    ("crops2",     1, "Azuki bean",      "红小豆", ("hong_", "xiao_", "dou_"),     "ormosia_",             (7, 4, 8),    ("hóng", "xiǎo", "dòu"),    3),
    ("crops2",     2, "Sesame",          "芝麻",   ("zhi_", "ma_", ""),            "sesame_",              (7, 12, 0),   ("zhī", "mɑ", ""),          3),
    ("crops2",     3, "Buckwheat",       "荞麦",   ("qiao_", "mai_", ""),          "buckwheat_",           (10, 8, 0),   ("qiáo", "mài", ""),        2),
    ("crops2",     4, "Cotton",          "棉花",   ("mian_", "hua_", ""),          "cotton_",              (13, 8, 0),   ("mián", "huā", ""),        1),
    ("crops2",     5, "Millet",          "小米",   ("xiao_", "mi2_", ""),          "millet_",              (4, 7, 0),    ("xiǎo", "mǐ", ""),         2),
    ("crops2",     6, "Sweet potato",    "红薯",   ("hong_", "shu_", ""),          "sweet_potato_",        (7, 17, 0),   ("hóng", "Shǔ", ""),        1),
    ("crops2",     7, "Rapeseed",        "油菜",   ("you_", "cai_", ""),           "cole_",                (9, 12, 0),   ("Yóu", "Cài", ""),         3),
    ("quelite",    0, "Sichuan pepper",  "花椒",   ("hua_", "jiao_", ""),          "pepper_",              (8, 13, 0),   ("huā", "jiāo", ""),        3),
    ("quelite",    1, "Coriander",       "香菜",   ("xiang_", "cai_", ""),         "caraway_",             (10, 12, 0),  ("xiāng", "cài", ""),       3),
    ("quelite",    2, "Wolfberry",       "枸杞",   ("gou_", "qi_", ""),            "Matrimony_vine_",      (10, 8, 0),   ("gǒu", "qǐ", ""),          1),
    ("quelite",    3, "Fennel",          "小茴香", ("xiao_", "hui_", "xiang_"),    "fennel_",              (4, 10, 10),  ("xiǎo", "huí", "xiāng"),   4),
    ("quelite",    4, "Welsh onion",     "大葱",   ("da_", "cong_", ""),           "scallion_",            (4, 13, 0),   ("dà", "cōng", ""),         3),
    ("quelite",    5, "Chili pepper",    "红辣椒", ("hong_", "la_", "jiao_"),      "pimiento_",            (7, 15, 13),  ("hóng", "là", "jiāo"),     3),
    ("quelite",    6, "Garlic",          "大蒜",   ("da_", "suan_", ""),           "garlic_",              (4, 14, 0),   ("dà", "suàn", ""),         2),
    ("quelite",    7, "Ginger",          "生姜",   ("sheng_", "jiang_", ""),       "ginger_",              (6, 10, 0),   ("shēng", "jiāng", ""),     2),
]

PLANTS = [Plant(*row) for row in _ROWS]

# Where the pest sits at the pest stage, from the top-left corner of the plant box
# (x to the right, y downwards), by plant number 1..8.
PEST_POINTS = {
    "vegetable1": [(580, 329), (378, 221), (413, 250), (641, 260), (417, 228), (390, 269), (406, 215), (467, 207)],
    "vegetable2": [(513, 224), (539, 234), (479, 308), (543, 258), (473, 295), (439, 361), (618, 407), (597, 287)],
    "fruit1":     [(486, 280), (498, 221), (460, 231), (518, 200), (659, 136), (498, 221), (461, 247), (459, 318)],
    "fruit2":     [(620, 245), (435, 118), (484, 246), (454, 159), (435, 118), (397, 169), (451, 131), (395, 417)],
    "flower1":    [(550, 329), (348, 221), (373, 250), (561, 195), (387, 228)],
    "flower2":    [(515, 263), (499, 311), (441, 264), (499, 304), (495, 389), (517, 276), (450, 199), (475, 235)],
    "crops1":     [(540, 166), (455, 240), (492, 188), (530, 291), (538, 244)],
    "crops2":     [(523, 289), (542, 210), (532, 200), (516, 229), (596, 171), (533, 174), (428, 194), (538, 353)],
    "quelite":    [(441, 194), (464, 314), (451, 151), (471, 224), (437, 234), (476, 226), (447, 234), (534, 250)],
}
# The plant box's top-left corner (397, 642) and the stage picture's (594, 648) in design space
PEST_TO_PICTURE = (397 - 594, 648 - 642)


def pest_in_picture(plant):
    x, y = PEST_POINTS[plant.series][plant.index]
    return x + PEST_TO_PICTURE[0], y + PEST_TO_PICTURE[1]


# How a plant grows unlike the rest of its series, by (series, index in series); a plant not
# listed grows as its series does.
#   flights: (first stage, last stage, (x, y)): at those stages (0-based) a tool flies to the
#            tool area's corner plus (x, y) rather than to the plant
#   tool_area: (x, y): the tool area's corner in design space
#   no_pest: no pest at stage 3 (the watering can comes instead)
#   early_pest: the pest comes at stage 2; fertilizer and watering can return at stage 3
#   no_watering_can: the watering can and its box are never shown
#   harvest_tool: "oil_press" or "boji" instead of the series' own harvest tool
GROWTH = {
    ("vegetable1", 1): {"flights": [(0, 2, (100, 200))]},                    # winter melon
    ("vegetable2", 6): {"flights": [(0, 2, (0, 200)), (4, 4, (200, 200))]},  # pumpkin
    ("fruit1", 1): {"no_pest": True},                                        # pitaya
    ("fruit1", 4): {"tool_area": (936, 50)},                                 # kiwi
    ("fruit1", 5): {"no_pest": True},                                        # pineapple
    ("fruit2", 7): {"flights": [(0, 2, (50, 200)), (4, 5, (200, 200))]},     # honeydew melon
    ("flower1", 3): {"no_watering_can": True},                               # narcissus
    ("flower1", 4): {"no_watering_can": True},                               # lotus
    ("flower2", 6): {"early_pest": True},                                    # wintersweet
    ("crops1", 4): {"no_watering_can": True},                                # rice
    ("crops2", 4): {"harvest_tool": "oil_press"},                            # cotton
    ("crops2", 7): {"harvest_tool": "oil_press"},                            # rapeseed
    ("quelite", 2): {"harvest_tool": "boji"},                                # wolfberry
    ("quelite", 3): {"harvest_tool": "boji"},                                # fennel
}


def growth_of(plant):
    """How the plant grows unlike its series (GROWTH's entry; empty when it grows as they do)."""
    return GROWTH.get((plant.series, plant.index), {})

# Pictures and character frames of these plants ship with the app; all others come in packs.
PACKAGED_PLANTS = {("vegetable1", 0), ("vegetable1", 1), ("vegetable1", 2)}
# The voices of this series ship with the app; every other series has a voice pack.
PACKAGED_VOICE_SERIES = "vegetable1"

FLOWER_SERIES = ("flower1", "flower2")


def plants_of(series):
    return [p for p in PLANTS if p.series == series]


def number(plant):
    """Plant number used in file names and string keys."""
    return plant.index + 1


def folder_of_stem(stem):
    return stem.replace("_", "")


def picture_folder(plant):
    return folder_of_stem(plant.picture)


def picture_name(plant, k):
    return "%s%d.png" % (plant.picture, k)


def pack_name(plant):
    """Zip name of the plant's picture pack (corn_ -> corn.zip)."""
    probe = picture_name(plant, 1)
    return probe.replace("_1.png", "").replace("_", "") + ".zip"


# Where a pack is: `key` below the server's tv/ploven/ (also its name in the server's index),
# `zip` where the device saves it and `probe` the file whose presence there stands for the whole
# pack, both relative to the device's storage folder. The game's plant rows carry these, so the
# kit and the game name every pack by this one rule.
PackPaths = namedtuple("PackPaths", "key zip probe")


def picture_pack(plant):
    """The plant's picture pack, unpacked into Images/{series}/."""
    folder = "Images/%s/" % plant.series
    return PackPaths("images/%s/%s" % (plant.series, pack_name(plant)), folder + pack_name(plant),
                     "%s%s/%s" % (folder, picture_folder(plant), picture_name(plant, 1)))


def voice_pack(series):
    """The voice pack of a series, unpacked into Sound/{series}/."""
    folder = "Sound/%s/" % series
    return PackPaths("sound/%s.zip" % series, folder + "temp.zip", folder + "guo.mp3")


def button_frame(plant):
    return "c_%s_anniu.png" % "".join(folder_of_stem(s) for s in plant.stems)


def icon_stem(plant):
    return "".join(folder_of_stem(s) for s in plant.stems)


def characters(plant):
    """(stem, hanzi, frame count, pinyin) of each character of the Chinese name."""
    out = []
    for k, stem in enumerate(plant.stems):
        if stem:
            out.append((stem, plant.zh[k], plant.frames[k], plant.pinyin[k]))
    return out


def song_name(plant):
    return plant.en.replace(" ", "_", 1) + "_song.mp3"


def is_packaged(plant):
    return (plant.series, plant.index) in PACKAGED_PLANTS


def variants_of(series):
    return sorted({p.variant for p in plants_of(series)})


def sibling(series):
    for first, second in CATEGORIES.values():
        if series == first:
            return second
        if series == second:
            return first
    return None
