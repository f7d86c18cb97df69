// Only the remote's codes 19 to 23 do anything, on every screen that takes the remote (and 82, the
// Menu key, on the home screen).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/play_fixture.h"
#include "support/screens_fixture.h"

namespace florimo_test {
namespace {

class RemoteKeysTest : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // The play screen's files are put into the resources before any test opens that screen.
        writePlayKit(world().resources());
    }
    ContentLayer* openPlay() {
        launchOnce();
        AppPreference::shareInstance()->currentOption = kPlantOptionVegetable1;
        AppManager::shareInstance()->runSceneWithId(kSceneTypeMainPlay, PlantType(0));
        world().frame();
        world().advance(3.1);
        // Gives null when another layer is on screen, so callers have to check before relying on
        // the play screen.
        return world().layerAs<ContentLayer>();
    }
    // What a key could change: the screen, its focused marker, the language, the series.
    std::string state() const {
        // The play screen keeps its own focusItem, which takes precedence here; other screens, or
        // a play screen with nothing focused, report focusTag().
        int focus = focusTag();
        if (auto* play = world_->layerAs<ContentLayer>(); play && play->focusItem)
            focus = play->focusItem->getTag();
        engine::Node* layer = world_->layer();
        // Everything goes into one string so that a single comparison notices any change, and a
        // failure prints both states in full. No layer counts as an empty name.
        return (layer ? layer->describe() : "") + " focus " + std::to_string(focus) + " language " +
               std::to_string(DataCenter::shareInstance()->language) + " series " +
               std::to_string(int(AppPreference::shareInstance()->currentOption)) + " next " +
               std::to_string(int(AppPreference::shareInstance()->getLoadSceneType()));
    }
};

// The Menu key (82) is the home screen's alone: it opens the garden book there.
TEST_F(RemoteKeysTest, KeysOtherThanTheArrowsAndOkDoNothingOnAnyScreen) {
    const std::vector<int> others = {0, 4, 18, 24, 66, 81, 83, -1, 1023};
    for (const char* screen : {"home", "menu", "play"}) {
        SCOPED_TRACE(screen);
        const std::string name = screen;
        if (name == "home") openHome();
        if (name == "menu") openMenu(kPlantOptionFruit1);
        if (name == "play") {
            ASSERT_NE(openPlay(), nullptr);
        }
        const std::string before = state();
        std::vector<int> codes = others;
        if (name != "home") codes.push_back(kControlKeyMenu);
        for (int code : codes) {
            world().remoteKey(code);
            world().frame();
            EXPECT_EQ(state(), before) << "key " << code;
        }
        world().remoteKey(kLeft);
        EXPECT_NE(state(), before) << "an arrow does move the hand";
    }
}

}  // namespace
}  // namespace florimo_test
