// The app sent to the background and back: the frame loop stops and every sound pauses, then
// both resume where they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commonClasses/Common/AppDelegate.h"
#include "commonClasses/Common/AppManager.h"
#include "commonClasses/Common/SceneFlow/GameLauncher.h"
#include "engine/director.h"
#include "menu/HomeLayer.h"
#include "screens/ZelkinLayer.h"
#include "support/game_fixture.h"

namespace {

using Log = std::vector<std::string>;

// Drives AppDelegate's launch, background and foreground calls and watches the Director's frame
// loop, the sound log and the layer on screen. The welcome screen serves as the clock: its 2.3 s
// must run on only while the app is in front. Going to the background has to come before coming
// back, and the sound log is compared whole, so it is cleared once the app is running.
class ShellLifecycleTest : public florimo_test::GameTest {};

TEST_F(ShellLifecycleTest, LaunchSetsTheFrameIntervalAndCreatesTheSingletonsBeforeTheWelcome) {
    // A value the game does not use, so the 1/60 found below must have been set by the launch.
    engine::Director::shared()->setAnimationInterval(0.5);
    world().launch();
    ASSERT_NE(launchedFlorimoGame(), nullptr);
    EXPECT_EQ(engine::Application::shared(), launchedFlorimoGame());
    EXPECT_DOUBLE_EQ(engine::Director::shared()->getAnimationInterval(), 1.0 / 60);
    // The host was asked for its data before the first scene was built.
    const auto& calls = world().hostCalls();
    // Guards the indexes below; more calls may follow these three.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].method, "getCid");
    EXPECT_EQ(calls[0].argument, "tosetCid");
    EXPECT_EQ(calls[1].method, "getSid");
    EXPECT_EQ(calls[1].argument, "tosetSid");
    EXPECT_EQ(calls[2].method, "getSdPath");
    EXPECT_TRUE(world().logged("m_fRatioX = 1.000000"));
    EXPECT_NE(world().layerAs<ZelkinLayer>(), nullptr);
}

TEST_F(ShellLifecycleTest, BackgroundStopsTheFrameLoopAndPausesSoundsUntilTheAppComesBack) {
    world().launch();
    world().advance(1.0);
    world().clearSounds();
    AppDelegate* app = launchedFlorimoGame();
    ASSERT_NE(app, nullptr);

    app->applicationDidEnterBackground();
    EXPECT_FALSE(engine::Director::shared()->isAnimating());
    EXPECT_EQ(world().soundLog(), (Log{"pauseBackgroundMusic", "pauseAllEffects"}));
    // Far more than the 1.3 s the welcome has left, so a loop still running would reach the home
    // screen.
    world().advance(5);
    EXPECT_NE(world().layerAs<ZelkinLayer>(), nullptr) << "no time passes in the background";
    EXPECT_EQ(world().soundLog().size(), 2u) << "nothing resumes by itself";

    app->applicationWillEnterForeground();
    EXPECT_TRUE(engine::Director::shared()->isAnimating());
    EXPECT_EQ(world().soundLog(),
              (Log{"pauseBackgroundMusic", "pauseAllEffects", "resumeBackgroundMusic", "resumeAllEffects"}));
    // 1.0 s before and 1.2 s now make 2.2 s, still short of 2.3 s; the next 0.2 s passes it.
    world().advance(1.2);
    EXPECT_NE(world().layerAs<ZelkinLayer>(), nullptr);
    world().advance(0.2);
    EXPECT_NE(world().layerAs<HomeLayer>(), nullptr) << "the welcome's 2.3 s count only the time in front";
}

}  // namespace
