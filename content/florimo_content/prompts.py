"""Growing prompts: what the child should do next, for each stage k (1..7) and wording variant.

Prompt 1 plays when the screen opens; prompt k + 1 when stage k is reached. The variants of
a series are also where its special plants differ (no watering can, no pest, a camera, the
winnowing basket), because a prompt's name carries only the series and the variant.
"""

DEFAULT = {
    "zh": {
        1: ["小朋友，种子种好啦！快用肥料和水壶照顾它吧！", "我们来种植物吧！先给种子施点肥、浇点水！",
            "种子睡在泥土里，请用肥料和水壶叫醒它！", "你好，小园丁！请给种子施肥、浇水吧！"],
        2: ["种子发芽啦！继续施肥、浇水，让它快快长大！", "哇，小芽钻出来了！再浇浇水、施施肥吧！",
            "小苗出土了，它还想喝水、吃肥料呢！", "发芽啦！再用肥料和水壶照顾它吧！"],
        3: ["小苗长高了！再给它施肥、浇水吧！", "叶子越来越多了，继续照顾它哦！",
            "长得真快！再浇一次水、施一次肥吧！", "小苗真精神！再给它一些肥料和水吧！"],
        4: ["哎呀，有虫子在咬叶子！快用杀虫剂赶走它！", "糟糕，害虫来了！快拿杀虫剂喷一喷！",
            "小虫子来捣乱啦！用杀虫剂帮帮植物吧！", "有虫子！快用杀虫剂保护植物！"],
        5: ["虫子被赶走了！用小手摸一摸，帮它开花结果吧！", "植物安全啦！用手给它松松土、理理叶子吧！",
            "谢谢你！现在用小手来照顾它吧！", "真棒！再用小手帮帮它吧！"],
        6: ["果实成熟啦！快用工具把它收获吧！", "丰收的时候到了！快来采摘吧！",
            "熟透啦！用收获工具把它摘下来吧！", "可以收获啦！快用工具吧！"],
        7: ["太棒了！你种出了一棵好植物，真能干！", "丰收啦！你是最棒的小园丁！",
            "完成啦！你把植物照顾得真好！", "真了不起！我们一起丰收啦！"],
    },
    "en": {
        1: ["Let's grow a plant! Use the fertilizer and the watering can to care for the seed.",
            "Time to plant! Give the seed some fertilizer and water.",
            "The seed is sleeping in the soil. Wake it up with fertilizer and water!",
            "Hello, little gardener! Feed and water the seed, please."],
        2: ["The seed has sprouted! Keep giving it fertilizer and water.", "Look, a tiny shoot! Water it and feed it again.",
            "The little sprout is thirsty and hungry. Water and fertilizer, please!",
            "It sprouted! Use the fertilizer and the watering can again."],
        3: ["The plant is getting taller! Fertilizer and water again, please.", "More and more leaves! Keep taking care of it.",
            "It's growing so fast! Water it and feed it once more.", "What a strong little plant! Give it more food and water."],
        4: ["Oh no, a bug is eating the leaves! Use the insecticide to chase it away.",
            "Uh-oh, a pest! Spray it with the insecticide.",
            "A little bug is causing trouble. Help the plant with the insecticide!",
            "A bug! Quick, protect the plant with the insecticide!"],
        5: ["The bug is gone! Now use your hand to help the plant.", "The plant is safe! Use your hand to take care of it.",
            "Thank you! Now give the plant a helping hand.", "Well done! Help it once more with your hand."],
        6: ["It's ripe! Use the harvest tool to pick it.", "Harvest time! Come and pick the crop.",
            "All ripe! Use the tool to harvest it.", "Ready to harvest! Use the tool, please."],
        7: ["Great job! You grew a wonderful plant!", "What a harvest! You are the best little gardener!",
            "All done! You took very good care of your plant.", "Amazing! We harvested it together!"],
    },
}

FLOWER = {
    "zh": {5: "花开了！快用相机给它拍张照片吧！", 6: "拍得真美！你种出了漂亮的花，真棒！",
           7: "太棒了！美丽的花开满了枝头！"},
    "en": {5: "The flowers are opening! Use the camera to take a photo.",
           6: "What a beautiful photo! You grew lovely flowers. Well done!",
           7: "Wonderful! The plant is full of beautiful flowers!"},
}

# (series, variant) -> {lang: {k: text}}: plants whose care differs from their series
SPECIAL = {
    # in water: no watering can (lotus, narcissus)
    ("flower1", 1): {"zh": {1: "荷花住在池塘里，不用浇水，请给它施点肥吧！", 2: "发芽啦！再给它施点肥吧！", 3: "荷叶长出来了！再施一次肥吧！"},
                     "en": {1: "The lotus lives in a pond, so it needs no watering. Give it some fertilizer!",
                            2: "It has sprouted! Give it some more fertilizer.", 3: "Leaves are growing! Fertilizer once more, please."}},
    ("flower1", 2): {"zh": {1: "水仙长在清水里，不用浇水，请给它施点肥吧！", 2: "发芽啦！再给它施点肥吧！", 3: "叶子长高了！再施一次肥吧！"},
                     "en": {1: "The narcissus grows in a bowl of water, so it needs no watering. Give it some fertilizer!",
                            2: "It has sprouted! Give it some more fertilizer.", 3: "The leaves are taller! Fertilizer once more, please."}},
    # rice grows in a flooded field
    ("crops1", 3): {"zh": {1: "稻田里有水，不用浇水啦！请用肥料照顾秧苗吧！", 2: "秧苗长出来了！再施一次肥吧！", 3: "水稻长高了！再给它施点肥吧！"},
                    "en": {1: "The rice field is full of water, so no watering today! Feed the seedlings with fertilizer.",
                           2: "The seedlings are growing! Fertilizer again, please.", 3: "The rice is getting taller! A little more fertilizer."}},
    # pitaya and pineapple: no pest
    ("fruit1", 3): {"zh": {4: "长得真好，没有虫子来捣乱！再施一次肥吧！", 5: "快开花啦！用小手摸一摸，帮它结出果实吧！"},
                    "en": {4: "It's growing well and there are no bugs! Give it fertilizer once more.",
                           5: "It's about to flower! Use your hand to help it grow fruit."}},
    # wintersweet: the pest comes one stage earlier
    ("flower2", 3): {"zh": {3: "哎呀，有虫子在咬叶子！快用杀虫剂赶走它！", 4: "虫子赶走啦！再给它施肥、浇水吧！"},
                     "en": {3: "Oh no, a bug is eating the leaves! Use the insecticide to chase it away.",
                            4: "The bug is gone! Now give it fertilizer and water again."}},
    # wolfberry and fennel: the winnowing basket
    ("quelite", 1): {"zh": {6: "枸杞成熟啦！快用簸箕把红果子收起来吧！"}, "en": {6: "The berries are ripe! Use the winnowing basket to collect them."}},
    ("quelite", 4): {"zh": {6: "茴香籽成熟啦！快用簸箕来收获吧！"}, "en": {6: "The seeds are ripe! Use the winnowing basket to harvest them."}},
}


def prompt_text(series, k, variant, lang):
    special = SPECIAL.get((series, variant), {}).get(lang, {})
    if k in special:
        return special[k]
    if series in ("flower1", "flower2") and k in FLOWER[lang]:
        return FLOWER[lang][k]
    options = DEFAULT[lang][k]
    return options[(variant - 1) % len(options)]
