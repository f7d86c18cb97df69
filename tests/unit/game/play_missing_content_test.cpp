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

class PlayPicturesMissingTest : public PlayTest {};

// Without pictures a stage ends as soon as the tool has worked, while it is still flying home; the
// other tool, sent then, must land and work, and both must end up at rest in their boxes.
TEST_F(PlayPicturesMissingTest, AToolSentWhileTheOtherFliesHomeStillLandsAndWorks) {
    ASSERT_NE(openPlant(kPlantOptionQuelite, 6, false), nullptr);
    world().advance(2.5);
    Props* can = lower();
    Props* fertilizer = upper();
    ASSERT_TRUE(can && fertilizer);
    const engine::Vec2 canHome = can->getPosition(), fertilizerHome = fertilizer->getPosition();

    tapNode(can);
    world().advance(1.2);
    ASSERT_EQ(stage(), 1) << "the stage ended at once";
    ASSERT_NE(can->getPosition(), canHome) << "the can is on its way home";
    tapNode(fertilizer);
    EXPECT_TRUE(advanceUntil([&] { return fertilizer->getState() == kPropStateDoing; }, 2))
        << "the fertilizer stopped at (" << fertilizer->getPosition().x << ", " << fertilizer->getPosition().y
        << ")";
    EXPECT_TRUE(advanceUntil([&] {
        return stage() == 2 && play()->isGrowFinished && can->getState() == kPropStateNormal &&
               fertilizer->getState() == kPropStateNormal;
    }));
    world().advance(1);
    EXPECT_EQ(can->getPosition(), canHome);
    EXPECT_EQ(fertilizer->getPosition(), fertilizerHome);
}

}  // namespace
}  // namespace florimo_test
