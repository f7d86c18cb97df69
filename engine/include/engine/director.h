// The frame loop and the running scene.
//
// One frame: deliver queued main-thread work (input, host calls), run the scheduler (timers,
// updates, actions, finished background texture loads), switch scene if one is pending (the old
// scene exits, the new one enters and finishes its entry, the old one is destroyed after), draw,
// drain the autorelease pool. drawFrame(dt) is the hand-stepped form used by tests and headless runs.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/action_manager.h"
#include "engine/display_list.h"
#include "engine/geometry.h"
#include "engine/layer.h"
#include "engine/ref.h"
#include "engine/scheduler.h"
#include "engine/touch.h"

namespace engine {

class Renderer;

class Director {
  public:
    static Director* shared();

    // The renderer decides the window size. Without one (some unit tests) the size is set by hand
    // and nothing is drawn.
    void setRenderer(Renderer* renderer);  // not owned
    Renderer* getRenderer() const { return renderer_; }
    void setWinSize(const Size& size);
    Size getWinSize() const;
    Vec2 convertToGL(const Vec2& viewPoint) const;  // window (origin top left) -> engine

    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);  // takes effect within the next frame, before it is drawn
    Scene* getRunningScene() const { return running_.get(); }
    void end();  // the program should stop after this frame
    bool hasEnded() const { return ended_; }

    // The frame loop: stopped while the app is in the background.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }

    void drawFrame(float dt);  // one frame with dt seconds of time (does nothing while stopped)
    // The program's clock: the sum of frame times, the running frame's own included, so work done in
    // a frame sees the time that frame stands for.
    double getTotalTime() const { return clock_; }
    unsigned long getFrameCount() const { return frames_; }

    // Thread-safe: run `task` on the main thread at the start of the next frame.
    void runOnMainThread(std::function<void()> task);
    // True on the thread that runs the frames (before the first frame: the one that made the
    // director). Work that arrives elsewhere, such as a host's key on its own thread, goes through
    // runOnMainThread.
    bool isMainThread() const { return std::this_thread::get_id() == mainThread_.load(); }

    // What the nodes on stage are run by; the frame drives them.
    Scheduler* getScheduler();
    ActionManager* getActionManager();
    TouchDispatcher* getTouchDispatcher();
    KeypadDispatcher* getKeypadDispatcher();

    // A node drawn over every scene (toasts); it is on stage from here on.
    void setOverlayNode(Node* node);
    Node* getOverlayNode() const { return overlay_.get(); }
    // Nodes of a scene the overlay keeps clear of (a control that must stay seen under a toast);
    // not kept alive. Their rectangles in pixels (origin bottom left), of those on stage and shown.
    void keepOverlayClearOf(Node* node);
    void stopKeepingOverlayClearOf(Node* node);
    std::vector<Rect> overlayClearAreas() const;
    // Told when a scene starts running (after its entry has finished).
    void setSceneStartedListener(std::function<void(Scene*)> listener) {
        sceneStarted_ = std::move(listener);
    }

    // Drawing only what changed. A renderer that keeps its pixels redraws, each frame, only the areas
    // where what the frame draws differs from the frame before (nothing when idle). Full redraw
    // draws every frame whole, for comparison and for finding what a partial frame got wrong.
    void setFullRedraw(bool full) { fullRedraw_ = full; }
    bool isFullRedraw() const { return fullRedraw_; }
    // The window was resized, went full screen or back, or was uncovered: the next frame draws and
    // shows the whole screen, whatever changed or not since the last one.
    void redrawWhole() { damage_.invalidate(); }
    // The areas the last frame drew: the whole screen, a few rectangles, or none (idle).
    const std::vector<PixelRect>& getLastDrawnAreas() const { return drawnAreas_; }

    // Draws the current frame again and writes it as a PNG.
    bool saveScreenshot(const std::string& path);

    // Back to a clean state (tests): scenes ended and released, queues and dispatchers emptied, the
    // scene-started listener dropped. The renderer and the window size stay.
    void reset();

  private:
    Director() = default;
    void switchScene();
    void draw();
    void scheduleSystemUpdates();  // the action manager, texture and sound deliveries, every frame
    void runTasks();
    void releaseScenes();  // exits and lets go of the running, the next and the overlay node

    Renderer* renderer_ = nullptr;
    bool fullRedraw_ = false;
    DamageTracker damage_;
    std::vector<PixelRect> drawnAreas_;
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    RefPtr<Node> overlay_;
    std::vector<WeakRef<Node>> overlayClear_;
    bool ended_ = false;
    bool animating_ = true;
    double interval_ = 1.0 / 60;
    double clock_ = 0;
    unsigned long frames_ = 0;
    std::mutex tasksMutex_;
    std::vector<std::function<void()>> tasks_;
    std::function<void(Scene*)> sceneStarted_;
    std::atomic<std::thread::id> mainThread_{std::this_thread::get_id()};
};

}  // namespace engine
