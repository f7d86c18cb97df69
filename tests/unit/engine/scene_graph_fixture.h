// Shared pieces of the scene-graph tests: a clean director on the virtual clock, a renderer that
// records what it is asked to draw, and a node that reports its stage callbacks.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/node.h"
#include "engine/renderer.h"

namespace engine::testing {

// Records fills and clips; fillRect colours identify the node that drew (red channel).
class RecordingRenderer final : public Renderer {
  public:
    struct Fill {
        Rect rect;
        Color4B color;
    };

    explicit RecordingRenderer(Size size = {1280, 720}) : size_(size) {}
    Size pixelSize() const override { return size_; }
    bool isHeadless() const override { return true; }
    void beginFrame(const Color4B&) override {
        ++frames;
        fills.clear();
        clips.clear();
        if (onBeginFrame) onBeginFrame();
    }
    void drawQuad(const DrawQuad&) override {}
    void fillRect(const Rect& rect, const Color4B& color) override { fills.push_back({rect, color}); }
    void pushClip(const Rect& rect) override { clips.push_back(rect); }
    void popClip() override { ++pops; }
    void endFrame() override {}
    bool readPixels(Image&) override { return false; }

    std::vector<int> drawnIds() const {
        std::vector<int> ids;
        for (const Fill& f : fills) ids.push_back(f.color.r);
        return ids;
    }

    int frames = 0;
    int pops = 0;
    std::vector<Fill> fills;
    std::vector<Rect> clips;
    std::function<void()> onBeginFrame;

  private:
    Size size_;
};

// A colour layer whose fill says who it is: red channel = id.
inline LayerColor* idLayer(int id, float w = 10, float h = 10) {
    return LayerColor::create(Color4B{static_cast<uint8_t>(id), 0, 0, 255}, w, h);
}

// A node that appends "<name>:<event>" to a shared journal.
class ProbeNode : public Node {
  public:
    static ProbeNode* create(std::string name, std::vector<std::string>* journal) {
        auto* node = new ProbeNode(std::move(name), journal);
        node->init();
        return autoreleased(node);
    }
    void onEnter() override {
        Node::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        note("entered");
    }
    void onExitTransitionDidStart() override {
        note("exiting");
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        Node::onExit();
    }
    ~ProbeNode() override { note("destroyed"); }
    void note(const std::string& event) {
        if (journal_) journal_->push_back(name_ + ":" + event);
    }

  private:
    ProbeNode(std::string name, std::vector<std::string>* journal)
        : name_(std::move(name)), journal_(journal) {}
    std::string name_;
    std::vector<std::string>* journal_;
};

// Every scene-graph test starts and ends with a clean director, 1280 x 720, no renderer.
class SceneGraphTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override { clean(); }
    void TearDown() override { clean(); }

    static void clean() {
        Director* d = Director::shared();
        d->reset();
        d->setRenderer(nullptr);
        d->setWinSize({1280, 720});
    }
    static void frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) Director::shared()->drawFrame(dt);
    }
    // A running scene, switched in by one frame.
    static Scene* runScene() {
        Scene* scene = Scene::create();
        Director::shared()->runWithScene(scene);
        Director::shared()->drawFrame(0);
        return scene;
    }

    // Outlives every node of the test: the director's reset in TearDown destroys the last ones.
    std::vector<std::string> journal_;
};

// A running scene with one plain node on stage in it.
class NodeOnStageTest : public SceneGraphTest {
  protected:
    void SetUp() override {
        SceneGraphTest::SetUp();
        scene_ = runScene();
        node_ = Node::create();
        scene_->addChild(node_);
    }
    Scene* scene_ = nullptr;
    Node* node_ = nullptr;
};

}  // namespace engine::testing
