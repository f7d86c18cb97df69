// The frame loop: the order of one frame's steps, scene changes that complete before the frame
// is drawn, the overlay, stopping and ending the loop, and reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "scene_graph_fixture.h"

namespace engine {
namespace {

using testing::idLayer;
using testing::ProbeNode;
using testing::RecordingRenderer;
using testing::SceneGraphTest;

// Puts the drawing into the same journal as the probes' entries, so one list shows the order of a
// whole frame.
class DirectorFrameTest : public SceneGraphTest {
  protected:
    void SetUp() override {
        SceneGraphTest::SetUp();
        renderer_.onBeginFrame = [this] { journal_.push_back("draw"); };
        Director::shared()->setRenderer(&renderer_);
    }
    // A scene holding a probe named `name` and a fill with id `id`.
    Scene* probeScene(const std::string& name, int id) {
        // The probe journals the scene's life as "name:enter", "name:exit" and so on, and the
        // fill's id turns up in drawnIds() when the scene is drawn.
        Scene* scene = Scene::create();
        scene->addChild(ProbeNode::create(name, &journal_));
        scene->addChild(idLayer(id));
        return scene;
    }

    RecordingRenderer renderer_;
};

TEST_F(DirectorFrameTest, ReplacedSceneExitsAndTheNewOneFinishesEntryBeforeTheFrameIsDrawn) {
    Director* director = Director::shared();
    director->setSceneStartedListener([this](Scene*) { journal_.push_back("started"); });
    director->runWithScene(probeScene("old", 1));
    EXPECT_EQ(director->getRunningScene(), nullptr);  // takes effect within the next frame
    director->drawFrame(kFrame);
    EXPECT_EQ(renderer_.drawnIds(), (std::vector<int>{1}));

    journal_.clear();
    Scene* next = probeScene("new", 2);
    director->replaceScene(next);
    // Asking for the change touches neither scene; all of it happens inside the next frame.
    EXPECT_TRUE(journal_.empty());
    director->drawFrame(kFrame);
    // The old scene leaves completely before the new one enters, the listener hears of a scene
    // that has finished entering, and the old scene is destroyed only after that. Drawing comes
    // last, so no frame shows a scene halfway through.
    EXPECT_EQ(journal_, (std::vector<std::string>{"old:exiting", "old:exit", "new:enter", "new:entered",
                                                  "started", "old:destroyed", "draw"}));
    EXPECT_EQ(director->getRunningScene(), next);
    EXPECT_EQ(renderer_.drawnIds(), (std::vector<int>{2}));
}

TEST_F(DirectorFrameTest, OneFrameRunsTasksThenTimersAndActionsThenTheSceneSwitchThenDrawsThenDrains) {
    Director* director = Director::shared();
    Scene* scene = runScene();
    journal_.clear();
    Node* node = Node::create();
    scene->addChild(node);
    node->schedule([this](float) { journal_.push_back("timer"); }, "t", 0, 0);
    // Added after the timer but run before it: the order within a frame does not follow the order
    // of these calls.
    node->runAction(CallFunc::create([this] { journal_.push_back("action"); }));
    director->runOnMainThread([this, director] {
        journal_.push_back("task");
        // The switch is asked for at the start of the frame, yet the old scene's action and timer
        // still run before it happens.
        director->replaceScene(probeScene("next", 3));
        // Queued while the tasks are being run, so it waits for the next frame; a task that queues
        // itself again cannot hold a frame up forever.
        director->runOnMainThread([this] { journal_.push_back("task queued by a task"); });
    });
    // Nobody keeps this node, so its destruction marks the moment the pool is drained, after the
    // drawing.
    ProbeNode::create("pooled", &journal_);

    director->drawFrame(kFrame);
    // The scene being replaced holds no probe, which is why its exit leaves no entry here.
    EXPECT_EQ(journal_, (std::vector<std::string>{"task", "action", "timer", "next:enter", "next:entered",
                                                  "draw", "pooled:destroyed"}));
    journal_.clear();
    director->drawFrame(kFrame);
    // Neither "timer" nor "action" comes again: both were meant to run once.
    EXPECT_EQ(journal_, (std::vector<std::string>{"task queued by a task", "draw"}));
}

TEST_F(DirectorFrameTest, TasksFromOtherThreadsRunOnTheNextFrame) {
    Director* director = Director::shared();
    // A plain int is enough, since the threads only queue the tasks and the thread that draws the
    // frame runs them.
    int ran = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([director, &ran] {
            for (int i = 0; i < 100; ++i) director->runOnMainThread([&ran] { ++ran; });
        });
    // Joining first makes sure that all 4 x 100 tasks are queued before the frame that has to run
    // them.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(ran, 0);
    director->drawFrame(kFrame);
    EXPECT_EQ(ran, 400);
}

TEST_F(DirectorFrameTest, StoppedLoopDoesNothingUntilStartedAgain) {
    Director* director = Director::shared();
    Scene* scene = runScene();
    int timer = 0;
    scene->schedule([&](float) { ++timer; }, "t");
    // Taken after runScene(), so that only what happens from here on is compared.
    const int drawn = renderer_.frames;
    const double clock = director->getTotalTime();

    director->stopAnimation();
    frames(10);
    EXPECT_EQ(renderer_.frames, drawn);
    EXPECT_EQ(timer, 0);
    EXPECT_EQ(director->getTotalTime(), clock);

    director->startAnimation();
    frames(1);
    EXPECT_EQ(renderer_.frames, drawn + 1);
    EXPECT_EQ(timer, 1);
    // The clock moves on by one frame and not by eleven: time spent stopped is not caught up.
    EXPECT_NEAR(director->getTotalTime(), clock + kFrame, 1e-9);
}

TEST_F(DirectorFrameTest, OverlayIsOnStageAndDrawnOverTheScene) {
    Director* director = Director::shared();
    director->runWithScene(probeScene("scene", 1));
    LayerColor* overlay = idLayer(9);
    director->setOverlayNode(overlay);
    // Unlike a scene, the overlay is running at once, without a frame in between.
    EXPECT_TRUE(overlay->isRunning());
    overlay->runAction(MoveTo::create(0.1f, {10, 0}));
    frames(6);
    // The ids stand in drawing order, so 9 after 1 means that the overlay covers the scene.
    EXPECT_EQ(renderer_.drawnIds(), (std::vector<int>{1, 9}));
    EXPECT_FLOAT_EQ(overlay->getPositionX(), 10);

    // The director may hold the last reference, and the node is still asked for its state after it
    // has been taken off.
    RefPtr<Node> keep(overlay);
    director->setOverlayNode(nullptr);
    EXPECT_FALSE(overlay->isRunning());
}

TEST_F(DirectorFrameTest, EndReleasesTheSceneAtTheNextFrameAndDrawsNoMore) {
    Director* director = Director::shared();
    director->runWithScene(probeScene("scene", 1));
    director->drawFrame(kFrame);
    journal_.clear();
    director->end();
    EXPECT_TRUE(director->hasEnded());
    director->drawFrame(kFrame);
    // The scene goes within this frame and there is no "draw" entry: the frame that ends the loop
    // draws nothing itself.
    EXPECT_EQ(journal_, (std::vector<std::string>{"scene:exiting", "scene:exit", "scene:destroyed"}));
    EXPECT_EQ(director->getRunningScene(), nullptr);
    frames(3);
    EXPECT_EQ(journal_.size(), 3u);  // nothing drawn any more
}

TEST_F(DirectorFrameTest, ResetLeavesACleanDirector) {
    Director* director = Director::shared();
    director->runWithScene(probeScene("scene", 1));
    frames(5);
    // This scene never gets a frame in which to enter, so below it is expected to be destroyed but
    // not to exit.
    director->replaceScene(probeScene("pending", 2));
    director->setOverlayNode(ProbeNode::create("overlay", &journal_));
    int late = 0;
    director->runOnMainThread([&] { ++late; });
    director->stopAnimation();
    journal_.clear();

    director->reset();
    // Each entry is looked for on its own, so the order in which reset() lets things go is left
    // open.
    for (const char* expected :
         {"scene:exit", "scene:destroyed", "overlay:exit", "overlay:destroyed", "pending:destroyed"}) {
        EXPECT_NE(std::find(journal_.begin(), journal_.end(), expected), journal_.end()) << expected;
    }
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getOverlayNode(), nullptr);
    EXPECT_EQ(director->getTotalTime(), 0);
    EXPECT_EQ(director->getFrameCount(), 0u);
    EXPECT_TRUE(director->isAnimating());
    frames(1);
    // The frame just run would have run the task; the reset dropped it from the queue.
    EXPECT_EQ(late, 0);

    // Actions still run after a reset: the action manager is part of every frame again.
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveTo::create(0.1f, {5, 5}));
    frames(6);
    EXPECT_FLOAT_EQ(node->getPositionX(), 5);
}

TEST_F(DirectorFrameTest, WindowPointsTurnIntoEngineCoordinates) {
    Director* director = Director::shared();
    director->setRenderer(nullptr);
    director->setWinSize({1920, 1080});
    const Vec2 p = director->convertToGL({100, 80});
    EXPECT_FLOAT_EQ(p.x, 100);
    // The window counts y from the top and the engine from the bottom: 1080 - 80 = 1000, while x
    // stays the same.
    EXPECT_FLOAT_EQ(p.y, 1000);
}

TEST_F(DirectorFrameTest, ScreenshotWithoutPixelsFailsWithoutCrashing) {
    Director* director = Director::shared();
    const std::string noPixels = ::testing::TempDir() + "/no_pixels.png";
    EXPECT_FALSE(director->saveScreenshot(noPixels));  // the renderer has none
    EXPECT_FALSE(std::filesystem::exists(noPixels)) << "no half picture left under the name";
    // With no renderer at all the call must still return false.
    director->setRenderer(nullptr);
    EXPECT_FALSE(director->saveScreenshot(::testing::TempDir() + "/no_renderer.png"));
}

}  // namespace
}  // namespace engine
