// The growing plant on its own: which pictures each stage loads, plays and rests on in the three
// kinds of series, how long a frame lasts, what stays in the texture cache, and stages whose
// pictures are missing.
#include <map>
#include <string>
#include <vector>

#include "commonClasses/Entity/PlantSprites.h"
#include "commonClasses/Entity/WormSprite.h"
#include "engine/layer.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "support/play_fixture.h"

namespace florimo_test {
namespace {

// Notes the plant's stage at each call, so the list shows both how often the plant reported an end
// and in which order. The plant must be set before it grows, since the callback reads through the
// pointer.
struct StageLog final : PlantGrowFinishedDelegate {
    std::vector<int> stages;  // the plant's stage at each call
    PlantSprite* plant = nullptr;
    void afterPlantGrowFinished() override { stages.push_back(plant->getStage()); }
    void gestureRecognized() override {}
};

// Gives each test an empty running scene and a log. Pictures are plain files named prefix_ +
// number + ".png", so a test makes a gap in a series by leaving out numbers.
class PlantGrowthTest : public PlayTest {
  protected:
    void SetUp() override {
        PlayTest::SetUp();
        prefix_ = world().storage() + "Images/test/plant/plant_";
        stage_ = engine::Scene::create();
        engine::Director::shared()->runWithScene(stage_);
        world().frame();
    }

    PlantSprite* plantOf(PlantOption option, const std::set<int>& missing = {}) {
        // The files are written before the plant is set up, because it shows picture 1 at once;
        // numbers in missing get no file.
        writeStagePictures(prefix_, missing);
        PlantSprite* plant = makePlantSprite(option);
        plant->nodeWithPlistName("Images/test/", prefix_, {736, 50}, {540, 166});
        plant->delegate = &log_;
        // The log follows the newest plant only, so a test with several plants removes the old one
        // before it makes the next.
        log_.plant = plant;
        stage_->addChild(plant);
        return plant;
    }
    int shown(const PlantSprite* plant) const { return shownPictureNumber(plant); }
    // Grows one stage and returns the pictures shown, in order, until the plant reports its end.
    std::vector<int> growOnce(PlantSprite* plant, float d = 0.4f) {
        // The end of a stage is seen as one more call in the log, not as a pause in the pictures,
        // so a stage that shows nothing new still ends the loop.
        const std::size_t calls = log_.stages.size();
        // The list begins with the picture already on show, which is why each expected list starts
        // with the last picture of the stage before.
        std::vector<int> seen{shown(plant)};
        plant->growUpAnim(d);
        // At 60 frames a second this gives up after ten seconds; a stage that never ends then
        // fails on the comparison instead of hanging the test.
        for (int i = 0; i < 600 && log_.stages.size() == calls; ++i) {
            world().frame();
            if (shown(plant) != seen.back()) seen.push_back(shown(plant));
        }
        return seen;
    }
    bool cached(int k) const {
        return engine::TextureCache::shared()->textureForKey(prefix_ + std::to_string(k) + ".png") != nullptr;
    }

    std::string prefix_;
    engine::Scene* stage_ = nullptr;
    StageLog log_;
};

TEST_F(PlantGrowthTest, EachKindOfSeriesPlaysItsPicturesAndRestsOnTheStagePicture) {
    // Pictures shown from the one before the stage to its end, per stage 1..6.
    struct Row {
        PlantOption option;
        std::vector<std::vector<int>> stages;
        std::vector<int> requested;  // background loads per stage
    };
    // Loads and pictures shown need not match. Stage 1 of crops1 goes from 1 to 4 with 3 loads,
    // while fruit1 shows the same pictures with 4. The flower series skips picture 12 and ends
    // after five stages instead of six.
    const std::vector<Row> rows = {
        {kPlantOptionCrops1,
         {{1, 2, 3, 4}, {4, 5, 6, 7}, {7, 8, 9, 10}, {10, 11, 12, 13}, {13, 14}, {14, 15}},
         {3, 2, 2, 2, 1, 2}},
        {kPlantOptionFlower2,
         {{1, 2, 3, 4}, {4, 5, 6, 7}, {7, 8, 9, 10}, {10, 11, 13}, {13, 14}},
         {3, 2, 2, 2, 2}},
        {kPlantOptionFruit1,
         {{1, 2, 3, 4}, {4, 5, 6, 7}, {7, 8, 9, 10}, {10, 11, 12, 13}, {13, 14}, {14, 15}},
         {4, 4, 4, 3, 1, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(AppPreference::getOptionName(row.option));
        // The log is shared by the rows, so calls from the plant before would otherwise count for
        // this one.
        log_.stages.clear();
        PlantSprite* plant = plantOf(row.option);
        EXPECT_EQ(shown(plant), 1);
        std::vector<int> expectedCalls;
        for (std::size_t s = 0; s < row.stages.size(); ++s) {
            SCOPED_TRACE("stage " + std::to_string(s + 1));
            const std::size_t calls = log_.stages.size();
            std::vector<int> seen{shown(plant)};
            plant->growUpAnim(0.4f);
            // Read before any frame runs, as the first frame may already deliver the pictures and
            // lower the count. That is why the loop of growOnce() is written out here.
            EXPECT_EQ(plant->getPendingLoads(), row.requested[s]);
            for (int i = 0; i < 600 && log_.stages.size() == calls; ++i) {
                world().frame();
                if (shown(plant) != seen.back()) seen.push_back(shown(plant));
            }
            EXPECT_EQ(seen, row.stages[s]);
            expectedCalls.push_back(int(s) + 1);
        }
        // One call per stage, numbered from 1: a double or a lost report would shift the list.
        EXPECT_EQ(log_.stages, expectedCalls);
        plant->removeFromParent();
    }
}

TEST_F(PlantGrowthTest, AFrameLastsTheReturnTripLessAShareOfAFifthOfATenth) {
    PlantSprite* plant = plantOf(kPlantOptionCrops1);
    struct Row {
        float d;
        double seconds;  // the whole stage: n frames of d - 0.05 / n
    };
    // Stage 1 has three frames, stage 2 two.
    for (const Row& row : {Row{0.6f, 3 * (0.6 - 0.05 / 3)}, Row{0.6f, 2 * 0.575}}) {
        const std::size_t calls = log_.stages.size();
        plant->growUpAnim(row.d);
        world().frame();  // the pictures arrive
        // Counting starts after the frame that brings the pictures, so the time for loading is
        // left out of the length of the animation.
        long frames = 0;
        while (log_.stages.size() == calls && frames < 600) {
            world().frame();
            ++frames;
        }
        // For d = 0.6 stage 1 takes 3 * 0.5833 = 1.75 seconds, or 105 frames, and stage 2 takes 2
        // * 0.575 = 1.15 seconds, or 69 frames. The tolerance is one and a half frames.
        EXPECT_NEAR(double(frames) / 60.0, row.seconds, 1.5 / 60.0);
    }
}

TEST_F(PlantGrowthTest, OnlyTheCurrentStagesPicturesStayInTheTextureCache) {
    PlantSprite* plant = plantOf(kPlantOptionCrops1);
    growOnce(plant);
    growOnce(plant);
    // After two stages the plant rests on 7, and stage 2's own pictures 5, 6 and 7 are still
    // cached.
    EXPECT_TRUE(cached(5) && cached(6) && cached(7));
    plant->growUpAnim(0.4f);
    // Checked with no frame in between: the start of stage 3 itself drops the old pictures, before
    // the new ones have arrived.
    for (int k : {1, 2, 3, 4, 5, 6, 7}) EXPECT_FALSE(cached(k)) << k;
    EXPECT_EQ(shown(plant), 7) << "the picture shown keeps its texture until it is replaced";
    world().frame();
    EXPECT_TRUE(cached(8) && cached(9));
}

// Decoding a full-size picture on the main thread costs a frame: the rest picture comes with the
// stage's own pictures instead of when the animation ends.
TEST_F(PlantGrowthTest, TheRestPictureArrivesInTheBackgroundWithTheStage) {
    PlantSprite* plant = plantOf(kPlantOptionCrops1);
    plant->growUpAnim(0.4f);
    world().frame();
    EXPECT_GT(plant->getNumberOfRunningActions(), 0u) << "the animation has started";
    // Picture 4 is the one stage 1 rests on; finding it now, with the animation still running,
    // shows it was not left for the end.
    EXPECT_TRUE(cached(4));
}

TEST_F(PlantGrowthTest, AStageWithMissingPicturesStillEndsOnWhatArrived) {
    // Stage 1 lacks one of its pictures and stage 2 lacks all three, so both a gap and an empty
    // stage are covered.
    PlantSprite* plant = plantOf(kPlantOptionCrops1, {2, 5, 6, 7});
    EXPECT_EQ(growOnce(plant), (std::vector<int>{1, 3, 4}));
    EXPECT_TRUE(world().logged("could not be loaded"));
    EXPECT_EQ(growOnce(plant), (std::vector<int>{4})) << "nothing arrived: the stage ends on what it showed";
    EXPECT_EQ(log_.stages, (std::vector<int>{1, 2}));
    // Stage 3 starts from 4 and not from 7, because the empty stage 2 left the older picture
    // standing; later stages do not suffer from the gap.
    EXPECT_EQ(growOnce(plant), (std::vector<int>{4, 8, 9, 10}));
}

TEST_F(PlantGrowthTest, APlantWithoutItsFirstPictureShowsNothingAndStillGrows) {
    PlantSprite* plant = plantOf(kPlantOptionVegetable1, {1});
    // 0 stands for no picture, and it then heads the list of stage 1 in place of 1.
    EXPECT_EQ(shown(plant), 0);
    EXPECT_EQ(growOnce(plant), (std::vector<int>{0, 2, 3, 4}));
}

TEST_F(PlantGrowthTest, StartingAgainShowsPictureOneAndReplaysStageOne) {
    PlantSprite* plant = plantOf(kPlantOptionQuelite);
    // The plant is grown through six stages first, so the reset has to come back from a late
    // picture and not just from stage 1.
    for (int s = 0; s < 6; ++s) growOnce(plant);
    plant->resetSelf();
    EXPECT_EQ(plant->getStage(), 0);
    EXPECT_EQ(shown(plant), 1);
    EXPECT_EQ(growOnce(plant), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(plant->getStage(), 1);
}

TEST_F(PlantGrowthTest, APlantRemovedWhileItsPicturesLoadIsNotCalledBack) {
    engine::TextureCache::shared()->setDeterministic(false);
    PlantSprite* plant = plantOf(kPlantOptionCrops1);
    plant->growUpAnim(0.4f);
    // No frame has run since the stage began, so the removal comes before any picture could be
    // handed over. The removal may free the plant: neither the local pointer nor the one in the
    // log may be used afterwards.
    plant->removeFromParent();
    world().advance(1.0);
    // Waits for the loads still under way and then runs more frames, so a late callback gets its
    // chance. Without this an empty log might only mean that the loads were not finished.
    engine::TextureCache::shared()->waitForPending();
    world().advance(0.1);
    EXPECT_TRUE(log_.stages.empty());
}

TEST_F(PlantGrowthTest, ThePestCrawlsBetweenItsTwoFrames) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::shared();
    // The sheet is loaded before the worm is made, so that both frames can be found by name.
    frames->addSpriteFramesWithFile(kSheetA);
    WormSprite* worm = WormSprite::create();
    stage_->addChild(worm);
    EXPECT_EQ(worm->getSpriteFrame(), frames->spriteFrameByName("chongzi1.png"));
    worm->runWormAnimate();
    // The looks come at 0.55, 1.05 and 1.55 seconds, a little after each half second, so none of
    // them falls right on a change of frame.
    world().advance(0.55);
    EXPECT_EQ(worm->getSpriteFrame(), frames->spriteFrameByName("chongzi2.png"));
    world().advance(0.5);
    EXPECT_EQ(worm->getSpriteFrame(), frames->spriteFrameByName("chongzi1.png"));
    world().advance(0.5);
    EXPECT_EQ(worm->getSpriteFrame(), frames->spriteFrameByName("chongzi2.png")) << "crawls on";
}

}  // namespace
}  // namespace florimo_test
