// Reference counting and the per-frame pool: drains release in the order objects were added,
// objects autoreleased while a drain runs wait for the next one, and handles share the count.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ref.h"

namespace engine {
namespace {

// Writes its name to the journal on destruction and then runs the optional callback, so the
// journal shows what was destroyed and in which order. The journal must outlive the object.
class Tracked final : public Ref {
  public:
    Tracked(std::string name, std::vector<std::string>* journal, std::function<void()> onDestroy = nullptr)
        : name_(std::move(name)), journal_(journal), onDestroy_(std::move(onDestroy)) {}
    ~Tracked() override {
        journal_->push_back(name_);
        if (onDestroy_) onDestroy_();
    }

  private:
    std::string name_;
    std::vector<std::string>* journal_;
    std::function<void()> onDestroy_;
};

class RefTest : public ::testing::Test {
  protected:
    // The pool is shared, so objects left by earlier tests are dropped first; otherwise they would
    // count in size().
    void SetUp() override { AutoreleasePool::shared().drain(); }
    // Drains while journal_ still exists, because the destructors of pooled Tracked objects write
    // to it.
    void TearDown() override { AutoreleasePool::shared().drain(); }
    std::vector<std::string> journal_;
};

TEST_F(RefTest, DrainReleasesInTheOrderAddedAndLaterOnesWaitForTheNextDrain) {
    autoreleased(new Tracked("a", &journal_, [this] {
        // Made while the pool drains: released by the next drain, not this one.
        autoreleased(new Tracked("late", &journal_));
    }));
    autoreleased(new Tracked("b", &journal_));
    Tracked* kept = autoreleased(new Tracked("kept", &journal_));
    // A second reference beside the pool's, so the object survives the drain.
    kept->retain();

    AutoreleasePool::shared().drain();
    EXPECT_EQ(journal_, (std::vector<std::string>{"a", "b"}));
    // The one entry is "late", added by the destructor of "a" during the drain.
    EXPECT_EQ(AutoreleasePool::shared().size(), 1u);
    // One from creation, plus one from retain, less the one the drain released.
    EXPECT_EQ(kept->referenceCount(), 1u);

    AutoreleasePool::shared().drain();
    EXPECT_EQ(journal_, (std::vector<std::string>{"a", "b", "late"}));
    kept->release();
    EXPECT_EQ(journal_.back(), "kept");
}

TEST_F(RefTest, HandlesShareTheCountAndReleaseWhenTheLastGoes) {
    auto* object = new Tracked("object", &journal_);
    {
        RefPtr<Tracked> first(object);
        // The count goes from 1 at creation to 2 with the handle, and back to 1 here.
        object->release();  // the creator's reference: the handle is now the only owner
        RefPtr<Tracked> second = first;
        EXPECT_EQ(object->referenceCount(), 2u);
        RefPtr<Tracked> moved = std::move(second);
        // Moving hands the reference over, so the count stays at 2 and the source becomes empty.
        EXPECT_EQ(object->referenceCount(), 2u);
        EXPECT_FALSE(second);
        first.reset();
        // The moved handle still holds the last reference; it goes at the end of the block, and
        // the object with it.
        EXPECT_TRUE(journal_.empty());
    }
    EXPECT_EQ(journal_, (std::vector<std::string>{"object"}));

    {
        // Wrapping the raw pointer in a RefPtr, as above, would add a reference and need a
        // matching release; adoptRef keeps the count at 1.
        RefPtr<Tracked> adopted = adoptRef(new Tracked("adopted", &journal_));
        EXPECT_EQ(adopted->referenceCount(), 1u) << "the creator's reference, taken over";
    }
    EXPECT_EQ(journal_.back(), "adopted");
}

TEST_F(RefTest, CreateWithInitDeletesObjectsThatFailToInit) {
    struct Maker final : Ref {
        bool init(bool ok) { return ok; }
    };
    EXPECT_EQ(createWithInit<Maker>(false), nullptr);
    Maker* made = createWithInit<Maker>(true);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(AutoreleasePool::shared().contains(made));
}

// Made only by the factory; its init member sits in a base, as with the engine's menu items.
class InitBase : public Ref {
  public:
    ~InitBase() override { --alive; }
    bool initWith(bool ok, std::string name) {
        name_ = std::move(name);
        return ok;
    }
    const std::string& name() const { return name_; }
    // Counts the objects now alive: up in the constructor, down in the destructor, so a leak shows
    // as a number above 0.
    static inline int alive = 0;

  protected:
    InitBase() { ++alive; }

  private:
    std::string name_;
};

class FactoryOnly final : public InitBase {
    // The private constructor leaves the factory, named as a friend below, as the only outside
    // code that can create one. The friend declaration has to match the factory's template
    // signature exactly.
    FactoryOnly() = default;
    // Base is deduced apart from T: &FactoryOnly::initWith has the type of a member of InitBase,
    // where it is declared.
    template <class T, class Base, class... Params, class... Args>
    friend T* engine::createWithInit(bool (Base::*)(Params...), Args&&...);
};

TEST_F(RefTest, CreateWithInitThroughANamedInitMember) {
    EXPECT_EQ(createWithInit<FactoryOnly>(&FactoryOnly::initWith, false, "failed"), nullptr);
    EXPECT_EQ(InitBase::alive, 0) << "a failed init leaves nothing behind";

    FactoryOnly* made = createWithInit<FactoryOnly>(&FactoryOnly::initWith, true, "made");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "made");
    EXPECT_EQ(made->referenceCount(), 1u);
    EXPECT_TRUE(AutoreleasePool::shared().contains(made));
    // The pool held the only reference, so this drain destroys the object.
    AutoreleasePool::shared().drain();
    EXPECT_EQ(InitBase::alive, 0);
}

}  // namespace
}  // namespace engine
