// Frame animations on a sprite: which frame shows when, what stays at the end, and the two-pass
// working animation that returns to the picture it started from.
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions.h"
#include "engine/animation.h"
#include "engine/image.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "scene_graph_fixture.h"

namespace engine {
namespace {

using testing::SceneGraphTest;

// Steps Animate actions on one sprite and reads back which SpriteFrame the sprite holds after each
// step. The fixture makes an original frame and three animation frames and keeps references to
// them, so that comparing pointers is enough to tell them apart. shown() turns the current pointer
// into a small number, and animation() builds a new Animation over the three frames for each run.
// The tests start an action, move time on with frames() and compare the numbers.
SpriteFrame* solidFrame(int width) {
    Image image;
    image.width = width;
    image.height = 1;
    // One row at four bytes a pixel, so width 3 fills 12 bytes. All 255 is opaque white, which
    // leaves the width as the only difference between pictures.
    image.rgba.assign(static_cast<std::size_t>(width) * 4, 255);
    return SpriteFrame::create(Texture2D::create(std::move(image)));
}

class ActionsAnimateTest : public SceneGraphTest {
  protected:
    void SetUp() override {
        SceneGraphTest::SetUp();
        scene_ = runScene();
        original_ = solidFrame(1);
        // Widths 2, 3 and 4, so none shares the original's width of 1.
        for (int i = 0; i < 3; ++i) frames_.push_back(solidFrame(2 + i));
        sprite_ = Sprite::createWithSpriteFrame(original_.get());
        scene_->addChild(sprite_);
    }
    // Which of the animation's frames the sprite shows: 0..2, -1 for the original, -2 for another.
    int shown() const {
        SpriteFrame* frame = sprite_->getSpriteFrame();
        // Compared by pointer, not by pixels: an equal-looking frame made elsewhere would give -2.
        if (frame == original_.get()) return -1;
        for (std::size_t i = 0; i < frames_.size(); ++i)
            if (frames_[i].get() == frame) return static_cast<int>(i);
        return -2;
    }
    Animation* animation(float delay, bool restore) {
        std::vector<SpriteFrame*> raw;
        for (const auto& f : frames_) raw.push_back(f.get());
        Animation* a = Animation::create(raw, delay);
        a->setRestoreOriginalFrame(restore);
        return a;
    }

    Scene* scene_ = nullptr;
    Sprite* sprite_ = nullptr;
    RefPtr<SpriteFrame> original_;
    std::vector<RefPtr<SpriteFrame>> frames_;
};

TEST_F(ActionsAnimateTest, EachFrameShowsForItsDelayThenTheEndFrameStays) {
    for (const bool restore : {false, true}) {
        SCOPED_TRACE(restore ? "restores the original" : "keeps the last frame");
        // The first pass leaves frame 2 on the sprite. Without this line the restoring pass would
        // start from that frame and bring it back instead of the original.
        sprite_->setSpriteFrame(original_.get());
        sprite_->runAction(Animate::create(animation(0.1f, restore)));
        std::vector<int> seen;
        seen.push_back(shown());  // as soon as it starts
        // With the sample taken at the start this gives 20 values: 18 for three pictures of six
        // frames, then two after the end at 0.3 s.
        for (int i = 0; i < 19; ++i) {
            frames(1);
            seen.push_back(shown());
        }
        const int end = restore ? -1 : 2;
        // Frame i is shown during [0.1 i, 0.1 (i + 1)): frames of 1/60 s, six per picture.
        const std::vector<int> expected = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, end, end};
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(sprite_->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionsAnimateTest, WorkingAnimationPlayedTwiceEndsOnItsFirstPictureBeforeTheCallback) {
    Animation* working = Animation::create({frames_[0].get(), frames_[1].get()}, 0.15f);
    working->setRestoreOriginalFrame(true);
    // A value shown() cannot return, so it means that the callback has not run.
    int shownAtCallback = -3;
    double calledAt = -1;
    sprite_->runAction(Sequence::create({Repeat::create(Animate::create(working), 2), CallFunc::create([&] {
                                             shownAtCallback = shown();
                                             calledAt = Director::shared()->getTotalTime();
                                         })}));
    const double start = Director::shared()->getTotalTime();
    frames(24);  // 0.4 s: second pass, first picture
    EXPECT_EQ(shown(), 0);
    frames(3);  // 0.45 s: second picture
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(shownAtCallback, -3);
    // 24 + 3 + 9 frames make 36, two full passes of 0.3 s. The callback reads -1 because the last
    // pass puts the original back before the sequence goes on.
    frames(9);  // 0.6 s
    EXPECT_EQ(shownAtCallback, -1);
    EXPECT_NEAR(calledAt - start, 0.6, 1e-5);
}

TEST_F(ActionsAnimateTest, StoppedHalfWayARestoringAnimationBringsTheOriginalBack) {
    Action* animate = sprite_->runAction(Animate::create(animation(0.1f, true)));
    // 8/60 s is 0.133 s, inside the second picture's time from 0.1 to 0.2 s.
    frames(8);
    EXPECT_EQ(shown(), 1);
    sprite_->stopAction(animate);
    // No frame runs in between, so the original must be back by the time stopAction returns.
    EXPECT_EQ(shown(), -1);
}

TEST_F(ActionsAnimateTest, ForeverLoopCyclesThroughTheFrames) {
    sprite_->runAction(RepeatForever::create(Animate::create(animation(0.1f, false))));
    std::vector<int> seen;
    for (int i = 0; i < 8; ++i) {
        frames(6);  // 0.1 s each
        seen.push_back(shown());
    }
    // The samples fall on the joins at 0.1, 0.2 and 0.3 s, so the first one already sees picture 1
    // and the third sees the loop back at 0.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1, 2, 0, 1, 2}));
}

TEST_F(ActionsAnimateTest, EmptyAnimationAndNonSpriteTargetsDoNoHarm) {
    Animation* empty = Animation::create();
    empty->addSpriteFrame(nullptr);  // left out with a log line
    EXPECT_EQ(empty->getFrameCount(), 0u);
    sprite_->runAction(Animate::create(empty));
    frames(1);
    EXPECT_EQ(sprite_->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(shown(), -1);

    // A plain node cannot show frames: the animation only takes its time.
    Node* plain = Node::create();
    scene_->addChild(plain);
    plain->runAction(Animate::create(animation(0.1f, true)));
    // 17 frames are 0.283 s, just short of the three pictures' 0.3 s; the 18th frame reaches it.
    frames(17);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 1u);
    frames(1);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

}  // namespace
}  // namespace engine
