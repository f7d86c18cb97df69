// The growth sequence of a plain series, from planting to harvest and again: the tools of each
// stage, where they fly, the prompts, the pest, the replay sign, and the touches that do nothing.
#include <string>
#include <vector>

#include "support/play_fixture.h"

namespace florimo_test {
namespace {

class PlaySequenceTest : public PlayTest {};

// The pest's place on the corn. The insecticide works 20 to the right of it at the same height, at
// (957, 476).
constexpr engine::Vec2 kCornPest{937, 476};

// Follows one tool through its whole round: the flight out, the work with its sound, then the
// flight home and the growth that ends with the prompt for the next stage.
TEST_F(PlaySequenceTest, TheWateringCanFliesToTheCornWorksFliesHomeAndTheCornGrowsWithTheNextPrompt) {
    openPlant(kPlantOptionCrops1, 0);
    world().advance(2.5);
    world().clearSounds();
    Props* can = lower();
    // Home is noted before the tap, as it is needed later both for the length of the flight back
    // and for the place of rest.
    const engine::Vec2 home = can->getPosition();

    EXPECT_EQ(whereToolStartsWorking(can), (engine::Vec2{936, 250}));
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"shuihu.mp3"}));
    EXPECT_FALSE(play()->isGrowFinished);
    ASSERT_TRUE(advanceUntil([&] { return play()->isGrowFinished; }));

    EXPECT_EQ(stage(), 1);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"shuihu.mp3", "p_2_2_zh.mp3"}));
    // The flight home runs at 1000 points per second, so a tool 500 points away would take 0.5 s.
    EXPECT_NEAR(play()->returnDuration, home.distance({936, 250}) / 1000, 1e-4);
    EXPECT_EQ(can->getPosition(), home);
    EXPECT_EQ(can->getState(), kPropStateNormal);
}

TEST_F(PlaySequenceTest, ACornIsGrownFromPlantingToHarvestAndStartedAgain) {
    openPlant(kPlantOptionCrops1, 0);
    world().advance(2.5);
    world().clearSounds();
    struct Step {
        std::string upper, lower;  // tools on screen while the plant is at this stage
        std::string sound;         // of the tool used
    };
    // The index of a row is the stage of the plant, and an empty name means no tool in that slot.
    // From stage 3 on only the upper slot is filled.
    const std::vector<Step> steps = {
        {"HuafeiSprite", "ShuihuSprite", "huafei.mp3"},
        {"HuafeiSprite", "ShuihuSprite", "shuihu.mp3"},
        {"HuafeiSprite", "ShuihuSprite", "huafei.mp3"},
        {"ShachongjiSprite", "", "shachongji.mp3"},
        {"HandSprite", "", "hand.mp3"},
        {"CaiguoCrops1", "", "guo.mp3"},
    };
    // Sounds are cleared once before the loop and the list grows by two each round. Comparing all
    // of it every time also catches an extra or repeated sound from an earlier stage.
    std::vector<std::string> expectedEffects;
    for (int s = 0; s < 6; ++s) {
        SCOPED_TRACE("stage " + std::to_string(s));
        const Step& step = steps[std::size_t(s)];
        EXPECT_EQ(onScreenTool(upper()), step.upper);
        EXPECT_EQ(onScreenTool(lower()), step.lower);
        EXPECT_FALSE(play()->prePlantItem->isVisible()) << "hidden until the plant has grown";
        if (s == 3) {
            engine::Node* pest = play()->getChildByTag(PlayLayer::kPestTag);
            ASSERT_NE(pest, nullptr);
            EXPECT_EQ(pest->getPosition(), kCornPest);
            EXPECT_EQ(whereToolStartsWorking(upper()), (engine::Vec2{957, 476}));
            // Pending loads or the new stage are the first signs that the plant starts to grow.
            // Stopping there catches the moment at which the pest must already be gone.
            ASSERT_TRUE(advanceUntil([&] { return plant()->getPendingLoads() > 0 || stage() == 4; }));
            EXPECT_EQ(play()->getChildByTag(PlayLayer::kPestTag), nullptr) << "gone before the plant grows";
            ASSERT_TRUE(advanceUntil([&] { return play()->isGrowFinished; }));
        } else {
            // Stage 1 is the one step done with the lower tool, the watering can.
            ASSERT_TRUE(useTool(s == 1 ? lower() : upper()));
        }
        EXPECT_EQ(stage(), s + 1);
        expectedEffects.push_back(step.sound);
        // The prompt belongs to the stage just reached and counts from 1: using the tool of stage
        // 0 plays p_2_2_zh.mp3, that of stage 5 plays p_7_2_zh.mp3.
        expectedEffects.push_back("p_" + std::to_string(s + 2) + "_2_zh.mp3");
        EXPECT_EQ(effectsPlayed(), expectedEffects);
    }

    // The replay sign carries the same tag as the pest, which was removed at stage 3, so after the
    // harvest this tag finds the sign.
    engine::Node* sign = play()->getChildByTag(PlayLayer::kPestTag);
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(onScreenTool(upper()), "");
    EXPECT_TRUE(play()->upperBox->boundingBox().containsPoint(sign->getPosition()));
    EXPECT_EQ(sign->getPosition(), PlayLayer::homePoint({kHarvestW, kHarvestH}, true));
    EXPECT_TRUE(play()->prePlantItem->isVisible());
    EXPECT_TRUE(play()->nextPlantItem->isVisible());
    EXPECT_EQ(shownPicture(), 15);

    world().clearSounds();
    tapNode(play()->upperBox.get());
    EXPECT_EQ(stage(), 0);
    EXPECT_EQ(shownPicture(), 1);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"p_1_2_zh.mp3"}));
    EXPECT_EQ(play()->getChildByTag(PlayLayer::kPestTag), nullptr);
    EXPECT_EQ(onScreenTool(upper()), "HuafeiSprite");
    EXPECT_EQ(onScreenTool(lower()), "ShuihuSprite");
    EXPECT_TRUE(play()->isOnScreen(play()->lowerBox.get()));
    EXPECT_FALSE(play()->prePlantItem->isVisible());
    EXPECT_FALSE(play()->nextPlantItem->isVisible());
    EXPECT_TRUE(useTool(upper())) << "the plant grows again";
}

TEST_F(PlaySequenceTest, TouchesWhileAToolFliesOrThePlantGrowsAreIgnored) {
    openPlant(kPlantOptionVegetable2, 0);
    world().advance(2.5);
    world().clearSounds();
    Props* fertilizer = upper();
    Props* can = lower();

    tapNode(fertilizer);
    ASSERT_EQ(fertilizer->getState(), kPropStateTouched);
    tapNode(can);
    EXPECT_EQ(can->getState(), kPropStateNormal) << "a tool in flight blocks the other";

    // Running actions on the plant mean its growth animation has begun. The second tap on the can
    // is therefore refused by the growth, not by the fertilizer's flight as the first one was.
    ASSERT_TRUE(advanceUntil([&] { return plant()->getNumberOfRunningActions() > 0; }));
    EXPECT_FALSE(play()->isGrowFinished);
    tapNode(can);
    world().advance(0.1);
    EXPECT_EQ(can->getState(), kPropStateNormal) << "the growing plant blocks every tool";

    ASSERT_TRUE(advanceUntil([&] { return play()->isGrowFinished; }));
    EXPECT_EQ(stage(), 1);
    // Had either tap on the can been kept for later, shuihu.mp3 would be in this list.
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"huafei.mp3", "p_2_2_zh.mp3"}))
        << "nothing was queued";
    EXPECT_TRUE(useTool(can));
}

// The scene changes at the next frame; what ends in the frame of the leave must change nothing.
TEST_F(PlaySequenceTest, LeavingWhileThePlantGrowsChangesNothingBeforeTheSceneGoes) {
    openPlant(kPlantOptionCrops1, 0);
    world().advance(2.5);
    // Stage 2 is chosen because the next one brings the pest and the insecticide: if the growth
    // still completed, the upper tool and the pest tag would both show it.
    growTo(2);
    tapNode(upper());
    ASSERT_TRUE(advanceUntil([&] { return plant()->getNumberOfRunningActions() > 0; }));
    PlayLayer* leaving = play();
    world().clearSounds();
    world().clearLog();

    leaving->homeClickHandler(nullptr);
    // Called by hand to place the end of the animation after the leave and before the next frame,
    // an order that waiting on the clock could not guarantee.
    plant()->afterAnimFinished(plant());  // the stage's animation ends in this very frame
    EXPECT_TRUE(effectsPlayed().empty()) << "no prompt";
    EXPECT_EQ(onScreenTool(upper()), "HuafeiSprite") << "no pest stage";
    EXPECT_EQ(leaving->getChildByTag(PlayLayer::kPestTag), nullptr);
    world().frame();
    // After the frame the old pointer is only compared, not followed, since its screen may be
    // gone.
    EXPECT_NE(play(), leaving) << "the loading screen has taken over";
    EXPECT_EQ(world().hostCallsNamed("sendUmengEvent").back(), "Back_Home");
}

TEST_F(PlaySequenceTest, AToolLandingAfterTheLeaveDoesNotWork) {
    openPlant(kPlantOptionCrops1, 0);
    world().advance(2.5);
    Props* can = lower();
    tapNode(can);
    world().advance(0.3);
    world().clearSounds();
    play()->homeClickHandler(nullptr);
    // The can is put on the corn's watering place and its arrival is reported by hand. On a screen
    // that is not being left this would start the work; here the state must stay
    // kPropStateTouched.
    can->setPosition(936, 250);
    play()->autoMoveFinished(can);  // its flight ends in this very frame
    EXPECT_EQ(can->getState(), kPropStateTouched);
    EXPECT_TRUE(effectsPlayed().empty());
}

TEST_F(PlaySequenceTest, ToolsWaitInTheirBoxesAndTheFirstTouchesWorkAtOnce) {
    openPlant(kPlantOptionQuelite, 4);
    for (auto [tool, upperSlot] : {std::pair{upper(), true}, std::pair{lower(), false}}) {
        const engine::Rect box = (upperSlot ? play()->upperBox : play()->lowerBox)->boundingBox();
        const engine::Size size = tool->getContentSize();
        // A tool's position is its centre, so half the width to the left is its left edge and half
        // the height up is its top, as y grows upwards. A tool 100 wide at x 850 starts at 800.
        EXPECT_FLOAT_EQ(tool->getPositionX() - size.width / 2, box.minX())
            << "top-left corner in the box's corner";
        EXPECT_FLOAT_EQ(tool->getPositionY() + size.height / 2, box.maxY());
    }
    world().advance(0.2);
    EXPECT_TRUE(useTool(upper())) << "no need to wait for the focus markers";
}

}  // namespace
}  // namespace florimo_test
