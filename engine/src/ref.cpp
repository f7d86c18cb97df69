#include "engine/ref.h"

#include <algorithm>

#include "engine/log.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    ++refs_;
}

void Ref::release() {
    if (refs_ == 0) {
        log("Ref: release of an object that has no reference left (%p)", static_cast<void*>(this));
        return;
    }
    if (--refs_ == 0) delete this;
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
