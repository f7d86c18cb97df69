// The download overlay: its two-line status, the poll once a second that closes it when nothing
// is being fetched, OK and its button closing it, arrows ignored, and the remote handed back.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "commonClasses/Common/DataCenter.h"
#include "download/overlay/DownloadLayer.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "screens/ControlDelegate.h"
#include "support/game_fixture.h"

namespace {

// The screen underneath: counts the hand-backs.
class Screen final : public engine::Layer, public NormalDelegate {
  public:
    static Screen* create() { return engine::createWithInit<Screen>(); }
    // Runs each time an overlay gives the remote back, so a count of 1 proves that it happened and
    // was not repeated.
    void normalDelegateCall(engine::Ref*) override { ++handBacks; }
    int handBacks = 0;
};

class DownloadLayerTest : public florimo_test::GameTest {
  protected:
    // The button test checks real picture files and another taps the button where it is laid out,
    // so the world runs on the real content at 1280 by 720.
    florimo_test::WorldOptions worldOptions() const override {
        return florimo_test::WorldOptions(1280, 720, florimo_test::realContentDir());
    }
    void SetUp() override {
        // Checked before the world starts, because the world reads the folder of this content. A
        // fatal failure in SetUp also keeps the test body from running.
        ASSERT_TRUE(florimo_test::contentKitBuilt());
        GameTest::SetUp();
        data = DataCenter::shareInstance();
        engine::Scene* scene = engine::Scene::create();
        screen = Screen::create();
        scene->addChild(screen);
        engine::Director::shared()->runWithScene(scene);
        world().frame();
    }
    // Looks the overlay up anew on each call and gives null once it is closed. After a close, ask
    // here and do not use the pointer that show() returned.
    DownloadLayer* overlay() const {
        return dynamic_cast<DownloadLayer*>(screen->getChildByTag(DownloadLayer::kTag));
    }
    DownloadLayer* show() {
        // The screen is passed twice because it plays both parts: the layer the overlay is added
        // to and the delegate that gets the remote back.
        DownloadLayer* shown = DownloadLayer::showOver(screen, screen);
        world().frame();
        return shown;
    }

    DataCenter* data = nullptr;
    Screen* screen = nullptr;
};

TEST_F(DownloadLayerTest, TheStatusNamesThePackAndItsProgress) {
    // The name and the state are always two lines, so an empty name leaves an empty first line. A
    // percent of 0 or below, such as -3, reads as getting ready; 42 is shown as a number.
    const struct {
        int language;
        const char* name;
        int percent;
        const char* text;
    } cases[] = {
        {1, "", 0, "\n准备下载"},
        {1, "Carrot", 0, "Carrot\n准备下载"},
        {1, "Carrot", -3, "Carrot\n准备下载"},
        {1, "Carrot", 42, "Carrot\n已经下载：42%"},
        {0, "Carrot", 0, "Carrot\nGetting ready"},
        {0, "Carrot", 42, "Carrot\nDownloaded: 42%"},
        {1, "", 7, "\n已经下载：7%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        data->language = c.language;
        data->setNameOfLoad(c.name);
        data->setPercent(c.percent);
        EXPECT_EQ(DownloadLayer::statusText(), c.text);
    }
    // Marks a fetch as running, so that the overlay has a reason to stay. The label then shows
    // what the last case left behind: Chinese, no name, 7 percent.
    data->setIsLoading(true);
    DownloadLayer* shown = show();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getTextLabel()->getString(), "\n已经下载：7%");
    EXPECT_EQ(shown->getZOrder(), 10);
}

// Its back button names both languages in Chinese, and reads "Back" alone in English.
TEST_F(DownloadLayerTest, TheBackButtonSpeaksTheScreensLanguage) {
    for (const auto& [language, picture] :
         {std::pair{1, "backdownLoad_1.png"}, std::pair{0, "backdownLoad_1_en.png"}}) {
        SCOPED_TRACE(picture);
        data->language = language;
        // The second pass opens its overlay over the first one, which has had only single frames
        // and so has not reached its poll yet.
        DownloadLayer* shown = show();
        ASSERT_NE(shown, nullptr);
        auto* button = dynamic_cast<engine::MenuItemSprite*>(shown->getBackButton());
        ASSERT_NE(button, nullptr);
        auto* image = dynamic_cast<engine::Sprite*>(button->getNormalImage());
        ASSERT_TRUE(image && image->getSpriteFrame());
        const std::string key = image->getSpriteFrame()->getTexture()->getKey();
        // The slash makes the whole file name count, so a longer name that merely ends the same
        // way does not pass.
        EXPECT_TRUE(key.ends_with(std::string("/") + picture)) << key;
    }
}

TEST_F(DownloadLayerTest, ItClosesItselfAtTheFirstPollWhenNothingIsFetched) {
    show();
    // At 0.9 seconds the first poll is still to come, so the overlay stays although nothing is
    // fetched. The next 0.2 seconds carry it past the one-second mark.
    world().advance(0.9);
    EXPECT_NE(overlay(), nullptr);
    EXPECT_EQ(screen->handBacks, 0);
    world().advance(0.2);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(screen->handBacks, 1);
}

TEST_F(DownloadLayerTest, WhileAPackIsFetchedItFollowsTheProgressEverySecond) {
    data->setIsLoading(true);
    data->setNameOfLoad("胡萝卜");
    show();
    // Changed after the overlay is up, so the new text can only appear through a poll. The first
    // has run at 1.05 seconds, and the second falls within the following second.
    data->setPercent(42);
    world().advance(1.05);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->getTextLabel()->getString(), "胡萝卜\n已经下载：42%");
    data->setIsLoading(false);  // finished or failed
    world().advance(1.0);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(screen->handBacks, 1);
}

TEST_F(DownloadLayerTest, OkClosesItAndTheArrowsDoNothing) {
    // With a fetch running the poll leaves the overlay open, so a close in this test comes from
    // the key.
    data->setIsLoading(true);
    show();
    // These are Android's key codes: 19 to 22 for the arrows, 23 for OK.
    for (int key : {19, 20, 21, 22}) world().remoteKey(key);
    world().frame();
    EXPECT_NE(overlay(), nullptr);
    world().remoteKey(23);
    world().frame();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(screen->handBacks, 1);
    // Gone for good: no second hand-back from a later key or poll.
    world().remoteKey(23);
    // Long enough for one more poll, had the closed overlay left its timer running.
    world().advance(1.5);
    EXPECT_EQ(screen->handBacks, 1);
}

TEST_F(DownloadLayerTest, ItsBackButtonClosesItAndTheDownloadGoesOn) {
    data->setIsLoading(true);
    DownloadLayer* shown = show();
    engine::Node* button = shown->getBackButton();
    ASSERT_NE(button, nullptr);
    // Read before the tap, as the tap removes the overlay and its button with it.
    const engine::Rect box = button->boundingBox();
    world().tap(box.midX(), box.midY());
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(screen->handBacks, 1);
    // Closing only hides the progress: the loading flag must survive it.
    EXPECT_TRUE(data->getIsLoading());
}

TEST_F(DownloadLayerTest, ANewOverlayReplacesTheOldOne) {
    data->setIsLoading(true);
    show();
    show();
    int overlays = 0;
    // Counts over all children, since a lookup by tag gives a single node and would not reveal a
    // second overlay. Each match adds 1.
    for (engine::Node* child : screen->getChildren()) overlays += child->getTag() == DownloadLayer::kTag;
    EXPECT_EQ(overlays, 1);
}

}  // namespace
