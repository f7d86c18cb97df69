#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/notification_center.h"
#include "engine/value.h"
#include "input.h"

namespace {

using Event = engine::InputEvent;

Event key(Event::Key k) {
    Event e;
    e.type = Event::Type::Key;
    e.key = k;
    return e;
}

Event of(Event::Type type) {
    Event e;
    e.type = type;
    return e;
}

class BackLayer final : public engine::Layer {
  public:
    static BackLayer* create() { return engine::createWithInit<BackLayer>(); }
    void keyBackClicked() override { ++backs; }
    int backs = 0;

  private:
    friend BackLayer* engine::createWithInit<BackLayer>();
    BackLayer() = default;
};

class CountingApplication final : public engine::Application {
  public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    std::vector<std::string> calls;
};

class WindowInput : public ::testing::Test {
  protected:
    void SetUp() override {
        director_->reset();
        layer_ = BackLayer::create();
        layer_->setKeypadEnabled(true);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(layer_);
        director_->runWithScene(scene);
        director_->drawFrame(1.0f / 60);
        engine::NotificationCenter::shared()->addObserver(this, "controlNotity", [this](engine::Ref* object) {
            auto* code = dynamic_cast<engine::Integer*>(object);
            keys_.push_back(code ? code->getValue() : -1);
        });
    }
    void TearDown() override {
        engine::NotificationCenter::shared()->removeAllObservers(this);
        director_->reset();
    }

    engine::Director* director_ = engine::Director::shared();
    BackLayer* layer_ = nullptr;
    std::vector<int> keys_;
};

TEST_F(WindowInput, ArrowsAndEnterAreRemoteKeysEscapeAndBackspaceAreBack) {
    app::Input input;
    for (Event::Key k : {Event::Key::Up, Event::Key::Down, Event::Key::Left, Event::Key::Right,
                         Event::Key::Enter, Event::Key::Escape, Event::Key::Backspace, Event::Key::None}) {
        input.handle(key(k));
    }
    EXPECT_TRUE(keys_.empty()) << "keys must wait for the next frame, on the main thread";
    director_->drawFrame(1.0f / 60);
    EXPECT_EQ(keys_, (std::vector<int>{19, 20, 21, 22, 23}));
    EXPECT_EQ(layer_->backs, 2);
    EXPECT_FALSE(input.quitRequested());
    input.handle(of(Event::Type::Quit));
    EXPECT_TRUE(input.quitRequested());
}

TEST_F(WindowInput, FocusAndMinimisingReachTheApplicationOncePerChange) {
    app::Input input;
    input.handle(of(Event::Type::FocusLost));  // without an application: nothing to tell, no crash
    input.handle(of(Event::Type::FocusGained));
    CountingApplication application;
    for (Event::Type t : {Event::Type::FocusLost, Event::Type::Minimized, Event::Type::Restored,
                          Event::Type::FocusGained, Event::Type::Minimized, Event::Type::FocusGained}) {
        input.handle(of(t));
    }
    EXPECT_EQ(application.calls,
              (std::vector<std::string>{"background", "foreground", "background", "foreground"}));
}

}  // namespace
