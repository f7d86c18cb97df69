// What the handles keep alive and what they let go: a weak handle reads null once its object is
// gone, so a callback whose node is gone does nothing; an action or a timer whose node left the
// stage and was freed is dropped, never run; a sprite keeps drawing a texture the cache let go.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/image.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"
#include "scene_graph_fixture.h"
#include "support/pixels.h"
#include "support/temp_dir.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// A node that counts the calls it gets and says when it is destroyed.
class Counter final : public Node {
  public:
    static Counter* create(bool* destroyed = nullptr) {
        auto* node = new Counter();
        node->destroyed_ = destroyed;
        node->init();
        return autoreleased(node);
    }
    ~Counter() override {
        if (destroyed_) *destroyed_ = true;
    }
    void hit() { ++hits; }
    void hitBy(Node*) { ++hits; }
    int hits = 0;

  private:
    Counter() = default;
    bool* destroyed_ = nullptr;
};

using LifetimeTest = SceneGraphTest;

TEST_F(LifetimeTest, AWeakHandleReadsNullOnceItsObjectIsGoneAndNeverKeepsItAlive) {
    bool destroyed = false;
    WeakRef<Counter> weak;
    WeakRef<Counter> copy;
    {
        RefPtr<Counter> node(Counter::create(&destroyed));
        AutoreleasePool::shared().drain();  // ours is the only reference now
        weak = WeakRef<Counter>(node.get());
        copy = weak;
        EXPECT_EQ(weak.get(), node.get());
        RefPtr<Counter> strong = weak.lock();
        EXPECT_EQ(node->referenceCount(), 2u);
    }
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(weak.lock());
    EXPECT_EQ(WeakRef<Counter>().get(), nullptr);
}

TEST_F(LifetimeTest, AWeakHandleTakenWhileItsObjectIsBeingDestroyedReadsNull) {
    struct Dying final : Ref {
        std::function<void(Dying*)> onDestroy;
        ~Dying() override { onDestroy(this); }
    };
    bool readNull = false;
    auto* object = new Dying();
    object->onDestroy = [&](Dying* self) { readNull = WeakRef<Dying>(self).get() == nullptr; };
    object->release();
    EXPECT_TRUE(readNull);
}

TEST_F(LifetimeTest, ACallbackWhoseNodeIsGoneDoesNothing) {
    Scene* scene = runScene();
    Node* runner = Node::create();
    scene->addChild(runner);
    bool destroyed = false;
    RefPtr<Counter> counter(Counter::create(&destroyed));
    // Both forms: an action's callback with its target, and a plain one.
    runner->runAction(Sequence::create({DelayTime::create(0.1f),
                                        CallFunc::create(weakCallback(counter.get(), &Counter::hitBy)),
                                        CallFunc::create(weakCallback(counter.get(), &Counter::hit))}));
    auto later = weakCallback(counter.get(), &Counter::hit);
    later();
    EXPECT_EQ(counter->hits, 1);

    counter.reset();
    frames(1);  // the pool lets go of the last reference
    ASSERT_TRUE(destroyed);
    frames(10);  // the sequence reaches its callbacks
    later();
    EXPECT_EQ(runner->getNumberOfRunningActions(), 0u) << "the sequence ran to its end";
}

TEST_F(LifetimeTest, AnActionWhoseTargetLeftTheStageAndWasFreedIsDropped) {
    Scene* scene = runScene();
    int calls = 0;
    bool destroyed = false;
    RefPtr<Counter> node(Counter::create(&destroyed));
    const Node* address = node.get();
    scene->addChild(node);
    node->runAction(Sequence::create({MoveTo::create(0.5f, {100, 100}), CallFunc::create([&] { ++calls; })}));
    node->runAction(RepeatForever::create(ScaleTo::create(0.2f, 2)));
    frames(3);
    // Off the stage without cleanup: its actions wait, paused; then the last reference goes.
    node->removeFromParentAndCleanup(false);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node.reset();
    ASSERT_TRUE(destroyed);
    frames(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Director::shared()->getActionManager()->numberOfRunningActionsInTarget(address), 0u);
}

TEST_F(LifetimeTest, ANodeFreedByAnotherNodesCallbackInTheSameFrameIsNotStepped) {
    Scene* scene = runScene();
    bool destroyed = false;
    int calls = 0;
    Counter* victim = Counter::create(&destroyed);
    scene->addChild(victim);
    Node* killer = Node::create();
    scene->addChild(killer);
    // The killer's action runs first (it started first), frees the victim, whose own callback is
    // due in the same frame.
    killer->runAction(CallFunc::create([victim] { victim->removeFromParent(); }));
    victim->runAction(CallFunc::create([&] { ++calls; }));
    frames(2);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(calls, 0);
}

TEST_F(LifetimeTest, ATimerOfAFreedNodeIsNeverCalled) {
    Scene* scene = runScene();
    bool destroyed = false;
    int calls = 0;
    RefPtr<Counter> node(Counter::create(&destroyed));
    scene->addChild(node);
    node->schedule([&](float) { ++calls; }, "tick", 0.1f);
    frames(7);
    EXPECT_EQ(calls, 1);
    node->removeFromParentAndCleanup(false);
    node.reset();
    ASSERT_TRUE(destroyed);
    frames(30);
    EXPECT_EQ(calls, 1);
}

TEST_F(LifetimeTest, ASpriteKeepsDrawingATextureTheCacheLetGo) {
    const florimo_test::TempDir folder("florimo-lifetime");
    const fs::path file = folder.path() + "lifetime.png";
    const Color4B green{0, 200, 0, 255};
    ASSERT_TRUE(encodePngFile(file.string(), solidImage(4, 4, green)));
    TextureCache* cache = TextureCache::shared();
    Sprite* sprite = Sprite::create(file.string());
    RefPtr<Sprite> keep(sprite);
    ASSERT_NE(cache->textureForKey(file.string()), nullptr);

    cache->removeTextureForKey(file.string());
    cache->removeUnusedTextures();
    AutoreleasePool::shared().drain();
    EXPECT_EQ(cache->textureForKey(file.string()), nullptr);

    sprite->setAnchorPoint({0, 0});
    auto renderer = createHeadlessRenderer(8, 8);
    renderer->beginFrame({0, 0, 0, 255});
    sprite->visit(*renderer, AffineTransform::identity());
    renderer->endFrame();
    Image frame;
    ASSERT_TRUE(renderer->readPixels(frame));
    EXPECT_EQ(pixelAt(frame, 1, 1), green);
}

}  // namespace
}  // namespace engine::testing
