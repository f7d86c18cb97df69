// The two presence probes: the packaged plants and voices answer at once, the others look for one
// file of their pack under the storage folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "commonClasses/Common/DataCenter.h"
#include "host/bridge.h"
#include "menu/MenuLayer.h"
#include "support/game_fixture.h"

namespace {

// Each test creates the pack files it needs, so a probe that answers yes does so either because
// the plant is packaged or because of a file the test put there.
class CatalogueProbeTest : public florimo_test::GameTest {
  protected:
    // The content is a single letter, not a picture or a sound: the probes ask whether the file
    // exists and don't decode it. The path is appended to the storage folder as it stands, without
    // a separator in between.
    void put(const std::string& relative) { florimo_test::writeTextFile(world().storage() + relative, "x"); }
};

TEST_F(CatalogueProbeTest, PackagedPicturesAndVoicesArePresentWithoutAnyStorage) {
    // A host without a storage folder: nothing can be found there.
    host::Bridge::shared().unregisterAll();
    // Makes sure that the storage folder is really unknown; otherwise the answers below could come
    // from files on disk.
    ASSERT_EQ(DataCenter::shareInstance()->getSavePath(), "");
    // The two packaged sets differ in size. Pictures come with the first three vegetables, voices
    // with all eight plants of vegetable1, so plants 3 to 7 can be heard before their pictures are
    // there.
    for (int i = 0; i <= 2; ++i) EXPECT_TRUE(MenuLayer::checkIsExitPlantImage(10, i, kPlantOptionVegetable1));
    EXPECT_FALSE(MenuLayer::checkIsExitPlantImage(10, 3, kPlantOptionVegetable1));
    for (int i = 0; i <= 7; ++i) EXPECT_TRUE(MenuLayer::checkIsExitSound(10, i));
    EXPECT_FALSE(MenuLayer::checkIsExitSound(10, 8));
}

TEST_F(CatalogueProbeTest, PicturePacksAreFoundByTheirFirstPicture) {
    struct Case {
        int tag, index;
        PlantOption firstSeries;
        const char* file;
    };
    // The rows pass the first series of the category, as the menu does, while the files of plants
    // such as {10, 9} and {13, 12} lie in the folder of the second series.
    const Case cases[] = {
        {10, 3, kPlantOptionVegetable1, "Images/vegetable1/carrot/carrot_1.png"},
        {10, 9, kPlantOptionVegetable1, "Images/vegetable2/bellpepper/bell_pepper_1.png"},
        {11, 7, kPlantOptionFruit1, "Images/fruit1/Hamimelon/Hami_melon_1.png"},
        {12, 5, kPlantOptionFlower1, "Images/flower2/Bushlily/Bush_lily_1.png"},
        {13, 12, kPlantOptionCrops1, "Images/crops2/cole/cole_1.png"},
        {14, 2, kPlantOptionQuelite, "Images/quelite/Matrimonyvine/Matrimony_vine_1.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The same question is asked before and after the file appears. The answer must change at
        // once, so a "no" may not be remembered.
        EXPECT_FALSE(MenuLayer::checkIsExitPlantImage(c.tag, c.index, c.firstSeries));
        put(c.file);
        EXPECT_TRUE(MenuLayer::checkIsExitPlantImage(c.tag, c.index, c.firstSeries));
    }
    // A neighbour's pack says nothing about a plant.
    EXPECT_FALSE(MenuLayer::checkIsExitPlantImage(10, 4, kPlantOptionVegetable1));
    EXPECT_FALSE(MenuLayer::checkIsExitPlantImage(15, 0, kPlantOptionQuelite));
}

// One file stands for the voices of a whole series, unlike pictures, which are probed plant by
// plant. Fruit 0 looks in fruit1 and fruit 15 in fruit2.
TEST_F(CatalogueProbeTest, VoicePacksAreFoundByTheGuoFileOfTheirSeries) {
    struct Case {
        int tag, index;
        const char* probe;
    };
    const Case cases[] = {
        {10, 8, "Sound/vegetable2/guo.mp3"}, {11, 0, "Sound/fruit1/guo.mp3"},
        {11, 15, "Sound/fruit2/guo.mp3"},    {12, 4, "Sound/flower1/guo.mp3"},
        {12, 5, "Sound/flower2/guo.mp3"},    {13, 0, "Sound/crops1/guo.mp3"},
        {13, 12, "Sound/crops2/guo.mp3"},    {14, 7, "Sound/quelite/guo.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.probe);
        // The rows name eight different series, so a file put down by an earlier row can't answer
        // for a later one.
        EXPECT_FALSE(MenuLayer::checkIsExitSound(c.tag, c.index));
        put(c.probe);
        EXPECT_TRUE(MenuLayer::checkIsExitSound(c.tag, c.index));
    }
    EXPECT_FALSE(MenuLayer::checkIsExitSound(15, 0)) << "no series, no probe";
    EXPECT_FALSE(MenuLayer::checkIsExitSound(9, 0));
}

TEST_F(CatalogueProbeTest, AStorageFolderThatIsGoneMeansEveryDownloadedPackIsMissing) {
    put("Images/vegetable1/carrot/carrot_1.png");
    // Shows that the pack is found first, so the later "no" is due to the removal and not to a
    // wrong path.
    ASSERT_TRUE(MenuLayer::checkIsExitPlantImage(10, 3, kPlantOptionVegetable1));
    std::filesystem::remove_all(world().storage());
    EXPECT_FALSE(MenuLayer::checkIsExitPlantImage(10, 3, kPlantOptionVegetable1));
    EXPECT_FALSE(MenuLayer::checkIsExitSound(11, 0));
    // A packaged plant doesn't depend on the storage folder and stays present after its removal.
    EXPECT_TRUE(MenuLayer::checkIsExitPlantImage(10, 0, kPlantOptionVegetable1));
}

}  // namespace
