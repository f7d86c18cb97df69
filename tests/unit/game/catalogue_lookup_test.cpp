// Every look-up of the plant catalogue for all 66 plants, and the answers for unknown categories.
#include <gtest/gtest.h>

#include <string>

#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "menu/MenuLayer.h"
#include "menu/PlantCatalogue.h"
#include "support/game_fixture.h"

namespace {

// One expected catalogue row, written out by hand so that the look-ups are compared with literals
// and not with the table they read.
struct PlantRow {
    // The tag is the category, 10 to 14, and the index counts through the whole category, across
    // the border between its two series.
    int tag, index;
    const char* series;
    // Starts again at 0 in a category's second series: tag 12, index 5 is number 0 of flower2.
    int indexInSeries;
    // The stem ends in an underscore and gives both the folder and the file names of the pictures.
    // It can't be worked out from the English name: Daikon has "ternip_".
    const char *english, *chinese, *buttonImage, *pictureStem;
};

// The catalogue as the product lists it, with the button image each plant shows in the menu.
// clang-format off
const PlantRow kPlants[] = {
    {10, 0, "vegetable1", 0, "Cucumber", "黄瓜", "c_huanggua_anniu.png", "cucumber_"},
    {10, 1, "vegetable1", 1, "Winter melon", "冬瓜", "c_donggua_anniu.png", "wax_gourd_"},
    {10, 2, "vegetable1", 2, "Tomato", "西红柿", "c_xihongshi2_anniu.png", "tomato_"},
    {10, 3, "vegetable1", 3, "Carrot", "胡萝卜", "c_huluobo_anniu.png", "carrot_"},
    {10, 4, "vegetable1", 4, "Broccoli", "西兰花", "c_xilanhua_anniu.png", "broccoli_"},
    {10, 5, "vegetable1", 5, "Chinese Cabbage", "白菜", "c_baicai_anniu.png", "Chinese_cabbage_"},
    {10, 6, "vegetable1", 6, "Eggplant", "茄子", "c_qiezi_anniu.png", "eggplant_"},
    {10, 7, "vegetable1", 7, "Potato", "土豆", "c_tudou_anniu.png", "potato_"},
    {10, 8, "vegetable2", 0, "Spinach", "菠菜", "c_bocai_anniu.png", "spinach_"},
    {10, 9, "vegetable2", 1, "Bell pepper", "灯笼椒", "c_denglong2jiao_anniu.png", "bell_pepper_"},
    {10, 10, "vegetable2", 2, "Daikon", "白萝卜", "c_bailuobo2_anniu.png", "ternip_"},
    {10, 11, "vegetable2", 3, "Celery", "芹菜", "c_qincai_anniu.png", "celery_"},
    {10, 12, "vegetable2", 4, "Onion", "洋葱", "c_yang2cong_anniu.png", "onion_"},
    {10, 13, "vegetable2", 5, "Cabbage", "卷心菜", "c_juanxincai_anniu.png", "cabbage_"},
    {10, 14, "vegetable2", 6, "Pumpkin", "南瓜", "c_nangua_anniu.png", "pumpkin_"},
    {10, 15, "vegetable2", 7, "Lettuce", "生菜", "c_shengcai_anniu.png", "lettuce_"},
    {11, 0, "fruit1", 0, "Apple", "苹果", "c_pingguo_anniu.png", "apple_"},
    {11, 1, "fruit1", 1, "Pitaya", "火龙果", "c_huo2longguo_anniu.png", "pitaya_"},
    {11, 2, "fruit1", 2, "Orange", "桔子", "c_juzi_anniu.png", "orange_"},
    {11, 3, "fruit1", 3, "Cherry", "樱桃", "c_yingtao_anniu.png", "cherry_"},
    {11, 4, "fruit1", 4, "Kiwi", "猕猴桃", "c_mihoutao_anniu.png", "kiwi_fruit_"},
    {11, 5, "fruit1", 5, "Pineapple", "菠萝", "c_boluo_anniu.png", "pineapple_"},
    {11, 6, "fruit1", 6, "Pomegranate", "石榴", "c_shiliu_anniu.png", "pomegranate_"},
    {11, 7, "fruit1", 7, "Cantaloupe", "哈密瓜", "c_hami3gua_anniu.png", "Hami_melon_"},
    {11, 8, "fruit2", 0, "Papaya", "木瓜", "c_mu2gua_anniu.png", "pawpaw_"},
    {11, 9, "fruit2", 1, "Myrica rubra", "杨梅", "c_yangmei3_anniu.png", "waxberry_"},
    {11, 10, "fruit2", 2, "Lychee", "荔枝", "c_li2zhi2_anniu.png", "Litchi_chinensis_"},
    {11, 11, "fruit2", 3, "Carambola", "杨桃", "c_yangtao_anniu.png", "carambola_"},
    {11, 12, "fruit2", 4, "Pear", "梨", "c_li_anniu.png", "pear_"},
    {11, 13, "fruit2", 5, "Peach", "桃", "c_tao_anniu.png", "peach_"},
    {11, 14, "fruit2", 6, "Mango", "芒果", "c_mangguo_anniu.png", "mango_"},
    {11, 15, "fruit2", 7, "Honeydew melon", "甜瓜", "c_tiangua_anniu.png", "muskmelon_"},
    {12, 0, "flower1", 0, "Rose", "玫瑰", "c_meigui_anniu.png", "rose_"},
    {12, 1, "flower1", 1, "Hibiscus", "芙蓉", "c_furong_anniu.png", "cottonrose_hibiscus_"},
    {12, 2, "flower1", 2, "Morning Glory", "牵牛花", "c_qianniuhua_anniu.png", "Pharbitis_nil_"},
    {12, 3, "flower1", 3, "Narcissus", "水仙", "c_shuixian_anniu.png", "narcissus_"},
    {12, 4, "flower1", 4, "Lotus flower", "荷花", "c_he2hua_anniu.png", "Lotus_flower_"},
    {12, 5, "flower2", 0, "Clivia", "君子兰", "c_junzilan_anniu.png", "Bush_lily_"},
    {12, 6, "flower2", 1, "Peony", "牡丹", "c_mudan_anniu.png", "tree_peony_"},
    {12, 7, "flower2", 2, "Cactus", "仙人掌", "c_xianrenzhang_anniu.png", "cactus_"},
    {12, 8, "flower2", 3, "Chrysanthemum", "菊花", "c_ju2hua_anniu.png", "chrysanthemum_"},
    {12, 9, "flower2", 4, "Lavender", "薰衣草", "c_xunyicao_anniu.png", "lavender_"},
    {12, 10, "flower2", 5, "Tulip", "郁金香", "c_yu2jinxiang_anniu.png", "tulip_"},
    {12, 11, "flower2", 6, "Chimonanthus", "蜡梅", "c_lamei3_anniu.png", "wintersweet_"},
    {12, 12, "flower2", 7, "Lily", "百合", "c_bai2he_anniu.png", "Lily_"},
    {13, 0, "crops1", 0, "Corn", "玉米", "c_yumi2_anniu.png", "corn_"},
    {13, 1, "crops1", 1, "Soybean", "大豆", "c_dadou_anniu.png", "soybean_"},
    {13, 2, "crops1", 2, "Peanut", "花生", "c_huasheng_anniu.png", "peanut_"},
    {13, 3, "crops1", 3, "Wheat", "小麦", "c_xiaomai_anniu.png", "wheat_"},
    {13, 4, "crops1", 4, "Rice", "水稻", "c_shuidao_anniu.png", "rice_"},
    {13, 5, "crops2", 0, "Sorghum", "高粱", "c_gaoliang_anniu.png", "broomcorn_"},
    {13, 6, "crops2", 1, "Azuki bean", "红小豆", "c_hongxiaodou_anniu.png", "ormosia_"},
    {13, 7, "crops2", 2, "Sesame", "芝麻", "c_zhima_anniu.png", "sesame_"},
    {13, 8, "crops2", 3, "Buckwheat", "荞麦", "c_qiaomai_anniu.png", "buckwheat_"},
    {13, 9, "crops2", 4, "Cotton", "棉花", "c_mianhua_anniu.png", "cotton_"},
    {13, 10, "crops2", 5, "Millet", "小米", "c_xiaomi2_anniu.png", "millet_"},
    {13, 11, "crops2", 6, "Sweet potato", "红薯", "c_hongshu_anniu.png", "sweet_potato_"},
    {13, 12, "crops2", 7, "Rapeseed", "油菜", "c_youcai_anniu.png", "cole_"},
    {14, 0, "quelite", 0, "Sichuan pepper", "花椒", "c_huajiao_anniu.png", "pepper_"},
    {14, 1, "quelite", 1, "Coriander", "香菜", "c_xiangcai_anniu.png", "caraway_"},
    {14, 2, "quelite", 2, "Wolfberry", "枸杞", "c_gouqi_anniu.png", "Matrimony_vine_"},
    {14, 3, "quelite", 3, "Fennel", "小茴香", "c_xiaohuixiang_anniu.png", "fennel_"},
    {14, 4, "quelite", 4, "Welsh onion", "大葱", "c_dacong_anniu.png", "scallion_"},
    {14, 5, "quelite", 5, "Chili pepper", "红辣椒", "c_honglajiao_anniu.png", "pimiento_"},
    {14, 6, "quelite", 6, "Garlic", "大蒜", "c_dasuan_anniu.png", "garlic_"},
    {14, 7, "quelite", 7, "Ginger", "生姜", "c_shengjiang_anniu.png", "ginger_"},};
// clang-format on

PlantOption seriesNamed(const std::string& name) {
    // Searches by the names the app itself gives its series. A name that isn't found ends as -1,
    // outside the range of this loop, so a misspelt row fails its comparison instead of matching
    // some other series.
    for (int o = 0; o < kPlantOptionCount; ++o)
        if (name == AppPreference::getOptionName(PlantOption(o))) return PlantOption(o);
    return PlantOption(-1);
}

// The first series of a category: the `option` the menu passes for every plant of it.
PlantOption firstSeriesOf(int tag) {
    // Index 0 lies in the first series of its category, so tag 10 gives vegetable1, also for
    // plants that belong to vegetable2.
    return MenuLayer::getTypeOfPlant(tag, 0);
}

// Adds nothing to the game fixture; it only gives the tests below a suite name of their own.
class CatalogueLookupTest : public florimo_test::GameTest {};

TEST_F(CatalogueLookupTest, EveryPlantHasItsSeriesIndexNamesAndFileNames) {
    // Ties the table above to the product's count: a plant added to the catalogue without a row
    // here stops the test before the rows are compared.
    ASSERT_EQ(std::size(kPlants), std::size_t(kPlantCount));
    DataCenter* data = DataCenter::shareInstance();
    for (const PlantRow& p : kPlants) {
        SCOPED_TRACE(testing::Message() << p.english << " (" << p.tag << ", " << p.index << ")");
        const PlantOption series = seriesNamed(p.series);
        // Series and number within it are two halves of one answer: tag 10, index 9 must give
        // vegetable2 and 1. The third check goes the other way, from the series back to the
        // category.
        EXPECT_EQ(MenuLayer::getTypeOfPlant(p.tag, p.index), series);
        EXPECT_EQ(MenuLayer::getPlantTag(p.tag, p.index), p.indexInSeries);
        EXPECT_EQ(MenuLayer::getMenuOptinTag(series), p.tag);

        // The name look-up takes no language argument; it follows this field of the shared object,
        // so the field has to be set before each call. 0 gives English and 1 Chinese.
        data->language = 0;
        EXPECT_STREQ(MenuLayer::getPlantName(p.tag, p.index), p.english);
        data->language = 1;
        EXPECT_STREQ(MenuLayer::getPlantName(p.tag, p.index), p.chinese);

        // The option is the category's first series even where the plant lies in the second, and
        // the plant's own image must still come back.
        EXPECT_STREQ(MenuLayer::getPlantImageName(p.tag, p.index, firstSeriesOf(p.tag)), p.buttonImage);
        const std::string stem = p.pictureStem;
        // Removes each underscore, the last one too: "Chinese_cabbage_" becomes the folder
        // "Chinesecabbage", while the file keeps them as "Chinese_cabbage_1.png".
        const std::string folder = DataCenter::replaceStr(stem, "_", "", -1);
        const std::string probe = MenuLayer::getLoadImageName(p.tag, p.index, firstSeriesOf(p.tag));
        EXPECT_EQ(probe, std::string("Images/") + p.series + "/" + folder + "/" + stem + "1.png");

        // Its packs, where the server and the device have them; the menu's probe is the pack's.
        const PlantEntry* row = findPlantEntry(p.tag, p.index);
        // An ASSERT, because the row is dereferenced in the checks that follow.
        ASSERT_NE(row, nullptr);
        const std::string seriesName = p.series;
        // The key starts with a small "images" and the path on the device with a capital "Images";
        // the rest is the same, capitals of the stem included. For tag 10, index 5 they are
        // "images/vegetable1/Chinesecabbage.zip" and "Images/vegetable1/Chinesecabbage.zip".
        EXPECT_EQ(std::string(row->picturePack.key), "images/" + seriesName + "/" + folder + ".zip");
        EXPECT_EQ(std::string(row->picturePack.zip), "Images/" + seriesName + "/" + folder + ".zip");
        EXPECT_EQ(std::string(row->picturePack.probe), probe);
        // Voices are packed by series and not by plant, so all rows of one series expect the same
        // three strings. The probe guo.mp3 lies directly in the series folder.
        EXPECT_EQ(std::string(row->voicePack.key), "sound/" + seriesName + ".zip");
        EXPECT_EQ(std::string(row->voicePack.zip), "Sound/" + seriesName + "/temp.zip");
        EXPECT_EQ(std::string(row->voicePack.probe), "Sound/" + seriesName + "/guo.mp3");

        // The series view of the table finds the same plant.
        EXPECT_EQ(findPlantOfSeries(series, PlantType(p.indexInSeries)), findPlantEntry(p.tag, p.index));
    }
}

// Spells out whole paths, where the test above builds its expected ones with replaceStr; a mistake
// in that helper can't hide here.
TEST_F(CatalogueLookupTest, PictureFoldersJoinTheWordsOfAStemAndKeepItsCapitals) {
    const PlantOption vegetables = kPlantOptionVegetable1;
    EXPECT_STREQ(MenuLayer::getLoadImageName(10, 0, vegetables), "Images/vegetable1/cucumber/cucumber_1.png");
    // Index 8 is the first plant of vegetable2. The path names that series although vegetable1 is
    // passed, so the folder follows the plant and not the option.
    EXPECT_STREQ(MenuLayer::getLoadImageName(10, 8, vegetables), "Images/vegetable2/spinach/spinach_1.png");
    EXPECT_STREQ(MenuLayer::getLoadImageName(10, 5, vegetables),
                 "Images/vegetable1/Chinesecabbage/Chinese_cabbage_1.png");
    EXPECT_STREQ(MenuLayer::getLoadImageName(14, 2, kPlantOptionQuelite),
                 "Images/quelite/Matrimonyvine/Matrimony_vine_1.png");
    // Index 12 counts through the category: with eight plants in the first series, it is number 4
    // of the second, the onion here and the pear below.
    EXPECT_STREQ(MenuLayer::getPlantImageName(10, 12, vegetables), "c_yang2cong_anniu.png");
    EXPECT_STREQ(MenuLayer::getPlantImageName(11, 12, kPlantOptionFruit1), "c_li_anniu.png");
}

TEST_F(CatalogueLookupTest, CategoriesHaveTheirCountsAndUnknownTagsFallBack) {
    struct Case {
        // A count of 0 marks a tag that is no category, and the loop below uses it to choose the
        // fallback checks.
        int tag, count;
        PlantOption series0;
    };
    // The tags 9 and 15 lie just outside the valid range on either side, and -1 stands for a
    // negative one. The counts add up to 66, the number of plants.
    const Case cases[] = {
        {9, 0, kPlantOptionQuelite},   {10, 16, kPlantOptionVegetable1}, {11, 16, kPlantOptionFruit1},
        {12, 13, kPlantOptionFlower1}, {13, 13, kPlantOptionCrops1},     {14, 8, kPlantOptionQuelite},
        {15, 0, kPlantOptionQuelite},  {-1, 0, kPlantOptionQuelite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(MenuLayer::getCountOfPlant(c.tag), c.count);
        // An unknown category answers with quelite, the same value as the real category 14, so a
        // caller can't recognise a bad tag by the series alone; the count of 0 tells them apart.
        EXPECT_EQ(MenuLayer::getTypeOfPlant(c.tag, 0), c.series0);
        if (c.count == 0) {
            // Asked with index 3, so the expected 0 is a real fallback and not the index handed
            // back.
            EXPECT_EQ(MenuLayer::getPlantTag(c.tag, 3), 0);
            // EXPECT_STREQ tells an empty string from a null pointer, so these look-ups must
            // return text that a caller can use without a null check.
            EXPECT_STREQ(MenuLayer::getPlantName(c.tag, 0), "");
            EXPECT_STREQ(MenuLayer::getPlantImageName(c.tag, 0, kPlantOptionQuelite), "");
            EXPECT_STREQ(MenuLayer::getLoadImageName(c.tag, 0, kPlantOptionQuelite), "");
        }
    }
    // Category 14 has a single series, so none of its eight plants may be assigned to another.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(MenuLayer::getTypeOfPlant(14, i), kPlantOptionQuelite);
    // The valid indices of category 10 end at 15. The first one beyond them gives the same empty
    // name as an unknown category and doesn't run on into the fruits.
    EXPECT_STREQ(MenuLayer::getPlantName(10, 16), "") << "past the end of a category";
}

TEST_F(CatalogueLookupTest, SeriesMapToTheirCategoryTag) {
    // Stands in the order of the series values, two for each category and one for the last. It is
    // indexed by the series, so it needs an element for each value below kPlantOptionCount.
    const int tags[] = {10, 10, 11, 11, 12, 12, 13, 13, 14};
    for (int o = 0; o < kPlantOptionCount; ++o)
        EXPECT_EQ(MenuLayer::getMenuOptinTag(PlantOption(o)), tags[o]);
    // The fallback here is category 10, whereas an unknown category falls back to quelite, which
    // belongs to 14; the two look-ups are not each other's inverse for bad values. 9 is the first
    // value past the series.
    for (int o : {-1, 9, 42}) EXPECT_EQ(MenuLayer::getMenuOptinTag(PlantOption(o)), 10);
}

// Takes the last plant of a first series and the first of the second. Categories don't split at
// the same place: vegetables after eight plants, flowers after five.
TEST_F(CatalogueLookupTest, SeriesSplitAtTheBoundaryOfEachCategory) {
    EXPECT_EQ(MenuLayer::getTypeOfPlant(10, 7), kPlantOptionVegetable1);
    EXPECT_EQ(MenuLayer::getTypeOfPlant(10, 8), kPlantOptionVegetable2);
    EXPECT_EQ(MenuLayer::getTypeOfPlant(12, 4), kPlantOptionFlower1);
    EXPECT_EQ(MenuLayer::getTypeOfPlant(12, 5), kPlantOptionFlower2);
    // Category index 5 minus the five plants of flower1 leaves 0.
    EXPECT_EQ(MenuLayer::getPlantTag(12, 5), 0);
    EXPECT_EQ(plantCountOfSeries(kPlantOptionFlower1), 5);
    EXPECT_EQ(plantCountOfSeries(kPlantOptionCrops2), 8);
    // A series value past the last one counts no plants and doesn't borrow the count of a fallback
    // series.
    EXPECT_EQ(plantCountOfSeries(PlantOption(9)), 0);
    // The series crops1 has the numbers 0 to 4. Number 5 must find nothing, although index 5 of
    // the whole category exists and is the first plant of crops2.
    EXPECT_EQ(findPlantOfSeries(kPlantOptionCrops1, PlantType(5)), nullptr);
}

}  // namespace
