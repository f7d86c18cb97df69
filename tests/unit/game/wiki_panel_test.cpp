// The encyclopaedia and rhyme panel: the two tabs in Chinese with the song and the silence they
// bring, the title and English text in English, and the slow scroll cycle of a long text on the
// virtual clock.
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/label.h"
#include "engine/touch.h"
#include "support/learning_fixture.h"

namespace florimo_test {
namespace {

// Builds on the learning fixture with a text window whose content the test chooses, because the
// scroll timing can only be worked out when the text is known to fit or to overflow. Tests of the
// tabs read the panel's own layers through play() after a plant is opened.
class WikiPanelTest : public LearningTest {
  protected:
    // A window of its own on the play screen, as the panel builds one.
    WikiLayer* addWindow(const std::string& text) {
        // The text is laid out before the window joins the play screen, which then keeps it. The
        // pointer returned is only borrowed and must not be used once the window has been removed
        // from its parent.
        WikiLayer* layer = WikiLayer::create();
        layer->initLayer(text, 0);
        play()->addChild(layer);
        return layer;
    }
    // The numbers start at 1 and every line ends in a newline, so lines(2) gives "第1行\n第2行\n".
    // More lines make a taller text and so a longer scroll range.
    static std::string lines(int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += "第" + std::to_string(i + 1) + "行\n";
        return text;
    }
    // The offset is -range with the first line at the top, rises as the text moves up, and is 0
    // when the end of the text meets the window's lower edge. Positive values lie past the end.
    static float offsetY(const WikiLayer* layer) { return layer->getScrollView()->getContentOffset().y; }
};

TEST_F(WikiPanelTest, ChineseOpensOnTheRhymeTabWithItsLoudspeakerAndNoSong) {
    openPlant(kPlantOptionCrops1, 0);
    PlayLayer* layer = play();
    ASSERT_TRUE(layer->wikiTabItem && layer->rhymeTabItem && layer->wikiTextLayer && layer->rhymeTextLayer);
    // State 0 is the look of the chosen tab and 1 that of the other, so these two lines show the
    // rhyme tab open before anything is tapped.
    EXPECT_EQ(layer->rhymeTabItem->getSelectedIndex(), 0u);
    EXPECT_EQ(layer->wikiTabItem->getSelectedIndex(), 1u);
    EXPECT_EQ(layer->rhymeTabItem->getPosition(), (engine::Vec2{196.67f, 484.33f}));
    EXPECT_EQ(layer->wikiTabItem->getPosition(), (engine::Vec2{317.67f, 484.33f}));
    EXPECT_TRUE(layer->rhymeTextLayer->isVisible());
    EXPECT_FALSE(layer->wikiTextLayer->isVisible());
    EXPECT_EQ(layer->wikiTextLayer->getTag(), 1000);
    EXPECT_EQ(layer->rhymeTextLayer->getTag(), 1001);
    EXPECT_EQ(layer->englishWikiLayer, nullptr);
    EXPECT_EQ(layer->wikiTitleLabel, nullptr);
    // The text is looked for as the first child of the scroll container. The cast gives null for
    // any other kind of node, and the assert then ends the test before the label is read.
    auto* rhyme = dynamic_cast<engine::Label*>(
        layer->rhymeTextLayer->getScrollView()->getContainer()->getChildren().front().get());
    ASSERT_NE(rhyme, nullptr);
    EXPECT_EQ(rhyme->getString(), "crops1 zh guid_content1");
    EXPECT_EQ(rhyme->getHorizontalAlignment(), engine::TextHAlignment::Center);
    ASSERT_NE(layer->speakerSprite, nullptr);
    EXPECT_TRUE(layer->speakerSprite->isVisible());
    world().advance(0.8);
    EXPECT_NEAR(layer->speakerSprite->getScale(), 1.2f, 0.03f) << "it pulses";
    // This makes 2.1 s since opening, enough for the prompt to have started. The sounds are not
    // cleared in this test, so a song begun by the opening itself would appear as a second entry.
    world().advance(1.3);
    EXPECT_EQ(musicPlayed(), std::vector<std::string>{"p_1_2_zh.mp3"}) << "only the prompt, no song";
}

TEST_F(WikiPanelTest, TheRhymeTabPlaysTheSongAndTheEncyclopaediaTabSilencesEverything) {
    struct Row {
        PlantOption option;
        int plant;
        const char* song;
    };
    // Three option groups with different plant indexes, so the song has to follow from both.
    // Indexes count from 0: plant 0 of crops1 is the one whose prompt is p_1_2.
    const std::vector<Row> rows = {
        {kPlantOptionCrops1, 0, "Corn_song.mp3"},
        {kPlantOptionCrops2, 6, "Sweet_potato_song.mp3"},
        {kPlantOptionFruit2, 7, "Honeydew_melon_song.mp3"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.song);
        openPlant(row.option, row.plant);
        // The opening prompt starts within this time. Without the wait it could land in the list
        // after the clearing below and be taken for a sound of the tap.
        world().advance(2.5);
        PlayLayer* layer = play();
        world().clearSounds();
        world().clearHostCalls();
        // The rhyme tab is already the open one here, and a tap on it still starts the song.
        tapNode(layer->rhymeTabItem);
        EXPECT_EQ(musicPlayed(), std::vector<std::string>{row.song});
        // The event names do not match the tabs' captions: the rhyme tab sends Chinese_Carers and
        // the encyclopaedia tab Chinese_rhymes. The host receives these exact strings, so they are
        // compared as they stand.
        EXPECT_TRUE(sent("Chinese_Carers"));
        EXPECT_EQ(layer->rhymeTabItem->getSelectedIndex(), 0u) << "the chosen tab shows state 0";
        EXPECT_EQ(layer->wikiTabItem->getSelectedIndex(), 1u);

        world().clearSounds();
        tapNode(layer->wikiTabItem);
        // The whole list is compared, so the order counts, effects first and then music, and no
        // new sound may be started by the tap.
        EXPECT_EQ(world().soundOps(), (std::vector<std::string>{"stopAllEffects", "stopBackgroundMusic"}));
        EXPECT_TRUE(sent("Chinese_rhymes"));
        EXPECT_EQ(layer->wikiTabItem->getSelectedIndex(), 0u);
        EXPECT_EQ(layer->rhymeTabItem->getSelectedIndex(), 1u);
        EXPECT_TRUE(layer->wikiTextLayer->isVisible());
        EXPECT_FALSE(layer->rhymeTextLayer->isVisible());
        EXPECT_FALSE(layer->speakerSprite->isVisible());

        // Emptied so that the list holds the second tap alone; otherwise the two stops of the
        // first tap would be in it as well and it would have four entries.
        world().clearSounds();
        tapNode(layer->wikiTabItem);  // the tab already shown: the same steps again
        EXPECT_EQ(layer->wikiTabItem->getSelectedIndex(), 0u);
        EXPECT_EQ(world().soundOps(), (std::vector<std::string>{"stopAllEffects", "stopBackgroundMusic"}));
    }
}

TEST_F(WikiPanelTest, TouchingTheTextsReplaysTheSongOrSilencesTheEncyclopaedia) {
    openPlant(kPlantOptionVegetable2, 6);  // pumpkin; vegetable2 also tells "English_WIKI"
    world().advance(2.5);
    PlayLayer* layer = play();
    world().clearSounds();
    world().clearHostCalls();
    tapNode(layer->rhymeTextLayer->getScrollView());
    EXPECT_EQ(musicPlayed(), std::vector<std::string>{"Pumpkin_song.mp3"});
    EXPECT_TRUE(sent("Chinese_Wiki"));

    // A hidden window takes no touch, so the encyclopaedia has to be brought up before its text
    // can be tapped. The tab tap stops sounds and sends an event of its own, hence both records
    // are cleared after it.
    tapNode(layer->wikiTabItem);
    world().clearSounds();
    world().clearHostCalls();
    tapNode(layer->wikiTextLayer->getScrollView());
    EXPECT_EQ(world().soundOps(), (std::vector<std::string>{"stopAllEffects", "stopBackgroundMusic"}));
    // The window's own event comes first and the one tied to the option second. The rhyme text
    // sent the first of them too, so that one does not tell the two texts apart.
    EXPECT_EQ(events(), (std::vector<std::string>{"Chinese_Wiki", "English_WIKI"}));
}

TEST_F(WikiPanelTest, OnlyTheVegetablesAndSeasoningsTellTheEncyclopaediaSilence) {
    struct Row {
        PlantOption option;
        bool englishWiki;
    };
    // The plant index is 3 in every row, which leaves the option as the only thing that can change
    // the outcome.
    for (const Row& row : {Row{kPlantOptionVegetable1, true}, Row{kPlantOptionQuelite, true},
                           Row{kPlantOptionCrops1, false}, Row{kPlantOptionFlower2, false}}) {
        SCOPED_TRACE(AppPreference::getOptionName(row.option));
        openPlant(row.option, 3);
        world().clearHostCalls();
        // Called directly with no sender, so the row depends neither on where the tab stands nor
        // on which text is showing.
        play()->rhymesClickHandler(nullptr);
        EXPECT_EQ(sent("English_WIKI"), row.englishWiki);
    }
}

TEST_F(WikiPanelTest, EnglishShowsATitleOverTheEnglishTextAndNoTabs) {
    // Must come before the plant is opened: the panel decides between tabs and title while it is
    // being built. 0 is English.
    DataCenter::shareInstance()->language = 0;
    openPlant(kPlantOptionFruit1, 2);
    PlayLayer* layer = play();
    EXPECT_EQ(layer->wikiTabItem, nullptr);
    EXPECT_EQ(layer->rhymeTabItem, nullptr);
    EXPECT_EQ(layer->wikiTextLayer, nullptr);
    EXPECT_EQ(layer->speakerSprite, nullptr);
    ASSERT_NE(layer->englishWikiLayer, nullptr);
    EXPECT_EQ(layer->englishWikiLayer->getTag(), 1002);
    ASSERT_NE(layer->wikiTitleLabel, nullptr);
    // Keys in the strings file count from 1 while plant indexes count from 0, so plant 2 reads
    // wiki_title3.
    EXPECT_EQ(layer->wikiTitleLabel->getString(), "fruit1 en wiki_title3");
    EXPECT_EQ(layer->wikiTitleLabel->getPosition(), (engine::Vec2{317.67f, 458}));
    world().advance(2.5);
    world().clearSounds();
    world().clearHostCalls();
    tapNode(layer->englishWikiLayer->getScrollView());
    EXPECT_EQ(events(), std::vector<std::string>{"Chinese_Wiki"});
    // The list records stops as well as plays, so in English a touch on the text is reported to
    // the host and leaves the sound entirely alone.
    EXPECT_TRUE(world().sounds().empty());
}

TEST_F(WikiPanelTest, AMissingTextLeavesItsWindowEmpty) {
    // The new file holds the encyclopaedia text and nothing else, so the lookup of guid_content1
    // misses. It has to be in place before the opening, which is when the strings are read.
    writeStringsPlist(world().resources() + "/language/crops1XML/Localizable_zh.xml",
                      {{"wiki_content1", "x"}});
    AppPreference::shareInstance()->stringsOption = kPlantOptionQuelite;  // reloaded when the screen opens
    openPlant(kPlantOptionCrops1, 0);
    auto* rhyme = dynamic_cast<engine::Label*>(
        play()->rhymeTextLayer->getScrollView()->getContainer()->getChildren().front().get());
    ASSERT_NE(rhyme, nullptr);
    EXPECT_EQ(rhyme->getString(), "");
    EXPECT_TRUE(world().logged("no text for guid_content1"));
    tapNode(play()->rhymeTextLayer->getScrollView());  // still answers with the song
    // Only the last entry is compared, because the list has not been cleared since the plant was
    // opened.
    EXPECT_EQ(musicPlayed().back(), "Corn_song.mp3");
}

TEST_F(WikiPanelTest, ALongTextWaitsScrollsAtSeventyUnitsHoldsAndStartsAgainFromTheTop) {
    openPlant(kPlantOptionCrops1, 0);
    WikiLayer* window = addWindow(lines(40));
    const float range = window->getScrollRange();
    // A range above 300 makes the pass longer than 5 s, so the samples below fall well inside its
    // phases.
    ASSERT_GT(range, 300.0f);
    // Length of the pass in seconds. At 70 units a second it covers 70/60 of the range: for a
    // range of 600 it takes 10 s and moves 700 units, from -600 to 100, which is the sixth past
    // the end expected below.
    const float d = range / 60;
    // Two frames of movement, about 2.3 units, since the clock advances in steps of a sixtieth of
    // a second and the sample may fall a step early or late.
    const float tolerance = 70.0f / 60 * 2;
    EXPECT_FLOAT_EQ(offsetY(window), -range) << "the first line at the top";
    world().advance(9.9);
    EXPECT_FLOAT_EQ(offsetY(window), -range);
    world().advance(0.1 + d / 2);
    EXPECT_NEAR(offsetY(window), -range + 70 * d / 2, tolerance);
    // Now 1 s into the 2 s hold that follows the pass. The next step, 1.1 s, goes just beyond that
    // hold.
    world().advance(d / 2 + 1);
    EXPECT_NEAR(offsetY(window), range / 6, 0.01f) << "a sixth of the range past the end";
    EXPECT_TRUE(world().logged("offset y = "));
    world().advance(1.1);
    EXPECT_FLOAT_EQ(offsetY(window), -range) << "back to the top after 2 s";
    // The new wait began 0.1 s before this step, so 9.8 s of its 10 s are used up. The 1.0 s after
    // it leaves 0.8 s of movement, about 56 units, clear of the 30 asked for.
    world().advance(9.7);
    EXPECT_FLOAT_EQ(offsetY(window), -range);
    world().advance(1.0);
    EXPECT_GT(offsetY(window), -range + 30) << "and on again";
}

TEST_F(WikiPanelTest, AShortTextNeverMovesAndAHiddenWindowEndsItsCycle) {
    openPlant(kPlantOptionCrops1, 0);
    WikiLayer* shortText = addWindow("短");
    WikiLayer* hidden = addWindow(lines(40));
    const float start = offsetY(shortText);
    const float range = hidden->getScrollRange();
    world().advance(11);
    hidden->setVisible(false);  // during its pass
    // The window was hidden 1 s into its pass, so this ends 4 s after the pass does. A visible
    // window would have gone back to the top 2 s after its pass.
    world().advance(range / 60 + 3);
    EXPECT_NEAR(offsetY(hidden), range / 6, 0.01f) << "the pass ends where it was going";
    world().clearLog();
    // The log was emptied because the finished pass had written to it. Thirty seconds exceed the
    // 10 s wait, so a cycle still running would have moved the text or logged again.
    world().advance(30);
    EXPECT_NEAR(offsetY(hidden), range / 6, 0.01f);
    EXPECT_FALSE(world().logged("offset y = "));
    EXPECT_FLOAT_EQ(offsetY(shortText), start);
    world().clearHostCalls();
    const engine::Vec2 c = centreOf(hidden->getScrollView());
    // Both windows are built alike and lie over each other, so one point falls in both. Calling
    // touchBegan directly gives each window's own answer, and only visibility can make them
    // differ.
    engine::RefPtr<engine::Touch> touch(
        engine::Touch::create(-1, {c.x * world().ratioX(), c.y * world().ratioY()}));
    EXPECT_FALSE(hidden->touchBegan(touch.get())) << "a hidden window takes no touch";
    EXPECT_TRUE(shortText->touchBegan(touch.get()));
    EXPECT_EQ(events(), std::vector<std::string>{"Chinese_Wiki"});
}

// However little of a text the window hides, the cycle brings its last line into view.
TEST_F(WikiPanelTest, ATextALittleTallerThanItsWindowScrollsToo) {
    openPlant(kPlantOptionCrops1, 0);
    WikiLayer* window = nullptr;
    // Adds one line at a time and stops at the first text that overflows, so what is hidden is
    // less than a line or so. Each window that still fits is removed before the next is made.
    for (int count = 1; count < 40 && (!window || window->getScrollRange() <= 0); ++count) {
        if (window) window->removeFromParentAndCleanup(true);
        window = addWindow(lines(count));
    }
    ASSERT_NE(window, nullptr);
    const float range = window->getScrollRange();
    // The loop also ends at 39 lines with no overflow found, and this assert then stops the test.
    ASSERT_GT(range, 0.0f);
    ASSERT_LE(range, 30.0f) << "a text hidden by 30 units or less shows the fault";
    EXPECT_FLOAT_EQ(offsetY(window), -range) << "the first line at the top";
    // With a range of 24, say, the pass lasts 0.4 s and the text rests at 4 from 10.4 s to 12.4 s.
    // The samples at 10.9 s and 12.9 s fall on either side of the return.
    world().advance(10 + range / 60 + 0.5);
    EXPECT_NEAR(offsetY(window), range / 6, 0.01f) << "the last line in view";
    world().advance(2);
    EXPECT_FLOAT_EQ(offsetY(window), -range) << "and back to the top";
}

// The encyclopaedia text makes one unseen pass while hidden; choosing its tab in the middle of it
// shows the text from its first line, which rests there for the full wait.
TEST_F(WikiPanelTest, ChoosingATabShowsItsTextFromTheTop) {
    openPlant(kPlantOptionCrops1, 0);
    PlayLayer* layer = play();
    WikiLayer* wiki = layer->wikiTextLayer;
    wiki->setVisible(true);         // built as the panel builds it: shown, then hidden
    wiki->initLayer(lines(40), 0);  // long, whatever the kit's text
    wiki->setVisible(false);
    const float range = wiki->getScrollRange();
    // The wait is 10 s, so the text has been moving for 0.6 s, about 42 units. The assert asks for
    // 10, proof that the tab tap has something to undo.
    world().advance(10.6);
    ASSERT_GT(offsetY(wiki), -range + 10) << "the unseen pass is under way";
    tapNode(layer->wikiTabItem);
    EXPECT_FLOAT_EQ(offsetY(wiki), -range);
    world().advance(9.5);
    EXPECT_FLOAT_EQ(offsetY(wiki), -range) << "resting at the top";
    // 11 s after the tap: the wait started afresh with the tap and the text has now been moving
    // for about a second.
    world().advance(1.5);
    EXPECT_GT(offsetY(wiki), -range) << "then its cycle";

    // The same in the other direction: the rhyme is the hidden text now, and its tab must also
    // show the first line and leave it there for 9.5 s.
    WikiLayer* rhyme = layer->rhymeTextLayer;
    rhyme->initLayer(lines(40), 1);
    const float rhymeRange = rhyme->getScrollRange();
    world().advance(10.6);
    tapNode(layer->rhymeTabItem);
    EXPECT_FLOAT_EQ(offsetY(rhyme), -rhymeRange);
    world().advance(9.5);
    EXPECT_FLOAT_EQ(offsetY(rhyme), -rhymeRange);
}

TEST_F(WikiPanelTest, DraggingMovesTheText) {
    openPlant(kPlantOptionCrops1, 0);
    WikiLayer* window = addWindow(lines(40));
    const float range = window->getScrollRange();
    const engine::Vec2 c = centreOf(window->getScrollView());
    engine::TouchDispatcher* touches = engine::Director::shared()->getTouchDispatcher();
    engine::RefPtr<engine::Touch> touch = world().makeTouch(c.x, c.y);
    touches->dispatch(touch.get(), engine::TouchDispatcher::Phase::Began);
    world().frame();
    const engine::Size win = engine::Director::shared()->getWinSize();
    // View coordinates count y from the top edge, so the engine height is subtracted from the
    // window's. The finger ends 80 design units above where it began.
    touch->setLocationInView({c.x * world().ratioX(), win.height - (c.y + 80) * world().ratioY()});
    touches->dispatch(touch.get(), engine::TouchDispatcher::Phase::Moved);
    world().frame();
    touches->dispatch(touch.get(), engine::TouchDispatcher::Phase::Ended);
    // The text stays where the finger left it, and the time is far too short for the automatic
    // scroll, which waits 10 s, to have a part in the result.
    world().advance(0.5);
    EXPECT_NEAR(offsetY(window), -range + 80, 0.5f);
}

}  // namespace
}  // namespace florimo_test
