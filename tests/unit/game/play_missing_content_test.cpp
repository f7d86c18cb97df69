// A play screen whose pictures, sheets and sounds are all missing still plays to its end.
#include "support/play_fixture.h"

namespace florimo_test {
namespace {

class PlayMissingContentTest : public PlayTest {
  protected:
    bool withPlayKit() const override { return false; }
};

TEST_F(PlayMissingContentTest, APlantWithoutAnyPictureSheetOrSoundGrowsToItsEndAndAgain) {
    for (PlantOption option : {kPlantOptionCrops2, kPlantOptionFlower1, kPlantOptionQuelite}) {
        SCOPED_TRACE(AppPreference::getOptionName(option));
        ASSERT_NE(openPlant(option, 0, false), nullptr);
        world().advance(2.5);
        EXPECT_EQ(shownPicture(), 0);
        ASSERT_TRUE(growTo(6)) << "stuck at stage " << stage();
        EXPECT_NE(play()->getChildByTag(PlayLayer::kPestTag), nullptr)
            << "the replay sign, if without picture";
        tapNode(play()->upperBox.get());
        EXPECT_EQ(stage(), 0);
        EXPECT_TRUE(useTool(upper()));
    }
    EXPECT_TRUE(world().logged("tools`s normalFrame should not be ."));
    EXPECT_TRUE(world().logged("PlantSprite: picture 1 missing"));
}

}  // namespace
}  // namespace florimo_test
