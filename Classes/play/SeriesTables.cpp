#include "play/SeriesTables.h"

#include <iterator>

#include "commonClasses/Common/TableOrder.h"
#include "engine/log.h"

namespace {

// ---- Word tables: one row a plant, by its index in the series --------------------------------
// clang-format off
constexpr PlantWord kVegetable1Words[] = {
    // syllableStems, frameCounts, pinyinSyllables, englishName, promptVariant  // No. name
    {{"huang_", "gua_", ""}, {12, 5, 0}, {"huáng", "guā", ""}, "Cucumber", 3},  // 1 黄瓜
    {{"dong_", "gua_", ""}, {6, 5, 0}, {"dōng", "guā", ""}, "Winter melon", 3},  // 2 冬瓜
    {{"xi_", "hong_", "shi2_"}, {7, 7, 10}, {"xī", "hóng", "shì"}, "Tomato", 3},  // 3 西红柿
    {{"hu_", "luo_", "bo_"}, {11, 12, 3}, {"hú", "luó", "bo"}, "Carrot", 1},  // 4 胡萝卜
    {{"xi_", "lan_", "hua_"}, {7, 6, 8}, {"xī", "lán", "huā"}, "Broccoli", 2},  // 5 西兰花
    {{"bai_", "cai_", ""}, {6, 12, 0}, {"bái", "cài", ""}, "Chinese Cabbage", 2},  // 6 白菜
    {{"qie_", "zi_", ""}, {9, 4, 0}, {"qié", "zi", ""}, "Eggplant", 3},  // 7 茄子
    {{"tu_", "dou_", ""}, {4, 8, 0}, {"tǔ", "dòu", ""}, "Potato", 1},  // 8 土豆
};

constexpr PlantWord kVegetable2Words[] = {
    // syllableStems, frameCounts, pinyinSyllables, englishName, promptVariant  // No. name
    {{"bo_", "cai_", ""}, {12, 12, 0}, {"bō", "cài", ""}, "Spinach", 2},  // 1 菠菜
    {{"deng_", "long2_", "jiao_"}, {7, 12, 13}, {"dēng", "lóng", "jiāo"}, "Bell pepper", 3},  // 2 灯笼椒
    {{"bai_", "luo_", "bo2_"}, {6, 12, 3}, {"bái", "luó", "bo"}, "Daikon", 1},  // 3 白萝卜
    {{"qin_", "cai_", ""}, {8, 12, 0}, {"qín", "cài", ""}, "Celery", 2},  // 4 芹菜
    {{"yang2_", "cong_", ""}, {10, 13, 0}, {"yáng", "cōng", ""}, "Onion", 1},  // 5 洋葱
    {{"juan_", "xin_", "cai_"}, {9, 5, 12}, {"juǎn", "xīn", "cài"}, "Cabbage", 2},  // 6 卷心菜
    {{"nan_", "gua_", ""}, {10, 5, 0}, {"nán", "guā ", ""}, "Pumpkin", 3},  // 7 南瓜
    {{"sheng_", "cai_", ""}, {6, 12, 0}, {"shēng", "cài", ""}, "Lettuce", 2},  // 8 生菜
};

constexpr PlantWord kFruit1Words[] = {
    // syllableStems, frameCounts, pinyinSyllables, englishName, promptVariant  // No. name
    {{"ping_", "guo_", ""}, {9, 9, 0}, {"píng", "guǒ", ""}, "Apple", 1},  // 1 苹果
    {{"huo2_", "long_", "guo_"}, {5, 6, 9}, {"huǒ", "lóng", "guǒ"}, "Pitaya", 3},  // 2 火龙果
    {{"ju_", "zi_", ""}, {11, 4, 0}, {"jú", "zi", ""}, "Orange", 1},  // 3 桔子
    {{"ying_", "tao_", ""}, {16, 11, 0}, {"yīng", "táo", ""}, "Cherry", 1},  // 4 樱桃
    {{"mi_", "hou_", "tao_"}, {12, 13, 11}, {"mí", "hóu", "táo"}, "Kiwi", 2},  // 5 猕猴桃
    {{"bo_", "luo_", ""}, {12, 12, 0}, {"bō", "luó", ""}, "Pineapple", 3},  // 6 菠萝
    {{"shi_", "liu_", ""}, {6, 15, 0}, {"shí", "liú ", ""}, "Pomegranate", 1},  // 7 石榴
    {{"ha_", "mi3_", "gua_"}, {10, 12, 5}, {"hā", "mì", "ɡuā"}, "Cantaloupe", 2},  // 8 哈密瓜
};

constexpr PlantWord kFruit2Words[] = {
    // syllableStems, frameCounts, pinyinSyllables, englishName, promptVariant  // No. name
    {{"mu2_", "gua_", ""}, {5, 5, 0}, {"mù", "guā", ""}, "Papaya", 1},  // 1 木瓜
    {{"yang_", "mei3_", ""}, {9, 12, 0}, {"yáng", "méi", ""}, "Myrica rubra", 1},  // 2 杨梅
    {{"li2_", "zhi2_", ""}, {10, 9, 0}, {"lì", "zhī", ""}, "Lychee", 1},  // 3 荔枝
    {{"yang_", "tao_", ""}, {9, 11, 0}, {"Yánɡ", "Táo", ""}, "Carambola", 2},  // 4 杨桃
    {{"li_", "", ""}, {12, 0, 0}, {"lí", "", ""}, "Pear", 3},  // 5 梨
    {{"tao_", "", ""}, {11, 0, 0}, {"táo", "", ""}, "Peach", 3},  // 6 桃
    {{"mang_", "guo_", ""}, {7, 9, 0}, {"máng", "guǒ", ""}, "Mango", 2},  // 7 芒果
    {{"tian_", "gua_", ""}, {11, 5, 0}, {"tián", "ɡuā", ""}, "Honeydew melon", 3},  // 8 甜瓜
};

constexpr PlantWord kFlower1Words[] = {
    // syllableStems, frameCounts, pinyinSyllables, englishName, promptVariant  // No. name
    {{"mei_", "gui_", ""}, {9, 14, 0}, {"méi", "guī", ""}, "Rose", 3},  // 1 玫瑰
    {{"fu_", "rong_", ""}, {8, 14, 0}, {"fú", "róng", ""}, "Hibiscus", 3},  // 2 芙蓉
    {{"qian_", "niu_", "hua_"}, {10, 5, 8}, {"qiān", "niú", "huā"}, "Morning Glory", 3},  // 3 牵牛花
    {{"shui_", "xian_", ""}, {5, 6, 0}, {"shuǐ", "xiān", ""}, "Narcissus", 2},  // 4 水仙
    {{"he2_", "hua_", ""}, {11, 8, 0}, {"hé", "huā", ""}, "Lotus flower", 1},  // 5 荷花
};

constexpr PlantWord kFlower2Words[] = {
    // syllableStems, frameCounts, pinyinSyllables, englishName, promptVariant  // No. name
    {{"jun_", "zi_", "lan_"}, {8, 4, 6}, {"jūn", "zǐ", "lán"}, "Clivia", 2},  // 1 君子兰
    {{"mu_", "dan_", ""}, {8, 5, 0}, {"mǔ", "dan", ""}, "Peony", 2},  // 2 牡丹
    {{"xian_", "ren_", "zhang_"}, {6, 3, 13}, {"xiān", "rén", "zhǎng"}, "Cactus", 1},  // 3 仙人掌
    {{"ju2_", "hua_", ""}, {12, 8, 0}, {"jú", "huā", ""}, "Chrysanthemum", 2},  // 4 菊花
    {{"xun_", "yi_", "cao_"}, {19, 7, 10}, {"xūn", "yī", "cǎo"}, "Lavender", 1},  // 5 薰衣草
    {{"yu2_", "jin_", "xiang_"}, {9, 9, 10}, {"yù", "jīn", "xiāng"}, "Tulip", 1},  // 6 郁金香
    {{"la_", "mei3_", ""}, {15, 12, 0}, {"là", "méi", ""}, "Chimonanthus", 3},  // 7 蜡梅
    {{"bai2_", "he_", ""}, {7, 7, 0}, {"bǎi", "hé", ""}, "Lily", 1},  // 8 百合
};

constexpr PlantWord kCrops1Words[] = {
    // syllableStems, frameCounts, pinyinSyllables, englishName, promptVariant  // No. name
    {{"yu_", "mi2_", ""}, {6, 7, 0}, {"yù", "mǐ", ""}, "Corn", 2},  // 1 玉米
    {{"da_", "dou_", ""}, {4, 8, 0}, {"dà", "dòu", ""}, "Soybean", 2},  // 2 大豆
    {{"hua_", "sheng_", ""}, {8, 6, 0}, {"huā", "shēng", ""}, "Peanut", 2},  // 3 花生
    {{"xiao_", "mai_", ""}, {4, 8, 0}, {"xiǎo", "mài", ""}, "Wheat", 1},  // 4 小麦
    {{"shui_", "dao_", ""}, {5, 15, 0}, {"shuǐ", "dào", ""}, "Rice", 3},  // 5 水稻
};

constexpr PlantWord kCrops2Words[] = {
    // syllableStems, frameCounts, pinyinSyllables, englishName, promptVariant  // No. name
    {{"gao_", "liang_", ""}, {11, 14, 0}, {"gāo", "lianɡ", ""}, "Sorghum", 2},  // 1 高粱
    {{"hong_", "xiao_", "dou_"}, {7, 4, 8}, {"hóng", "xiǎo", "dòu"}, "Azuki bean", 3},  // 2 红小豆
    {{"zhi_", "ma_", ""}, {7, 12, 0}, {"zhī", "mɑ", ""}, "Sesame", 3},  // 3 芝麻
    {{"qiao_", "mai_", ""}, {10, 8, 0}, {"qiáo", "mài", ""}, "Buckwheat", 2},  // 4 荞麦
    {{"mian_", "hua_", ""}, {13, 8, 0}, {"mián", "huā", ""}, "Cotton", 1},  // 5 棉花
    {{"xiao_", "mi2_", ""}, {4, 7, 0}, {"xiǎo", "mǐ", ""}, "Millet", 2},  // 6 小米
    {{"hong_", "shu_", ""}, {7, 17, 0}, {"hóng", "Shǔ", ""}, "Sweet potato", 1},  // 7 红薯
    {{"you_", "cai_", ""}, {9, 12, 0}, {"Yóu", "Cài", ""}, "Rapeseed", 3},  // 8 油菜
};

constexpr PlantWord kQueliteWords[] = {
    // syllableStems, frameCounts, pinyinSyllables, englishName, promptVariant  // No. name
    {{"hua_", "jiao_", ""}, {8, 13, 0}, {"huā", "jiāo", ""}, "Sichuan pepper", 3},  // 1 花椒
    {{"xiang_", "cai_", ""}, {10, 12, 0}, {"xiāng", "cài", ""}, "Coriander", 3},  // 2 香菜
    {{"gou_", "qi_", ""}, {10, 8, 0}, {"gǒu", "qǐ", ""}, "Wolfberry", 1},  // 3 枸杞
    {{"xiao_", "hui_", "xiang_"}, {4, 10, 10}, {"xiǎo", "huí", "xiāng"}, "Fennel", 4},  // 4 小茴香
    {{"da_", "cong_", ""}, {4, 13, 0}, {"dà", "cōng", ""}, "Welsh onion", 3},  // 5 大葱
    {{"hong_", "la_", "jiao_"}, {7, 15, 13}, {"hóng", "là", "jiāo"}, "Chili pepper", 3},  // 6 红辣椒
    {{"da_", "suan_", ""}, {4, 14, 0}, {"dà", "suàn", ""}, "Garlic", 2},  // 7 大蒜
    {{"sheng_", "jiang_", ""}, {6, 10, 0}, {"shēng", "jiāng", ""}, "Ginger", 2},  // 8 生姜
};
// clang-format on

// ---- Pest points: from the top-left corner of the plant box, by series and plant number ------
// clang-format off
constexpr engine::Vec2 kPestPoints[][8] = {
    {{580, 329}, {378, 221}, {413, 250}, {641, 260}, {417, 228}, {390, 269}, {406, 215}, {467, 207}},  // vegetable1
    {{513, 224}, {539, 234}, {479, 308}, {543, 258}, {473, 295}, {439, 361}, {618, 407}, {597, 287}},  // vegetable2
    {{486, 280}, {498, 221}, {460, 231}, {518, 200}, {659, 136}, {498, 221}, {461, 247}, {459, 318}},  // fruit1
    {{620, 245}, {435, 118}, {484, 246}, {454, 159}, {435, 118}, {397, 169}, {451, 131}, {395, 417}},  // fruit2
    {{550, 329}, {348, 221}, {373, 250}, {561, 195}, {387, 228}},  // flower1
    {{515, 263}, {499, 311}, {441, 264}, {499, 304}, {495, 389}, {517, 276}, {450, 199}, {475, 235}},  // flower2
    {{540, 166}, {455, 240}, {492, 188}, {530, 291}, {538, 244}},  // crops1
    {{523, 289}, {542, 210}, {532, 200}, {516, 229}, {596, 171}, {533, 174}, {428, 194}, {538, 353}},  // crops2
    {{441, 194}, {464, 314}, {451, 151}, {471, 224}, {437, 234}, {476, 226}, {447, 234}, {534, 250}},  // quelite
};
// clang-format on
static_assert(std::size(kPestPoints) == kPlantOptionCount, "one row a series");

// ---- The series table ----------------------------------------------------------------------
constexpr const char* kSheetA = "Images/common/MainPlay/mainplay.plist";
constexpr const char* kSheetB = "Images/common/MainPlay/mainplay2.plist";
constexpr const char* kSheetC = "Images/quelite/mainPlay/plant_icon.plist";

// clang-format off
constexpr SeriesInfo kSeriesTable[] = {
    // option                 play layer class            harvest tool             plants  sheets            neighbour buttons    sibling  half  flower tools  keeps on replay  touch log  words
    {kPlantOptionVegetable1,  "MainPlayLayerVegetables1", kToolCaiguoVegetables1,  8,      {kSheetA, kSheetB}, kNeighboursFromFrame, 7,       1,    false,        false,           false,     kVegetable1Words},
    {kPlantOptionVegetable2,  "MainPlayLayerVegetable2",  kToolCaiguoVegetable2,   8,      {kSheetA, kSheetB}, kNeighboursFromFrame, 7,       2,    false,        false,           false,     kVegetable2Words},
    {kPlantOptionFruit1,      "MainPlayLayerFruit1",      kToolCaiguoFruit1,       8,      {kSheetA, kSheetB}, kNeighboursFromFrame, 7,       1,    false,        false,           false,     kFruit1Words},
    {kPlantOptionFruit2,      "MainPlayLayerFruit2",      kToolCaiguoFruit2,       8,      {kSheetA, nullptr}, kNeighboursFromFrame, 7,       2,    false,        false,           false,     kFruit2Words},
    {kPlantOptionFlower1,     "MainPlayLayerFlower1",     kToolCaiguoFlower1,      5,      {kSheetA, kSheetB}, kNeighboursFromFrame, 7,       1,    true,         false,           false,     kFlower1Words},
    {kPlantOptionFlower2,     "MainPlayLayerFlower2",     kToolCaiguoFlower2,      8,      {kSheetA, kSheetB}, kNeighboursFromFrame, 4,       2,    true,         false,           true,      kFlower2Words},
    {kPlantOptionCrops1,      "MainPlayLayerCrop1",       kToolCaiguoCrops1,       5,      {kSheetA, kSheetB}, kNeighboursFromFrame, 7,       1,    false,        false,           false,     kCrops1Words},
    {kPlantOptionCrops2,      "MainPlayLayerCrops2",      kToolCaiguoCrops2,       8,      {kSheetA, kSheetB}, kNeighboursFromFrame, 4,       2,    false,        true,            false,     kCrops2Words},
    {kPlantOptionQuelite,     "MainPlayLayerQuelite",     kToolCaiguoQuelite,      8,      {kSheetA, kSheetC}, kNeighboursOwnRing,   7,       1,    false,        false,           false,     kQueliteWords},
};
// clang-format on
static_assert(std::size(kSeriesTable) == kPlantOptionCount, "one row a series");
static_assert(rowsInEnumOrder(kSeriesTable, &SeriesInfo::option), "rows in PlantOption order");

// ---- Exceptions of single plants -------------------------------------------------------------
constexpr engine::Vec2 kNoPoint{};

// clang-format off
constexpr PlantException kPlantExceptions[] = {
    // series                plant  exception                  stages  point         tool
    {kPlantOptionVegetable1, 2,     kExceptionFlight,          0, 2,   {100, 200},   kToolKindCount},  // winter melon
    {kPlantOptionVegetable2, 7,     kExceptionFlight,          0, 2,   {0, 200},     kToolKindCount},  // pumpkin
    {kPlantOptionVegetable2, 7,     kExceptionFlight,          4, 4,   {200, 200},   kToolKindCount},
    {kPlantOptionFruit1,     2,     kExceptionNoPest,          0, 0,   kNoPoint,     kToolKindCount},  // pitaya
    {kPlantOptionFruit1,     6,     kExceptionNoPest,          0, 0,   kNoPoint,     kToolKindCount},  // pineapple
    {kPlantOptionFruit1,     5,     kExceptionToolArea,        0, 0,   {936, 50},    kToolKindCount},  // kiwi
    {kPlantOptionFruit2,     8,     kExceptionFlight,          0, 2,   {50, 200},    kToolKindCount},  // muskmelon
    {kPlantOptionFruit2,     8,     kExceptionFlight,          4, 5,   {200, 200},   kToolKindCount},
    {kPlantOptionFlower1,    4,     kExceptionNoWateringCan,   0, 0,   kNoPoint,     kToolKindCount},  // narcissus
    {kPlantOptionFlower1,    5,     kExceptionNoWateringCan,   0, 0,   kNoPoint,     kToolKindCount},  // lotus
    {kPlantOptionFlower2,    7,     kExceptionEarlyPest,       0, 0,   kNoPoint,     kToolKindCount},  // wintersweet
    {kPlantOptionCrops1,     5,     kExceptionNoWateringCan,   0, 0,   kNoPoint,     kToolKindCount},  // rice
    {kPlantOptionCrops2,     5,     kExceptionHarvestTool,     0, 0,   kNoPoint,     kToolOilPress},   // cotton
    {kPlantOptionCrops2,     8,     kExceptionHarvestTool,     0, 0,   kNoPoint,     kToolOilPress},   // rapeseed
    {kPlantOptionQuelite,    3,     kExceptionHarvestTool,     0, 0,   kNoPoint,     kToolBoji},       // wolfberry
    {kPlantOptionQuelite,    4,     kExceptionHarvestTool,     0, 0,   kNoPoint,     kToolBoji},       // fennel
};
// clang-format on

}  // namespace

const SeriesInfo& seriesInfo(PlantOption option) {
    if (!isSeries(option)) {
        engine::log("seriesInfo: no series %d, quelite stands in", int(option));
        return kSeriesTable[kPlantOptionQuelite];
    }
    return kSeriesTable[option];
}

const PlantWord* plantWordOf(PlantOption option, int plantIndex) {
    if (!isSeries(option)) return nullptr;
    const SeriesInfo& series = kSeriesTable[option];
    if (plantIndex < 0 || plantIndex >= series.plantCount) return nullptr;
    return &series.words[plantIndex];
}

engine::Vec2 pestPointOf(PlantOption option, int plantIndex) {
    if (!plantWordOf(option, plantIndex)) return {};
    return kPestPoints[option][plantIndex];
}

const PlantException* findPlantException(PlantOption option, int plantIndex, PlantExceptionKind kind,
                                         int stage) {
    for (const PlantException& e : kPlantExceptions) {
        if (e.option != option || e.plantNumber != plantIndex + 1 || e.kind != kind) continue;
        if (stage >= 0 && kind == kExceptionFlight && (stage < e.fromStage || stage > e.toStage)) continue;
        return &e;
    }
    return nullptr;
}

PlantOption siblingSeries(PlantOption option) {
    const SeriesInfo& series = seriesInfo(option);
    if (series.neighbours == kNeighboursOwnRing) return series.option;
    return PlantOption(series.half == 1 ? series.option + 1 : series.option - 1);
}
