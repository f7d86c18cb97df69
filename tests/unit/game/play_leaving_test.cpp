// Leaving a play screen unloads the voices it played, from its own series' folders.
#include "support/play_fixture.h"

namespace florimo_test {
namespace {

class PlayLeavingTest : public PlayTest {};

// A category switch makes the next series current before the screen goes: the voices to unload are
// still the ones of the plant just left.
TEST_F(PlayLeavingTest, ASwitchButtonUnloadsTheVoicesOfThePlantLeft) {
    struct Case {
        PlantOption left;
        engine::MenuItem* (*button)(const ContentLayer&);
        const char* folder;
        const char* otherFolder;
    } cases[] = {
        {kPlantOptionFruit1, [](const ContentLayer& l) { return l.vegetableSwitchItem; }, "Sound/fruit1/",
         "Sound/vegetable1/"},
        {kPlantOptionQuelite, [](const ContentLayer& l) { return l.flowerSwitchItem; }, "Sound/quelite/",
         "Sound/flower1/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(AppPreference::getOptionName(c.left));
        [&] {  // an ASSERT ends this row only: the next rows still run
            ASSERT_NE(openPlant(c.left, 1), nullptr);
            world().advance(1);
            world().clearSounds();
            engine::MenuItem* button = c.button(*play());
            ASSERT_NE(button, nullptr);
            play()->swithcBtClickHandler(button);
            world().frame();
            world().frame();
            ASSERT_EQ(play(), nullptr) << "the play screen is gone";

            std::vector<std::string> unloaded;
            for (const auto& call : world().sounds())
                if (call.op == "unloadEffect") unloaded.push_back(call.path);
            ASSERT_EQ(unloaded.size(), 10u) << "three voices and seven prompts";
            for (const std::string& path : unloaded) {
                EXPECT_NE(path.find(c.folder), std::string::npos) << path;
                EXPECT_EQ(path.find(c.otherFolder), std::string::npos) << path;
            }
            EXPECT_NE(std::find_if(unloaded.begin(), unloaded.end(),
                                   [](const std::string& p) { return p.ends_with("/w_2.mp3"); }),
                      unloaded.end());
            EXPECT_EQ(AppPreference::shareInstance()->currentOption,
                      kPlantOptionFruit1 == c.left ? kPlantOptionVegetable1 : kPlantOptionFlower1)
                << "the switch still leads to its series";
        }();
    }
}

}  // namespace
}  // namespace florimo_test
