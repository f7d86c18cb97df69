// The 66 plants in five categories, as the menu orders them, one row a plant. A category holds a
// first series and (except the seasonings) a second one; the split is given per category.
#pragma once

#include "commonClasses/Common/GameTypes.h"

struct PlantEntry {
    const char* englishName;
    const char* chineseName;
    const char* syllableStems[3];  // pinyin syllables, each ending in "_"; "" when the name is shorter
    const char* pictureStem;       // names the picture folder and pack; used exactly as written
};

// clang-format off
inline constexpr PlantEntry kVegetablePlants[] = {
    // English name, Chinese name, syllable stems, picture stem
    {"Cucumber", "黄瓜", {"huang_", "gua_", ""}, "cucumber_"},  // 0: vegetable1 0
    {"Winter melon", "冬瓜", {"dong_", "gua_", ""}, "wax_gourd_"},  // 1: vegetable1 1
    {"Tomato", "西红柿", {"xi_", "hong_", "shi2_"}, "tomato_"},  // 2: vegetable1 2
    {"Carrot", "胡萝卜", {"hu_", "luo_", "bo_"}, "carrot_"},  // 3: vegetable1 3
    {"Broccoli", "西兰花", {"xi_", "lan_", "hua_"}, "broccoli_"},  // 4: vegetable1 4
    {"Chinese Cabbage", "白菜", {"bai_", "cai_", ""}, "Chinese_cabbage_"},  // 5: vegetable1 5
    {"Eggplant", "茄子", {"qie_", "zi_", ""}, "eggplant_"},  // 6: vegetable1 6
    {"Potato", "土豆", {"tu_", "dou_", ""}, "potato_"},  // 7: vegetable1 7
    {"Spinach", "菠菜", {"bo_", "cai_", ""}, "spinach_"},  // 8: vegetable2 0
    {"Bell pepper", "灯笼椒", {"deng_", "long2_", "jiao_"}, "bell_pepper_"},  // 9: vegetable2 1
    {"Daikon", "白萝卜", {"bai_", "luo_", "bo2_"}, "ternip_"},  // 10: vegetable2 2
    {"Celery", "芹菜", {"qin_", "cai_", ""}, "celery_"},  // 11: vegetable2 3
    {"Onion", "洋葱", {"yang2_", "cong_", ""}, "onion_"},  // 12: vegetable2 4
    {"Cabbage", "卷心菜", {"juan_", "xin_", "cai_"}, "cabbage_"},  // 13: vegetable2 5
    {"Pumpkin", "南瓜", {"nan_", "gua_", ""}, "pumpkin_"},  // 14: vegetable2 6
    {"Lettuce", "生菜", {"sheng_", "cai_", ""}, "lettuce_"},  // 15: vegetable2 7
};

inline constexpr PlantEntry kFruitPlants[] = {
    // English name, Chinese name, syllable stems, picture stem
    {"Apple", "苹果", {"ping_", "guo_", ""}, "apple_"},  // 0: fruit1 0
    {"Pitaya", "火龙果", {"huo2_", "long_", "guo_"}, "pitaya_"},  // 1: fruit1 1
    {"Orange", "桔子", {"ju_", "zi_", ""}, "orange_"},  // 2: fruit1 2
    {"Cherry", "樱桃", {"ying_", "tao_", ""}, "cherry_"},  // 3: fruit1 3
    {"Kiwi", "猕猴桃", {"mi_", "hou_", "tao_"}, "kiwi_fruit_"},  // 4: fruit1 4
    {"Pineapple", "菠萝", {"bo_", "luo_", ""}, "pineapple_"},  // 5: fruit1 5
    {"Pomegranate", "石榴", {"shi_", "liu_", ""}, "pomegranate_"},  // 6: fruit1 6
    {"Cantaloupe", "哈密瓜", {"ha_", "mi3_", "gua_"}, "Hami_melon_"},  // 7: fruit1 7
    {"Papaya", "木瓜", {"mu2_", "gua_", ""}, "pawpaw_"},  // 8: fruit2 0
    {"Myrica rubra", "杨梅", {"yang_", "mei3_", ""}, "waxberry_"},  // 9: fruit2 1
    {"Lychee", "荔枝", {"li2_", "zhi2_", ""}, "Litchi_chinensis_"},  // 10: fruit2 2
    {"Carambola", "杨桃", {"yang_", "tao_", ""}, "carambola_"},  // 11: fruit2 3
    {"Pear", "梨", {"li_", "", ""}, "pear_"},  // 12: fruit2 4
    {"Peach", "桃", {"tao_", "", ""}, "peach_"},  // 13: fruit2 5
    {"Mango", "芒果", {"mang_", "guo_", ""}, "mango_"},  // 14: fruit2 6
    {"Honeydew melon", "甜瓜", {"tian_", "gua_", ""}, "muskmelon_"},  // 15: fruit2 7
};

inline constexpr PlantEntry kFlowerPlants[] = {
    // English name, Chinese name, syllable stems, picture stem
    {"Rose", "玫瑰", {"mei_", "gui_", ""}, "rose_"},  // 0: flower1 0
    {"Hibiscus", "芙蓉", {"fu_", "rong_", ""}, "cottonrose_hibiscus_"},  // 1: flower1 1
    {"Morning Glory", "牵牛花", {"qian_", "niu_", "hua_"}, "Pharbitis_nil_"},  // 2: flower1 2
    {"Narcissus", "水仙", {"shui_", "xian_", ""}, "narcissus_"},  // 3: flower1 3
    {"Lotus flower", "荷花", {"he2_", "hua_", ""}, "Lotus_flower_"},  // 4: flower1 4
    {"Clivia", "君子兰", {"jun_", "zi_", "lan_"}, "Bush_lily_"},  // 5: flower2 0
    {"Peony", "牡丹", {"mu_", "dan_", ""}, "tree_peony_"},  // 6: flower2 1
    {"Cactus", "仙人掌", {"xian_", "ren_", "zhang_"}, "cactus_"},  // 7: flower2 2
    {"Chrysanthemum", "菊花", {"ju2_", "hua_", ""}, "chrysanthemum_"},  // 8: flower2 3
    {"Lavender", "薰衣草", {"xun_", "yi_", "cao_"}, "lavender_"},  // 9: flower2 4
    {"Tulip", "郁金香", {"yu2_", "jin_", "xiang_"}, "tulip_"},  // 10: flower2 5
    {"Chimonanthus", "蜡梅", {"la_", "mei3_", ""}, "wintersweet_"},  // 11: flower2 6
    {"Lily", "百合", {"bai2_", "he_", ""}, "Lily_"},  // 12: flower2 7
};

inline constexpr PlantEntry kCropPlants[] = {
    // English name, Chinese name, syllable stems, picture stem
    {"Corn", "玉米", {"yu_", "mi2_", ""}, "corn_"},  // 0: crops1 0
    {"Soybean", "大豆", {"da_", "dou_", ""}, "soybean_"},  // 1: crops1 1
    {"Peanut", "花生", {"hua_", "sheng_", ""}, "peanut_"},  // 2: crops1 2
    {"Wheat", "小麦", {"xiao_", "mai_", ""}, "wheat_"},  // 3: crops1 3
    {"Rice", "水稻", {"shui_", "dao_", ""}, "rice_"},  // 4: crops1 4
    {"Sorghum", "高粱", {"gao_", "liang_", ""}, "broomcorn_"},  // 5: crops2 0
    {"Azuki bean", "红小豆", {"hong_", "xiao_", "dou_"}, "ormosia_"},  // 6: crops2 1
    {"Sesame", "芝麻", {"zhi_", "ma_", ""}, "sesame_"},  // 7: crops2 2
    {"Buckwheat", "荞麦", {"qiao_", "mai_", ""}, "buckwheat_"},  // 8: crops2 3
    {"Cotton", "棉花", {"mian_", "hua_", ""}, "cotton_"},  // 9: crops2 4
    {"Millet", "小米", {"xiao_", "mi2_", ""}, "millet_"},  // 10: crops2 5
    {"Sweet potato", "红薯", {"hong_", "shu_", ""}, "sweet_potato_"},  // 11: crops2 6
    {"Rapeseed", "油菜", {"you_", "cai_", ""}, "cole_"},  // 12: crops2 7
};

inline constexpr PlantEntry kSeasoningPlants[] = {
    // English name, Chinese name, syllable stems, picture stem
    {"Sichuan pepper", "花椒", {"hua_", "jiao_", ""}, "pepper_"},  // 0: quelite 0
    {"Coriander", "香菜", {"xiang_", "cai_", ""}, "caraway_"},  // 1: quelite 1
    {"Wolfberry", "枸杞", {"gou_", "qi_", ""}, "Matrimony_vine_"},  // 2: quelite 2
    {"Fennel", "小茴香", {"xiao_", "hui_", "xiang_"}, "fennel_"},  // 3: quelite 3
    {"Welsh onion", "大葱", {"da_", "cong_", ""}, "scallion_"},  // 4: quelite 4
    {"Chili pepper", "红辣椒", {"hong_", "la_", "jiao_"}, "pimiento_"},  // 5: quelite 5
    {"Garlic", "大蒜", {"da_", "suan_", ""}, "garlic_"},  // 6: quelite 6
    {"Ginger", "生姜", {"sheng_", "jiang_", ""}, "ginger_"},  // 7: quelite 7
};
// clang-format on

struct PlantCategory {
    int tag;                   // 10 vegetables .. 14 seasonings (also the menu's button tags)
    int count;                 // plants in the category
    PlantOption firstSeries;   // series of the indices below firstSeriesCount
    PlantOption secondSeries;  // series of the rest (== firstSeries when there is none)
    int firstSeriesCount;      // where the second series starts
    const PlantEntry* plants;  // `count` rows
};

// clang-format off
inline constexpr PlantCategory kPlantCategories[] = {
    // tag  count  first series             second series            split  plants
    {10,    16,    kPlantOptionVegetable1,  kPlantOptionVegetable2,  8,     kVegetablePlants},
    {11,    16,    kPlantOptionFruit1,      kPlantOptionFruit2,      8,     kFruitPlants},
    {12,    13,    kPlantOptionFlower1,     kPlantOptionFlower2,     5,     kFlowerPlants},
    {13,    13,    kPlantOptionCrops1,      kPlantOptionCrops2,      5,     kCropPlants},
    {14,    8,     kPlantOptionQuelite,     kPlantOptionQuelite,     8,     kSeasoningPlants},
};
// clang-format on

constexpr int kPlantCategoryFirstTag = 10;
constexpr int kPlantCategoryLastTag = 14;
constexpr int kPlantCount = 66;

// The category of a tag, or null for a tag outside 10..14.
const PlantCategory* findPlantCategory(int tag);
// A plant by category tag and index within the category, or null when either is out of range.
const PlantEntry* findPlantEntry(int tag, int index);
// A plant by series and index within the series, or null when either is out of range.
const PlantEntry* findPlantOfSeries(PlantOption option, PlantType plant);
// Plants in a series (8, or 5 for flower1 and crops1); 0 for a value outside 0..8.
int plantCountOfSeries(PlantOption option);
