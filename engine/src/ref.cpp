#include "engine/ref.h"

#include <algorithm>

#include "engine/log.h"

namespace engine {

void detail::dropWeakHandle(WeakBlock* block) {
    if (--block->handles == 0 && !block->alive) delete block;
}

Ref::~Ref() {
    expireWeakHandles();
}

void Ref::retain() {
    ++refs_;
}

void Ref::release() {
    if (refs_ == 0) {
        log("Ref: release of an object that has no reference left (%p)", static_cast<void*>(this));
        return;
    }
    if (--refs_ != 0) return;
    // Before the destructors run, so that none of them reaches a half-destroyed object weakly.
    expireWeakHandles();
    delete this;
}

void Ref::holdUntilFrameEnd() {
    retain();
    autorelease();
}

detail::WeakBlock* Ref::weakBlock() {
    if (refs_ == 0) {
        // Asked for by a destructor of this object: it is gone already. The handles own this block.
        auto* dead = new detail::WeakBlock();
        dead->alive = false;
        return dead;
    }
    if (!weak_) weak_ = new detail::WeakBlock();
    return weak_;
}

void Ref::expireWeakHandles() {
    if (!weak_) return;
    weak_->alive = false;
    if (weak_->handles == 0) delete weak_;
    weak_ = nullptr;
}

Ref* Ref::autorelease() {
    AutoreleasePool::shared().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::shared() {
    // Never destroyed: objects may still be released while the program exits.
    static AutoreleasePool* pool = new AutoreleasePool();
    return *pool;
}

void AutoreleasePool::add(Ref* object) {
    if (object) objects_.push_back(object);
}

void AutoreleasePool::drain() {
    if (draining_) return;  // a release that drains again would release the same objects twice
    draining_ = true;
    // Objects autoreleased by the destructors below land in objects_ again, for the next drain.
    std::vector<Ref*> batch;
    batch.swap(objects_);
    for (Ref* object : batch) object->release();
    draining_ = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
