// Stepping between plants: the previous and next buttons walk the category's ring through both of
// its series (the seasonings around their own eight), each step confirmed by the new play
// screen's entry reading; a target whose pictures are missing is not opened.
#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "commonClasses/Common/AppManager.h"
#include "support/learning_fixture.h"

namespace florimo_test {
namespace {

// Plants of one category in stepping order: past the last plant of the last series comes plant 1
// of the first, and stepping back from there reaches that last plant. The name ends up in the test
// names, so it may hold only letters, digits and underscores.
struct Ring {
    const char* name;
    std::vector<PlantOption> series;  // the first series first
};

// clang-format off
const Ring kRings[] = {
    {"vegetables", {kPlantOptionVegetable1, kPlantOptionVegetable2}},
    {"fruits",     {kPlantOptionFruit1, kPlantOptionFruit2}},
    {"flowers",    {kPlantOptionFlower1, kPlantOptionFlower2}},
    {"crops",      {kPlantOptionCrops1, kPlantOptionCrops2}},
    {"seasonings", {kPlantOptionQuelite}},
};
// clang-format on

using Stop = std::pair<PlantOption, int>;

// Plants count from 0 in the code and from 1 in messages and sound files: {kPlantOptionCrops2, 1}
// becomes "crops2 plant 2".
std::string describe(const Stop& s) {
    return std::string(AppPreference::getOptionName(s.first)) + " plant " + std::to_string(s.second + 1);
}

class PlantSteppingTest : public LearningTest {
  protected:
    void SetUp() override {
        LearningTest::SetUp();
        // The first picture of every plant: all a step checks. Plants 1 to 3 of vegetable1 only
        // where the app packages them.
        for (const Ring& ring : kRings)
            for (PlantOption option : ring.series)
                for (int i = 0; i < plantCountOfSeries(option); ++i)
                    writeStagePictures(picturePrefix(option, i),
                                       {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    }

    // Asks for the play screen anew at each call, since a step replaces it. A play screen must be
    // up, as play() is used here without a check.
    Stop shown() const { return {play()->getOption(), int(play()->plantType)}; }

    // Presses a plant button as its menu would and lets the loading screen pass.
    void press(bool next) {
        PlayLayer* layer = play();
        // A failed ASSERT only returns from this helper, so a caller that goes on must look at
        // HasFatalFailure() itself.
        ASSERT_NE(layer, nullptr);
        // Forgets the readings of earlier screens, so that readsItsName() can only find one made
        // after this press.
        world().clearSounds();
        if (next)
            layer->nextPlantClickHandler(layer->nextPlantItem);
        else
            layer->prePlantClickHandler(layer->prePlantItem);
        // Long enough for the loading screen to pass and the new play screen to have made its
        // entry reading. Callers look at the result straight after this.
        world().advance(3.3);
    }

    // The entry reading of the screen shown: the plant's name from its own series' folder.
    bool readsItsName(const Stop& s) const {
        // For {kPlantOptionCrops2, 1} this gives "Sound/crops2/word_zh/w_2.mp3". The series folder
        // tells apart plants with the same number in two series, and the ending keeps w_1 from
        // matching a longer number such as w_10.
        const std::string name = std::string("Sound/") + AppPreference::getOptionName(s.first) +
                                 "/word_zh/w_" + std::to_string(s.second + 1) + ".mp3";
        // Searches inside the path instead of comparing it whole, so the root folder in front of
        // "Sound/" does not matter.
        for (const auto& call : world_->sounds())
            if (call.op == "playEffect" && call.path.find(name) != std::string::npos) return true;
        return false;
    }

    // The stops of a ring in next order from plant 1 of its first series.
    static std::vector<Stop> ringOrder(const Ring& ring) {
        // Series after series, each from index 0 up; the step from the last stop back to the first
        // is left to the caller's modulo.
        std::vector<Stop> stops;
        for (PlantOption option : ring.series)
            for (int i = 0; i < plantCountOfSeries(option); ++i) stops.push_back({option, i});
        return stops;
    }
};

// The parameter pairs a ring with a direction: true presses the next button, false the previous
// one.
class PlantRingTest : public PlantSteppingTest,
                      public ::testing::WithParamInterface<std::pair<Ring, bool>> {};

TEST_P(PlantRingTest, EveryStepLeadsToTheNextPlantOfTheRingAndBackToTheStart) {
    const auto& [ring, next] = GetParam();
    std::vector<Stop> order = ringOrder(ring);
    // Keeps the start in place and turns the rest round: stops 0 1 2 3 become 0 3 2 1, the order
    // in which the previous button meets them. The loop below then serves both directions.
    if (!next) std::reverse(order.begin() + 1, order.end());
    openPlant(order.front().first, order.front().second, false);
    // Runs up to and including order.size(), so the last step closes the ring: with eight stops,
    // step 8 expects order[8 % 8], the plant the walk began with.
    for (std::size_t step = 1; step <= order.size(); ++step) {
        const Stop expected = order[step % order.size()];
        SCOPED_TRACE("step " + std::to_string(step) + " to " + describe(expected));
        press(next);
        // Without this the loop would go on and read a play screen that press() has just found
        // missing.
        if (HasFatalFailure()) return;
        // Fatal, because from a wrong stop each later expectation would be off as well. Comparing
        // the descriptions makes a failure name both plants.
        ASSERT_EQ(describe(shown()), describe(expected));
        // The stored series must move along with the screen when a step crosses into the ring's
        // other series.
        EXPECT_EQ(AppPreference::shareInstance()->currentOption, expected.first);
        EXPECT_TRUE(readsItsName(expected));
    }
    // This message is logged when a target's picture is missing, as the refusal test below shows,
    // so its absence covers the whole walk.
    EXPECT_FALSE(world().logged("ContentLayer fp = null"));
}

// Found by GoogleTest through the namespace of Ring; without it a failing parameter would show the
// Ring as raw bytes.
void PrintTo(const std::pair<Ring, bool>& p, std::ostream* out) {
    *out << p.first.name << (p.second ? " next" : " previous");
}

// Gives names such as "vegetables_next". GoogleTest needs each one to be unique within the suite.
std::string ringName(const ::testing::TestParamInfo<std::pair<Ring, bool>>& info) {
    return std::string(info.param.first.name) + (info.param.second ? "_next" : "_previous");
}

// Five rings in two directions make ten tests, each with its own copy of the ring.
INSTANTIATE_TEST_SUITE_P(Rings, PlantRingTest, ::testing::ValuesIn([] {
                             std::vector<std::pair<Ring, bool>> all;
                             for (const Ring& ring : kRings)
                                 for (bool next : {true, false}) all.push_back({ring, next});
                             return all;
                         }()),
                         ringName);

// The rows cross into the other series forwards and backwards, wrap round within the single
// seasonings series, and step inside one series, so each way of choosing a target meets a missing
// picture.
TEST_F(PlantSteppingTest, ATargetWithoutItsPicturesLeavesSeriesPlantAndScreenAsTheyWere) {
    struct Row {
        PlantOption from;
        int plant;
        bool next;
        Stop target;
    };
    const std::vector<Row> rows = {
        {kPlantOptionCrops1, 4, true, {kPlantOptionCrops2, 0}},
        {kPlantOptionFruit1, 0, false, {kPlantOptionFruit2, 7}},  // fruit1 leaves without recyleResources
        {kPlantOptionQuelite, 7, true, {kPlantOptionQuelite, 0}},
        {kPlantOptionFlower2, 3, true, {kPlantOptionFlower2, 4}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(describe(row.target));
        // Taking away picture 1 of the target alone is enough to have the step refused; the plant
        // being shown keeps its own.
        std::filesystem::remove(picturePrefix(row.target.first, row.target.second) + "1.png");
        openPlant(row.from, row.plant, false);
        // Remembered after opening and compared by address: a rebuilt screen for the same plant
        // would count as a change too.
        engine::Scene* before = world().scene();
        world().clearLog();
        // Also lets 3.3 seconds pass, so a scene change that came late would still be noticed.
        press(row.next);
        EXPECT_EQ(world().scene(), before);
        EXPECT_EQ(AppPreference::shareInstance()->currentOption, row.from);
        EXPECT_EQ(int(AppManager::shareInstance()->getMainPlaySceneID()), row.plant);
        EXPECT_TRUE(world().logged("ContentLayer fp = null"));
        // The refused step must not leave the screen marked as on its way out.
        EXPECT_FALSE(play()->isLeaving());
    }
}

// Compares the complete list of sound calls, so order and repeats count. For vegetable1 next that
// is stopBackgroundMusic, stopAllEffects, stopBackgroundMusic, and then one more
// stopBackgroundMusic from the loading screen.
TEST_F(PlantSteppingTest, SomeSeriesStopTheMusicOnNextAndFruitLeavesWithoutSilencingTheRest) {
    struct Row {
        PlantOption option;
        bool next;
        std::vector<std::string> soundOps;  // from the press to the loading screen
    };
    const std::vector<std::string> recycle = {"stopAllEffects", "stopBackgroundMusic"};
    const std::vector<std::string> musicThenRecycle = {"stopBackgroundMusic", "stopAllEffects",
                                                       "stopBackgroundMusic"};
    const std::vector<Row> rows = {
        {kPlantOptionVegetable1, true, musicThenRecycle},
        {kPlantOptionFlower1, true, musicThenRecycle},
        {kPlantOptionFruit1, true, {"stopBackgroundMusic"}},
        {kPlantOptionFruit1, false, {}},
        {kPlantOptionVegetable2, true, recycle},
        {kPlantOptionQuelite, true, recycle},
        {kPlantOptionVegetable1, false, recycle},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(AppPreference::getOptionName(row.option)) +
                     (row.next ? " next" : " previous"));
        // Index 1 has a neighbour on both sides within its own series, so no row crosses into
        // another series and the step ends at index 2 or 0.
        openPlant(row.option, 1, false);
        world().clearSounds();
        // Calls the handlers directly instead of using press(), because the calls must be read
        // before time moves on and the new play screen adds its own sounds.
        if (row.next)
            play()->nextPlantClickHandler(play()->nextPlantItem);
        else
            play()->prePlantClickHandler(play()->prePlantItem);
        std::vector<std::string> expected = row.soundOps;
        expected.push_back("stopBackgroundMusic");  // the loading screen's own, as it is built
        EXPECT_EQ(world().soundOps(), expected);
        world().advance(3.3);
        EXPECT_EQ(int(play()->plantType), row.next ? 2 : 0);
    }
}

// Goes through real taps, unlike the tests above that call the handlers, so it also covers the
// buttons' visibility and the events sent.
TEST_F(PlantSteppingTest, ATapOnAShownButtonStepsAndSendsItsEvent) {
    openPlant(kPlantOptionCrops2, 2, false);
    world().clearHostCalls();
    play()->prePlantItem->setVisible(true);  // as at the end of a growth
    tapNode(play()->prePlantItem);
    // The two event names are not formed alike: going back sends "Forward_Plant", going on sends
    // "next_Plant".
    EXPECT_TRUE(sent("Forward_Plant"));
    world().advance(3.3);
    // Opened at index 2, which is plant 3; one step back is index 1, plant 2.
    EXPECT_EQ(describe(shown()), "crops2 plant 2");
    // Drops the event of the first step, so the empty list below speaks only for the tap on the
    // hidden button.
    world().clearHostCalls();
    tapNode(play()->nextPlantItem);
    EXPECT_TRUE(events().empty()) << "hidden until the plant has grown";
    play()->nextPlantItem->setVisible(true);
    tapNode(play()->nextPlantItem);
    EXPECT_TRUE(sent("next_Plant"));
    world().advance(3.3);
    EXPECT_EQ(describe(shown()), "crops2 plant 3");
}

}  // namespace
}  // namespace florimo_test
