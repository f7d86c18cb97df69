// Intrusive reference counting with a per-frame autorelease pool.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

// Base of every engine object. A new object starts with one reference owned by its creator;
// create() functions hand that reference to the autorelease pool, drained at the end of each frame.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();              // deletes the object when the count reaches zero
    Ref* autorelease();          // hands one reference to the pool
    unsigned referenceCount() const { return refs_; }

protected:
    Ref() = default;

private:
    unsigned refs_ = 1;
};

// Typed autorelease: `return autoreleased(new T)`.
template <class T>
T* autoreleased(T* object) {
    if (object) object->autorelease();
    return object;
}

// Constructs T, calls init(args...), autoreleases it; deletes it and returns null when init fails.
template <class T, class... Args>
T* createWithInit(Args&&... args) {
    T* object = new T();
    if (object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// Strong handle over the same count: retains on copy, releases on destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }  // NOLINT: implicit by design
    RefPtr(const RefPtr& o) : p_(o.p_) { if (p_) p_->retain(); }
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }
    void reset(T* p = nullptr) { RefPtr(p).swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    bool operator==(const T* o) const { return p_ == o; }

private:
    T* p_ = nullptr;
};

// Objects released at the end of the current frame (Director::drawFrame drains it).
class AutoreleasePool {
public:
    static AutoreleasePool& shared();
    void add(Ref* object);
    void drain();   // releases every object added since the last drain, in the order added
    std::size_t size() const { return objects_.size(); }
    bool contains(const Ref* object) const;

private:
    std::vector<Ref*> objects_;
    bool draining_ = false;
};

}  // namespace engine
