/*
 * Runs the frame loop: queued tasks, the scheduler, a pending scene change, drawing, then the
 * drain of the autorelease pool. A scene asked for is only noted in next_ and takes the stage in
 * drawFrame after the updates, so a callback can replace the scene it runs in. Size, touch, keys,
 * scheduler and actions belong to the shared Stage, to which the calls are forwarded. Drawing goes
 * either straight to the renderer or through a display list from which only the damaged areas are
 * repainted.
 */
#include "engine/director.h"

#include <algorithm>

#include "engine/image.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/sound_engine.h"
#include "engine/texture_cache.h"
#include "nodes/stage.h"

namespace engine {
namespace {

// The running check drops null and nodes already off stage, so exit callbacks are not repeated.
void exitStage(Node* node) {
    if (!node || !node->isRunning()) return;
    node->onExitTransitionDidStart();
    node->onExit();
}

void enterStage(Node* node) {
    if (!node || node->isRunning()) return;
    node->onEnter();
    node->onEnterTransitionDidFinish();
}

}  // namespace

Director* Director::shared() {
    // Never destroyed: nodes released while the program exits still reach the dispatchers.
    static Director* director = [] {
        // Code reached from here must not call Director::shared(): that would re-enter the
        // initialisation of this same static.
        auto* d = new Director();
        d->scheduleSystemUpdates();
        return d;
    }();
    return director;
}

// One scheduled update drives the actions, then hands over textures and sounds loaded in the
// background. The lambda holds the raw action manager, so it must not outlive it.
void Director::scheduleSystemUpdates() {
    ActionManager* actions = getActionManager();
    getScheduler()->scheduleUpdate(
        [actions](float dt) {
            actions->update(dt);
            TextureCache::shared()->deliverCompleted();
            SoundEngine::shared()->deliverDecoded();
        },
        actions);
}

// Damage found against another renderer's frame means nothing on this one, hence the invalidate.
// Null leaves the window size as it was, and draw then does nothing.
void Director::setRenderer(Renderer* renderer) {
    renderer_ = renderer;
    damage_.invalidate();
    if (renderer_) setWinSize(renderer_->pixelSize());
}

void Director::setWinSize(const Size& size) {
    Stage::shared().setSize(size);
}

Size Director::getWinSize() const {
    return Stage::shared().getSize();
}

Vec2 Director::convertToGL(const Vec2& viewPoint) const {
    return Stage::shared().convertToGL(viewPoint);
}

Scheduler* Director::getScheduler() {
    return Stage::shared().getScheduler();
}

ActionManager* Director::getActionManager() {
    return Stage::shared().getActionManager();
}

TouchDispatcher* Director::getTouchDispatcher() {
    return Stage::shared().getTouchDispatcher();
}

KeypadDispatcher* Director::getKeypadDispatcher() {
    return Stage::shared().getKeypadDispatcher();
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director: runWithScene with a null scene");
        return;
    }
    if (running_ || next_) log("Director: runWithScene while a scene runs; it replaces that scene");
    replaceScene(scene);
}

// Only notes the scene; switchScene takes it up. Asked for A and then B in one frame, A never
// enters.
void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director: replaceScene with a null scene");
        return;
    }
    if (scene == next_) return;
    next_ = scene;  // one asked for but never shown is let go
}

// Only raises the flag; the next drawFrame lets the scenes go, when no scene code is on the stack.
void Director::end() {
    ended_ = true;
}

void Director::drawFrame(float dt) {
    mainThread_.store(std::this_thread::get_id());
    if (ended_) {
        // The first call after end() tears down; with all three pointers empty, later calls just
        // return.
        if (running_ || next_ || overlay_) {
            releaseScenes();
            AutoreleasePool::shared().drain();
        }
        return;
    }
    // While paused, clock, updates and scene changes stand still, and tasks stay queued.
    if (!animating_) return;
    // A step of -0.02 adds 0, so the clock does not run backwards.
    dt = std::max(0.0f, dt);
    clock_ += dt;
    ++frames_;
    runTasks();
    getScheduler()->update(dt);
    if (next_) switchScene();
    draw();
    AutoreleasePool::shared().drain();
}

// The queue is swapped out under the lock and run without it, so a task may call runOnMainThread
// without a deadlock; what it adds runs next frame.
void Director::runTasks() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(tasksMutex_);
        tasks.swap(tasks_);
    }
    for (auto& task : tasks)
        if (task) task();
}

void Director::runOnMainThread(std::function<void()> task) {
    if (!task) return;
    std::lock_guard<std::mutex> lock(tasksMutex_);
    tasks_.push_back(std::move(task));
}

// The old scene exits and is cleaned up before the new one enters, so the two never run together.
// next_ is emptied first: a replaceScene called from the callbacks below is kept for the next
// frame.
void Director::switchScene() {
    RefPtr<Scene> old = running_;
    RefPtr<Scene> incoming = std::move(next_);
    if (old == incoming) return;  // replaced by itself: nothing to switch
    if (old) {
        exitStage(old);
        old->cleanup();
    }
    running_ = incoming;
    enterStage(incoming);
    if (sceneStarted_) sceneStarted_(incoming);
    // `old` goes out of scope only now, after the new scene is running.
}

void Director::draw() {
    if (!renderer_) return;
    const Color4B clear{0, 0, 0, 255};
    const AffineTransform identity = AffineTransform::identity();
    const Size size = renderer_->pixelSize();
    const PixelRect screen{0, 0, int(size.width), int(size.height)};
    // A renderer that does not keep its frame cannot be repainted in parts, so everything is
    // visited straight into it, the overlay last and thus on top.
    if (fullRedraw_ || !renderer_->keepsFrame()) {
        renderer_->beginFrame(clear);
        if (running_) running_->visit(*renderer_, identity);
        if (overlay_) overlay_->visit(*renderer_, identity);
        renderer_->endFrame();
        damage_.invalidate();  // the comparison starts again if partial frames come back
        drawnAreas_.assign(1, screen);
        return;
    }
    // Here the same visits record into a list instead of drawing; finish then gives the areas to
    // repaint, or sets `whole`.
    DisplayList& frame = damage_.begin(size, renderer_->isHeadless());
    if (running_) running_->visit(frame, identity);
    if (overlay_) overlay_->visit(frame, identity);
    bool whole = false;
    drawnAreas_ = damage_.finish(whole);
    if (whole) {
        renderer_->beginFrame(clear);
        frame.replay(*renderer_, nullptr);
        renderer_->endFrame();
        drawnAreas_.assign(1, screen);
        return;
    }
    if (drawnAreas_.empty()) return;  // idle: nothing drawn, nothing presented
    renderer_->beginPartialFrame(clear, drawnAreas_);
    // The list is replayed once per area: two areas mean two replays inside one begin and end.
    for (const PixelRect& area : drawnAreas_) frame.replay(*renderer_, &area);
    renderer_->endFrame();
}

// Unlike a scene, the overlay changes at once. The new node enters before the old one exits, and
// `old` holds the replaced node until its cleanup is done.
void Director::setOverlayNode(Node* node) {
    if (node == overlay_) return;
    RefPtr<Node> old = std::move(overlay_);
    overlay_ = node;
    if (node) enterStage(node);
    if (old) {
        exitStage(old);
        old->cleanup();
    }
}

bool Director::saveScreenshot(const std::string& path) {
    if (!renderer_) {
        log("Director: no renderer, no screenshot for %s", path.c_str());
        return false;
    }
    // Brings the frame up to date first. When nothing changed this may draw nothing, and the frame
    // the renderer kept is read.
    draw();
    const Size size = renderer_->pixelSize();
    bool read = true;
    // A band at a time: a whole frame's copy and its whole PNG were the program's largest blocks.
    const bool written =
        encodePngFile(path, int(size.width), int(size.height), [&](int first, int count, uint8_t* rgba) {
            read = renderer_->readPixelRows(first, count, rgba);
            return read;
        });
    if (!read) log("Director: the renderer gave no pixels for %s", path.c_str());
    return written;
}

// The members are emptied before any callback runs, so exit code finds no scene here. `next` never
// entered, so it is let go without exit or cleanup.
void Director::releaseScenes() {
    RefPtr<Node> running = std::move(running_);
    RefPtr<Scene> next = std::move(next_);
    RefPtr<Node> overlay = std::move(overlay_);
    running_.reset();  // a RefPtr<Node> made from a RefPtr<Scene> copies it rather than moving
    for (Node* node : {running.get(), overlay.get()}) {
        if (!node) continue;
        exitStage(node);
        node->cleanup();
    }
}

void Director::keepOverlayClearOf(Node* node) {
    if (!node) return;
    // Removing the node's former entry keeps it listed once; entries whose node is gone are swept
    // out too.
    std::erase_if(overlayClear_,
                  [node](const WeakRef<Node>& kept) { return !kept.get() || kept.get() == node; });
    overlayClear_.emplace_back(node);
}

void Director::stopKeepingOverlayClearOf(Node* node) {
    std::erase_if(overlayClear_,
                  [node](const WeakRef<Node>& kept) { return !kept.get() || kept.get() == node; });
}

std::vector<Rect> Director::overlayClearAreas() const {
    std::vector<Rect> areas;
    for (const WeakRef<Node>& kept : overlayClear_) {
        const Node* node = kept.get();
        if (!node || !node->isRunning()) continue;
        bool shown = true;
        // One hidden ancestor hides the node, so the walk climbs towards the root and stops at the
        // first invisible one.
        for (const Node* n = node; n && shown; n = n->getParent()) shown = n->isVisible();
        if (!shown) continue;
        const Size size = node->getContentSize();
        areas.push_back(node->nodeToWorldTransform().apply(Rect(0, 0, size.width, size.height)));
    }
    return areas;
}

// Scenes exit before the stage is cleared, and the system update is scheduled again only after
// that. The renderer is kept.
void Director::reset() {
    releaseScenes();
    overlayClear_.clear();
    {
        std::lock_guard<std::mutex> lock(tasksMutex_);
        tasks_.clear();
    }
    Stage::shared().clear();
    sceneStarted_ = nullptr;
    fullRedraw_ = false;
    damage_.invalidate();
    drawnAreas_.clear();
    clock_ = 0;
    frames_ = 0;
    animating_ = true;
    ended_ = false;
    AutoreleasePool::shared().drain();
    scheduleSystemUpdates();
}

}  // namespace engine
