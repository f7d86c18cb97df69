// The series and plants whose growth differs: flight targets, the pest that comes early or not at
// all, the harvest tools, the flowers' end, the replay's neighbour buttons, flower2's touch log.
#include <string>
#include <vector>

#include "support/play_fixture.h"

namespace florimo_test {
namespace {

// Each test grows a plant to the stage where it differs from the others and checks the slots, the
// pest or the buttons there. The stage is reached by really growing, so the steps on the way have
// to work too.
class PlayExceptionsTest : public PlayTest {
  protected:
    // Waits half a second beyond the first prompt, which comes two seconds after entry, so the
    // tests start from a quiet screen. It returns void because ASSERT needs that.
    void openAndWait(PlantOption option, int plant) {
        ASSERT_NE(openPlant(option, plant), nullptr);
        world().advance(2.5);
    }
    // A stageAt of -1 leaves the stage out; trace(kPlantOptionFruit1, 4, 0) gives "fruit1 plant 5
    // stage 0".
    std::string trace(PlantOption option, int plant, int stageAt = -1) const {
        std::string out =
            std::string(AppPreference::getOptionName(option)) + " plant " + std::to_string(plant + 1);
        return stageAt < 0 ? out : out + " stage " + std::to_string(stageAt);
    }
};

TEST_F(PlayExceptionsTest, ToolsFlyToTheirPlantsOwnTargets) {
    struct Row {
        PlantOption option;
        int plant;  // index in the series
        // The stage at which the tool is used, not the one its work leads to.
        int stage;
        bool upperSlot;
        engine::Vec2 destination;
    };
    // clang-format off
    const std::vector<Row> rows = {
        {kPlantOptionVegetable1, 0, 0, false, {936, 250}},   // the usual target, for comparison
        {kPlantOptionVegetable1, 1, 0, true,  {836, 250}},   // winter melon
        {kPlantOptionVegetable1, 1, 2, false, {836, 250}},
        {kPlantOptionVegetable1, 1, 4, true,  {936, 450}},
        {kPlantOptionVegetable2, 6, 0, true,  {736, 250}},   // pumpkin
        {kPlantOptionVegetable2, 6, 4, true,  {936, 250}},
        {kPlantOptionVegetable2, 6, 5, true,  {936, 450}},
        {kPlantOptionFruit2,     7, 1, false, {786, 250}},   // muskmelon
        {kPlantOptionFruit2,     7, 4, true,  {936, 250}},
        {kPlantOptionFruit2,     7, 5, true,  {936, 250}},
        {kPlantOptionFruit1,     4, 0, true,  {1136, 250}},  // kiwi: its tool area starts at x 936
        {kPlantOptionFruit1,     4, 4, true,  {1136, 450}},
        {kPlantOptionFruit1,     1, 3, true,  {915, 421}},   // pitaya: the fertilizer goes for the pest's place
        {kPlantOptionFlower2,    6, 2, true,  {867, 443}},   // wintersweet: the pest at stage 2
        {kPlantOptionFlower2,    6, 3, true,  {936, 250}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(trace(row.option, row.plant, row.stage));
        [&] {  // an ASSERT ends this row only: the next rows still run
            openAndWait(row.option, row.plant);
            ASSERT_TRUE(growTo(row.stage));
            // Fetched only after growing, because the slots change their tools from stage to
            // stage.
            Props* tool = row.upperSlot ? upper() : lower();
            // Sends the tool off and gives its position when it starts to work, so the state check
            // that follows has to come after it.
            EXPECT_EQ(whereToolStartsWorking(tool), row.destination);
            EXPECT_EQ(tool->getState(), kPropStateDoing) << "it touched what it must";
        }();
    }
}

TEST_F(PlayExceptionsTest, EachSeriesAndPlantHarvestsWithItsOwnTool) {
    struct Row {
        PlantOption option;
        int plant;
        // Stage 5 for the harvest tools, stage 4 for the hand and for the camera, which stands in
        // the hand's place for flowers.
        int stage;  // where the tool comes
        const char* tool;
    };
    // clang-format off
    const std::vector<Row> rows = {
        {kPlantOptionVegetable1, 0, 4, "HandSprite"},
        {kPlantOptionVegetable1, 0, 5, "CaiguoVegetables1"},
        {kPlantOptionVegetable2, 0, 5, "CaiguoVegetable2"},
        {kPlantOptionFruit1,     0, 5, "CaiguoFruit1"},
        {kPlantOptionFruit2,     0, 5, "CaiguoFruit2"},
        {kPlantOptionCrops1,     0, 5, "CaiguoCrops1"},
        {kPlantOptionCrops2,     0, 5, "CaiguoCrops2"},
        {kPlantOptionCrops2,     4, 5, "OilPress"},       // cotton
        {kPlantOptionCrops2,     7, 5, "OilPress"},       // rapeseed
        {kPlantOptionQuelite,    0, 5, "CaiguoQuelite"},
        {kPlantOptionQuelite,    2, 5, "Boji"},           // wolfberry
        {kPlantOptionQuelite,    3, 5, "Boji"},           // fennel
        {kPlantOptionFlower1,    0, 4, "CaiguoFlower1"},  // the camera instead of the hand
        {kPlantOptionFlower2,    0, 4, "CaiguoFlower2"},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(trace(row.option, row.plant, row.stage));
        [&] {  // an ASSERT ends this row only: the next rows still run
            openAndWait(row.option, row.plant);
            // Only brings the plant to the stage; the tool is looked at and not used.
            ASSERT_TRUE(growTo(row.stage));
            EXPECT_EQ(onScreenTool(upper()), row.tool);
        }();
    }
}

TEST_F(PlayExceptionsTest, FlowersEndAfterTheCameraWithPromptSix) {
    struct Row {
        PlantOption option;
        const char* lastPrompt;
    };
    // The two series share their ending but not the recording: the last number in the prompt's
    // name is 3 for flower1 plant 1 and 2 for flower2 plant 1.
    for (const Row& row :
         {Row{kPlantOptionFlower1, "p_6_3_zh.mp3"}, Row{kPlantOptionFlower2, "p_6_2_zh.mp3"}}) {
        SCOPED_TRACE(AppPreference::getOptionName(row.option));
        openAndWait(row.option, 0);
        ASSERT_TRUE(growTo(4));
        // Cleared with the camera still unused, so the lists below hold only what the camera sets
        // off.
        world().clearSounds();
        ASSERT_TRUE(useTool(upper()));
        EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"guo.mp3", row.lastPrompt}));
        // Goes from 4 straight to 6; stage 5, where other plants have their harvest tool, does not
        // occur.
        EXPECT_EQ(stage(), 6) << "without another animation";
        EXPECT_EQ(shownPicture(), 14);
        EXPECT_EQ(onScreenTool(upper()), "");
        // The sign at the end carries the same tag as the pest, so a lookup by kPestTag finds a
        // pest during growth and the sign here.
        engine::Node* sign = play()->getChildByTag(PlayLayer::kPestTag);
        ASSERT_NE(sign, nullptr);
        EXPECT_EQ(sign->getPosition(), PlayLayer::homePoint({kHarvestW, kHarvestH}, true));
        EXPECT_TRUE(play()->prePlantItem->isVisible() && play()->nextPlantItem->isVisible());
        // Time for a further prompt to play; the list must still hold the two sounds from before.
        world().advance(3);
        EXPECT_EQ(effectsPlayed().size(), 2u) << "prompt 7 never comes";

        // At the end the upper box starts the growth again: back to stage 0 with the fertilizer in
        // the upper slot.
        tapNode(play()->upperBox.get());
        EXPECT_EQ(stage(), 0);
        EXPECT_EQ(onScreenTool(upper()), "HuafeiSprite");
    }
}

TEST_F(PlayExceptionsTest, WintersweetsPestComesAtStageTwoAndItsFirstToolsComeBack) {
    openAndWait(kPlantOptionFlower2, 6);
    ASSERT_TRUE(growTo(2));
    // With the pest present there is one tool only: the upper slot holds the one against it, and
    // the lower slot and its box are gone.
    EXPECT_EQ(onScreenTool(upper()), "ShachongjiSprite");
    EXPECT_EQ(onScreenTool(lower()), "");
    EXPECT_FALSE(play()->isOnScreen(play()->lowerBox.get()));
    engine::Node* pest = play()->getChildByTag(PlayLayer::kPestTag);
    ASSERT_NE(pest, nullptr);
    // The tool against the pest flies to {867, 443}, as the target table above says, 20 to the
    // right of the pest itself.
    EXPECT_EQ(pest->getPosition(), (engine::Vec2{847, 443}));

    // Dealing with the pest removes it and brings back both first tools, so growth goes on with
    // the usual pair.
    ASSERT_TRUE(useTool(upper()));
    EXPECT_EQ(play()->getChildByTag(PlayLayer::kPestTag), nullptr);
    EXPECT_EQ(onScreenTool(upper()), "HuafeiSprite");
    EXPECT_EQ(onScreenTool(lower()), "ShuihuSprite");
    EXPECT_TRUE(play()->isOnScreen(play()->lowerBox.get()));

    // Kept in a variable because lower() no longer gives the can once this growth is done, and its
    // position is still needed then.
    Props* can = lower();
    const engine::Vec2 atPlant = whereToolStartsWorking(can);
    // The can has started its work; this waits until the growth it causes is over, which takes the
    // plant from stage 3 to 4.
    ASSERT_TRUE(advanceUntil([&] { return play()->isGrowFinished; }));
    EXPECT_EQ(stage(), 4);
    EXPECT_EQ(can->getPosition(), atPlant) << "the lower slot flies home only at stages 0 to 2";
    EXPECT_EQ(onScreenTool(lower()), "");
    EXPECT_FALSE(play()->isOnScreen(play()->lowerBox.get()));
    // At stage 4 the camera is there, as for the other flowers.
    EXPECT_EQ(onScreenTool(upper()), "CaiguoFlower2");
}

TEST_F(PlayExceptionsTest, PitayaAndPineappleHaveNoPestAndKeepTheirFertilizer) {
    // Index 1 is the pitaya and index 5 the pineapple, both of fruit1.
    for (int plant : {1, 5}) {
        SCOPED_TRACE(trace(kPlantOptionFruit1, plant));
        openAndWait(kPlantOptionFruit1, plant);
        ASSERT_TRUE(growTo(3));
        // Stage 3 brings no pest and no tool against it: the fertilizer stays alone in the upper
        // slot, and the lower slot and its box are gone.
        EXPECT_EQ(onScreenTool(upper()), "HuafeiSprite");
        EXPECT_EQ(onScreenTool(lower()), "");
        EXPECT_FALSE(play()->isOnScreen(play()->lowerBox.get()));
        EXPECT_EQ(play()->getChildByTag(PlayLayer::kPestTag), nullptr);
        // The fertilizer does the work of stage 3 here and leads on to the hand, so growth is not
        // held up by the pest that never came.
        ASSERT_TRUE(useTool(upper()));
        EXPECT_EQ(onScreenTool(upper()), "HandSprite");
    }
}

TEST_F(PlayExceptionsTest, OnlyCrops2KeepsItsNeighbourButtonsWhenStartedAgain) {
    struct Row {
        PlantOption option;
        bool shown;
    };
    for (const Row& row :
         {Row{kPlantOptionCrops2, true}, Row{kPlantOptionCrops1, false}, Row{kPlantOptionQuelite, false}}) {
        SCOPED_TRACE(AppPreference::getOptionName(row.option));
        openAndWait(row.option, 0);
        // Stage 6 is the end of the growth, where the neighbour buttons are shown, so a button
        // hidden afterwards was hidden by the new start.
        ASSERT_TRUE(growTo(6));
        tapNode(play()->upperBox.get());
        // Fatal, since the visibility checks only mean something once the growth has begun again.
        ASSERT_EQ(stage(), 0);
        EXPECT_EQ(play()->prePlantItem->isVisible(), row.shown);
        EXPECT_EQ(play()->nextPlantItem->isVisible(), row.shown);
    }
}

TEST_F(PlayExceptionsTest, RiceStartedAgainHasTheWateringCanItLackedAtEntry) {
    openAndWait(kPlantOptionCrops1, 4);
    EXPECT_FALSE(lower()->isVisible());
    ASSERT_TRUE(growTo(6));
    tapNode(play()->upperBox.get());
    // Fatal, because the checks below use the lower slot's tool directly.
    ASSERT_EQ(onScreenTool(lower()), "ShuihuSprite");
    EXPECT_TRUE(lower()->isVisible());
    EXPECT_TRUE(play()->lowerBox->isVisible());
    // The can must also work, not just be visible: at entry it was built too, but hidden.
    EXPECT_TRUE(useTool(lower()));
}

TEST_F(PlayExceptionsTest, Flower2LogsEveryTouchOfItsGrowth) {
    openAndWait(kPlantOptionFlower2, 0);
    // Drops what opening the screen logged, so the messages below come from the use of the tool
    // alone.
    world().clearLog();
    ASSERT_TRUE(useTool(upper()));
    // The texts must match exactly, including the full-width equals sign and the space at the end.
    EXPECT_TRUE(world().logged("设置 !isGrowFinished ＝0 "));
    EXPECT_TRUE(world().logged("(propSprite1->getState() == kPropStateTouched) ＝0 "));
    EXPECT_TRUE(world().logged("(propSprite2->getState() == kPropStateTouched) ＝0 "));
    EXPECT_TRUE(world().logged("如果动画还未完成，点击无效"));
    EXPECT_TRUE(world().logged("设置 是否动画结束 "));

    // The same step with flower1 as a counter-check: the messages belong to flower2 and not to
    // flowers in general.
    openAndWait(kPlantOptionFlower1, 0);
    world().clearLog();
    ASSERT_TRUE(useTool(upper()));
    // This word begins two of the flower2 messages above, so one check rules out both.
    EXPECT_FALSE(world().logged("设置"));
}

}  // namespace
}  // namespace florimo_test
