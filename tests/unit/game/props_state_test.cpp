// The tools on their own: pictures, sounds, the three states and their actions, the working
// animation's end, and what a tool does without its pictures.
#include <functional>
#include <string>
#include <vector>

#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/Entity/Tools.h"
#include "engine/layer.h"
#include "engine/sprite_frame_cache.h"
#include "support/play_fixture.h"

namespace florimo_test {
namespace {

// Counts the calls instead of keeping a flag, so a tool that reports its end twice is caught as
// well as one that never does.
struct CountingDelegate final : PropsDelegate {
    int calls = 0;
    void propsDoingFinished() override { ++calls; }
};

class PropsTest : public PlayTest {
  protected:
    void SetUp() override {
        PlayTest::SetUp();
        // The sheet goes into the shared frame cache before a test creates a tool or looks up a
        // frame by name; two tests below take single frames out again to see what a tool does
        // without them.
        engine::SpriteFrameCache::shared()->addSpriteFramesWithFile(kSheetA);
        stage_ = engine::Scene::create();
        engine::Director::shared()->runWithScene(stage_);
        world().frame();
    }

    // A tool on stage with a counting delegate.
    template <class Tool>
    Tool* place() {
        // The pointer returned is not an owning one: the stage holds the tool, so a test that
        // takes it off the stage must keep a RefPtr if it still needs it. A failed creation gives
        // null and leaves the stage untouched.
        Tool* tool = Tool::create();
        if (!tool) return nullptr;
        tool->setPosition(200, 200);
        tool->delegate = &delegate_;
        stage_->addChild(tool);
        return tool;
    }

    static engine::SpriteFrame* frameNamed(const std::string& name) {
        return engine::SpriteFrameCache::shared()->spriteFrameByName(name);
    }
    // The frames a tool shows, one entry per change, while `seconds` pass.
    std::vector<engine::SpriteFrame*> framesShownFor(const Props* tool, double seconds) {
        // The list opens with the picture shown now, so a tool that never changes gives exactly
        // one entry, not none.
        std::vector<engine::SpriteFrame*> shown{tool->getSpriteFrame()};
        // Time passes in steps of a sixtieth of a second: 0.55 s is 33 frames. Rounding keeps a
        // product such as 32.999 from losing a frame.
        for (long i = 0; i < std::lround(seconds * 60); ++i) {
            world().frame();
            // Only the last entry is compared, so a picture that comes back after another is
            // listed again.
            if (tool->getSpriteFrame() != shown.back()) shown.push_back(tool->getSpriteFrame());
        }
        return shown;
    }
    static engine::Rect around(const Props* tool) {
        // A square of 10 by 10 centred on the tool's position: for a tool at 200, 200 it runs from
        // 195 to 205 on both axes.
        return {tool->getPositionX() - 5, tool->getPositionY() - 5, 10, 10};
    }

    engine::Scene* stage_ = nullptr;
    CountingDelegate delegate_;
};

// Tools are made through a function, because each row names a different class while the loop
// handles them all as Props.
struct ToolRow {
    const char* name;
    std::function<Props*()> make;
    const char* normalFrame;
    const char* workingFrame1;  // "" for the hand
    const char* workingFrame2;
    const char* sound;
};

TEST_F(PropsTest, EveryToolShowsItsPictureWorksForSixTenthsOfASecondWithItsSoundThenTellsItsDelegate) {
    // clang-format off
    const std::vector<ToolRow> rows = {
        {"ShuihuSprite",      [this] { return place<ShuihuSprite>(); },      "shuihu.png",         "shuihu_doing1.png",     "shuihu_doing2.png",     "shuihu.mp3"},
        {"HuafeiSprite",      [this] { return place<HuafeiSprite>(); },      "huafei_zh.png",      "huafei_doing1_zh.png",  "huafei_doing2_zh.png",  "huafei.mp3"},
        {"ShachongjiSprite",  [this] { return place<ShachongjiSprite>(); },  "shachongji.png",     "shachongji_doing1.png", "shachongji_doing2.png", "shachongji.mp3"},
        {"HandSprite",        [this] { return place<HandSprite>(); },        "hand.png",           "",                      "",                      "hand.mp3"},
        {"CaiguoCrops1",      [this] { return place<CaiguoCrops1>(); },      "caiguo.png",         "caiguo_doing1.png",     "caiguo_doing2.png",     "guo.mp3"},
        {"CaiguoCrops2",      [this] { return place<CaiguoCrops2>(); },      "caiguo.png",         "caiguo_doing1.png",     "caiguo_doing2.png",     "guo.mp3"},
        {"CaiguoQuelite",     [this] { return place<CaiguoQuelite>(); },     "caiguo.png",         "caiguo_doing1.png",     "caiguo_doing2.png",     "guo.mp3"},
        {"CaiguoVegetables1", [this] { return place<CaiguoVegetables1>(); }, "caiguo.png",         "caiguo_doing1.png",     "caiguo_doing2.png",     "guo.mp3"},
        {"CaiguoVegetable2",  [this] { return place<CaiguoVegetable2>(); },  "caiguo.png",         "caiguo_doing1.png",     "caiguo_doing2.png",     "guo.mp3"},
        {"CaiguoFruit1",      [this] { return place<CaiguoFruit1>(); },      "caiguo2_doing1.png", "caiguo2_doing1.png",    "caiguo2_doing2.png",    "guo.mp3"},
        {"CaiguoFruit2",      [this] { return place<CaiguoFruit2>(); },      "caiguo2_doing1.png", "caiguo2_doing1.png",    "caiguo2_doing2.png",    "guo.mp3"},
        {"CaiguoFlower1",     [this] { return place<CaiguoFlower1>(); },     "paizhao1.png",       "paizhao1.png",          "paizhao2.png",          "guo.mp3"},
        {"CaiguoFlower2",     [this] { return place<CaiguoFlower2>(); },     "paizhao1.png",       "paizhao1.png",          "paizhao2.png",          "guo.mp3"},
        {"OilPress",          [this] { return place<OilPress>(); },          "zhayouji1.png",      "zhayouji1.png",         "zhayouji2.png",         "zhayouji.mp3"},
        {"Boji",              [this] { return place<Boji>(); },              "boji.png",           "boji_doing1.png",       "boji_doing2.png",       "boji.mp3"},
    };
    // clang-format on
    for (const ToolRow& row : rows) {
        SCOPED_TRACE(row.name);
        [&] {  // an ASSERT ends this row only: the next rows still run
            // The delegate and the sound log are shared by all rows, so both are reset before the
            // next tool is made.
            delegate_.calls = 0;
            world().clearSounds();
            Props* tool = row.make();
            ASSERT_NE(tool, nullptr);
            EXPECT_EQ(tool->getState(), kPropStateNormal);
            EXPECT_EQ(tool->getSpriteFrame(), frameNamed(row.normalFrame));

            // checkContact does more than answer: on a hit it also puts the tool to work and
            // starts its sound, which the next checks see before any frame has passed.
            ASSERT_TRUE(tool->checkContact(around(tool)));
            EXPECT_EQ(tool->getState(), kPropStateDoing);
            ASSERT_FALSE(effectsPlayed().empty());
            EXPECT_EQ(effectsPlayed().back(), row.sound);

            // The two waits bracket the 0.6 s of work: after 33 frames, 0.55 s, the delegate must
            // not have been called, and 0.1 s later, at 0.65 s, exactly once.
            const std::vector<engine::SpriteFrame*> shown = framesShownFor(tool, 0.55);
            EXPECT_EQ(delegate_.calls, 0) << "still working at 0.55 s";
            // An empty name marks the hand, whose first character is then the terminating zero. It
            // has no working pictures, so the check turns round and demands that nothing changed.
            if (*row.workingFrame1) {
                EXPECT_NE(std::find(shown.begin(), shown.end(), frameNamed(row.workingFrame1)), shown.end());
                EXPECT_NE(std::find(shown.begin(), shown.end(), frameNamed(row.workingFrame2)), shown.end());
            } else {
                EXPECT_EQ(shown.size(), 1u) << "the hand shows no animation";
            }
            world().advance(0.1);
            EXPECT_EQ(delegate_.calls, 1);
            EXPECT_EQ(tool->getSpriteFrame(), frameNamed(row.normalFrame))
                << "ends on the picture it started from";
            // The finished tool leaves the stage so that the next row works with one tool only.
            tool->removeFromParent();
        }();
    }
}

TEST_F(PropsTest, APickedUpToolWorksAtItsEnlargedSizeAndPulsesFromThereWhenIdleAgain) {
    Props* tool = place<ShuihuSprite>();
    tool->setState(kPropStateTouched);
    // Picking up enlarges the tool to 1.3 within this quarter of a second; the later steps all
    // start from that size.
    world().advance(0.25);
    EXPECT_FLOAT_EQ(tool->getScale(), 1.3f);

    ASSERT_TRUE(tool->checkContact(around(tool)));
    world().advance(0.3);
    EXPECT_FLOAT_EQ(tool->getScale(), 1.3f);

    tool->setState(kPropStateNormal);
    world().advance(0.5);
    // The first leg of the pulse runs from 1.3 to 1.2 in one second, so halfway it lies between
    // the two. A pulse that first jumped back to 1.0 would be below 1.2 here.
    EXPECT_GT(tool->getScale(), 1.2f) << "the pulse starts from the current size";
    EXPECT_LT(tool->getScale(), 1.3f);
    world().advance(0.5);
    // One second in, the tool has reached the pulse's upper size, 1.2; one more second takes it
    // down to 1.0. The tolerance of 0.01 allows for steps that do not end exactly on the second.
    EXPECT_NEAR(tool->getScale(), 1.2f, 0.01f);
    world().advance(1.0);
    EXPECT_NEAR(tool->getScale(), 1.0f, 0.01f);

    // The state is the same as before, yet setting it again must replace the running pulse: from
    // 1.0 the new one needs one second up to 1.2.
    tool->setState(kPropStateNormal);  // entered again: the pulse restarts from here
    world().advance(1.0);
    EXPECT_NEAR(tool->getScale(), 1.2f, 0.01f);
}

TEST_F(PropsTest, ContactNeedsTheToolToMeetTheRectangleAndAnEdgeIsEnough) {
    Props* tool = place<ShuihuSprite>();
    tool->setState(kPropStateTouched);
    world().clearSounds();
    // The box is read after the state change and no frame passes before it is used, so it still
    // fits the tool when checkContact compares against it.
    const engine::Rect box = tool->boundingBox();

    // This rectangle begins one unit to the right of the tool. A miss must leave no trace: the
    // state stays as it was and no sound starts.
    EXPECT_FALSE(tool->checkContact({box.maxX() + 1, box.minY(), 20, 20}));
    EXPECT_EQ(tool->getState(), kPropStateTouched);
    EXPECT_TRUE(effectsPlayed().empty());

    // The rectangle starts at the tool's far corner, so the two share a single point and no area.
    EXPECT_TRUE(tool->checkContact({box.maxX(), box.maxY(), 20, 20})) << "a shared corner counts";
    EXPECT_EQ(tool->getState(), kPropStateDoing);
}

TEST_F(PropsTest, AnUnknownStateStopsTheToolAndRunsNothing) {
    Props* tool = place<HandSprite>();
    // The hand must have something running first; otherwise the zero at the end would hold for a
    // tool that ignored the call.
    ASSERT_GT(tool->getNumberOfRunningActions(), 0u);
    // 3 lies just past the three known states. The value is stored all the same, and the actions
    // of the former state are stopped without new ones taking their place.
    tool->setState(PropState(3));
    EXPECT_EQ(int(tool->getState()), 3);
    EXPECT_EQ(tool->getNumberOfRunningActions(), 0u);
}

TEST_F(PropsTest, TheFertilizerTakesTheLanguageOfItsCreation) {
    // This one is made while the language is still Chinese. Switching afterwards must not touch
    // it, so both tools stand side by side with different pictures.
    HuafeiSprite* chinese = place<HuafeiSprite>();
    DataCenter::shareInstance()->language = 0;
    HuafeiSprite* english = place<HuafeiSprite>();
    EXPECT_EQ(chinese->getSpriteFrame(), frameNamed("huafei_zh.png"));
    EXPECT_EQ(english->getSpriteFrame(), frameNamed("huafei_en.png"));

    english->checkContact(around(english));
    // 0.2 s, or 12 frames, is enough to meet the first working picture; the working frames have to
    // be in the language of creation too.
    const std::vector<engine::SpriteFrame*> shown = framesShownFor(english, 0.2);
    EXPECT_NE(std::find(shown.begin(), shown.end(), frameNamed("huafei_doing1_en.png")), shown.end());
}

TEST_F(PropsTest, AToolWithoutWorkingFramesKeepsItsPictureAndStillFinishes) {
    // Only the second working picture is taken away, and that is enough to drop the whole
    // animation; the log line names the set by its first picture.
    engine::SpriteFrameCache::shared()->removeSpriteFrameByName("shuihu_doing2.png");
    Props* tool = place<ShuihuSprite>();
    EXPECT_TRUE(world().logged("ShuihuSprite: working frames shuihu_doing1.png missing"));
    tool->checkContact(around(tool));
    // One entry means the picture never changed. The delegate is still called between 0.55 and
    // 0.65 s, so the length of the work does not depend on having frames to show.
    EXPECT_EQ(framesShownFor(tool, 0.55).size(), 1u);
    world().advance(0.1);
    EXPECT_EQ(delegate_.calls, 1);
}

TEST_F(PropsTest, AToolWithoutItsPictureReportsItAndKeepsATouchArea) {
    // The picture has to go before the tool is made, since it is looked up during creation. The
    // tool must come out usable even so, not as null.
    engine::SpriteFrameCache::shared()->removeSpriteFrameByName("hand.png");
    Props* tool = place<HandSprite>();
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(world().logged("tools`s normalFrame should not be ."));
    // The failed assertion is only logged and the program carries on, which is why the test can go
    // on using the tool.
    EXPECT_TRUE(world().logged("ASSERT jni/Classes/commonClasses/Entity/Props setState"));
    // An area of some width is needed, as checkContact compares rectangles; without one the tool
    // could not be brought to work.
    EXPECT_GT(tool->boundingBox().size.width, 0);
    tool->setState(kPropStateTouched);
    EXPECT_TRUE(world().logged("tools`s normalFrame should not be null...."));
    tool->checkContact(around(tool));
    world().advance(0.65);
    EXPECT_EQ(delegate_.calls, 1);
}

TEST_F(PropsTest, CamerasOilPressAndFruitPickersTakeTheirSheetsAwayButBojiLeavesItsOwn) {
    // Each row pairs a tool with the sheet expected in the cache while it lives; stays tells
    // whether that sheet is still there once the tool is gone.
    struct Row {
        const char* sheet;
        std::function<Props*()> make;
        bool stays;
    };
    // The tools are created directly and not through place(), because the stage would hold a
    // reference and keep them alive past the block below.
    const std::vector<Row> rows = {
        {"Images/flower1/mainPlay/photograph.plist", [] { return CaiguoFlower1::create(); }, false},
        {"Images/flower2/mainPlay/photograph.plist", [] { return CaiguoFlower2::create(); }, false},
        {"Images/fruit1/mainPlay/caiguo.plist", [] { return CaiguoFruit1::create(); }, false},
        {"Images/fruit2/mainPlay/caiguo.plist", [] { return CaiguoFruit2::create(); }, false},
        {"Images/crops2/mainPlay/make_oil.plist", [] { return OilPress::create(); }, false},
        {"Images/quelite/mainPlay/caiguo.plist", [] { return Boji::create(); }, true},
    };
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::shared();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sheet);
        [&] {  // an ASSERT ends this row only: the next rows still run
            {
                engine::RefPtr<Props> tool(row.make());
                ASSERT_TRUE(tool);
                EXPECT_TRUE(cache->isSheetLoaded(row.sheet));
                world().frame();  // the pool lets go of its reference; ours is the last
            }
            // The RefPtr ended with the inner block and took the tool with it, so this looks at
            // the cache after the tool's destruction.
            EXPECT_EQ(cache->isSheetLoaded(row.sheet), row.stays);
        }();
    }
}

TEST_F(PropsTest, AToolDroppedWhileWorkingIsDestroyedAndCallsNobody) {
    // The extra reference keeps the tool alive through removeFromParent, so that reset() is the
    // moment it goes.
    engine::RefPtr<Props> tool(place<ShuihuSprite>());
    tool->checkContact(around(tool.get()));
    world().advance(0.2);
    tool->removeFromParent();
    tool.reset();
    // 0.2 s of work plus these 0.6 s pass the 0.6 s at which the tool would have reported. A
    // callback left behind would fire here on a destroyed tool.
    world().advance(0.6);
    EXPECT_EQ(delegate_.calls, 0);
}

TEST_F(PropsTest, RetainActionAgainTakesNoExtraReferenceAndTheToolStillGoesAway) {
    engine::RefPtr<Props> tool(ShuihuSprite::create());
    ASSERT_TRUE(tool && tool->getDoingAction() && tool->getNormalFrame());
    // Objects made this frame may still be held by the pool. Letting a frame pass first means the
    // counts read next do not drop by themselves later.
    world().frame();
    const unsigned actionRefs = tool->getDoingAction()->referenceCount();
    const unsigned frameRefs = tool->getNormalFrame()->referenceCount();
    // Two calls, so that a reference taken on each one would show as a count two higher.
    tool->retainAction();
    tool->retainAction();
    EXPECT_EQ(tool->getDoingAction()->referenceCount(), actionRefs);
    EXPECT_EQ(tool->getNormalFrame()->referenceCount(), frameRefs);
    // What the tool held goes with it (the leak check of the sanitizer build sees any left over).
    const engine::WeakRef<engine::Action> doing(tool->getDoingAction());
    // The weak reference does not keep the action alive, so finding it empty afterwards proves
    // that the tool held the last reference and gave it back.
    tool.reset();
    EXPECT_EQ(doing.get(), nullptr);
}

}  // namespace
}  // namespace florimo_test
