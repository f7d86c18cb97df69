// Intrusive reference counting with a per-frame autorelease pool, strong and weak handles.
//
// Counts and weak handles belong to the main thread: objects are made, kept and let go there.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
// Shared by an object and its weak handles; outlives the object while a handle remains.
struct WeakBlock {
    unsigned handles = 0;
    bool alive = true;
};
void dropWeakHandle(WeakBlock* block);  // one handle less; frees the block after its object and last handle
}  // namespace detail

// Base of every engine object. A new object starts with one reference owned by its creator;
// create() functions hand that reference to the autorelease pool, drained at the end of each frame.
class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();      // deletes the object when the count reaches zero
    Ref* autorelease();  // hands one reference to the pool
    // Keeps the object alive until the end of the frame (an object that removes itself, say).
    void holdUntilFrameEnd();
    unsigned referenceCount() const { return refs_; }

  protected:
    Ref() = default;

  private:
    template <class T>
    friend class WeakRef;
    detail::WeakBlock* weakBlock();  // made for the first weak handle
    void expireWeakHandles();        // weak handles read null from here on

    unsigned refs_ = 1;
    detail::WeakBlock* weak_ = nullptr;
};

// Typed autorelease: `return autoreleased(new T)`.
template <class T>
T* autoreleased(T* object) {
    if (object) object->autorelease();
    return object;
}

// Constructs T, calls init(args...), autoreleases it; destroys it and returns null when init fails.
template <class T, class... Args>
T* createWithInit(Args&&... args) {
    std::unique_ptr<T> object(new T());
    if (!object->init(std::forward<Args>(args)...)) return nullptr;
    return autoreleased(object.release());
}

// The same through a named init member, which T may inherit:
// `createWithInit<LayerColor>(&LayerColor::initWithColor, color, width, height)`.
// A class with a protected constructor befriends this template.
template <class T, class Base, class... Params, class... Args>
T* createWithInit(bool (Base::*init)(Params...), Args&&... args) {
    static_assert(std::is_base_of_v<Base, T>, "the init member belongs to T or a base of it");
    std::unique_ptr<T> object(new T());
    if (!(object.get()->*init)(std::forward<Args>(args)...)) return nullptr;
    return autoreleased(object.release());
}

// Strong handle over the same count: retains on copy, releases on destruction. It converts to the
// raw pointer, which means "used, not owned".
template <class T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}  // NOLINT: implicit by design
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }  // NOLINT: implicit by design
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}  // NOLINT: from a derived handle
    RefPtr(const RefPtr& o) : p_(o.p_) {
        if (p_) p_->retain();
    }
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() {
        if (p_) p_->release();
    }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    void reset(T* p = nullptr) { RefPtr(p).swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    operator T*() const { return p_; }  // NOLINT: implicit by design

    // Takes over the reference its creator holds (`new T`), without one more.
    static RefPtr adopt(T* p) {
        RefPtr handle;
        handle.p_ = p;
        return handle;
    }

  private:
    T* p_ = nullptr;
};

// `RefPtr<T>::adopt(new T(...))`: the handle becomes the object's only owner.
template <class T>
RefPtr<T> adoptRef(T* p) {
    return RefPtr<T>::adopt(p);
}

// Weak handle: reads null once the object is gone (its last reference released, or deleted), so
// a callback that may outlive its node can check before it calls. Does not keep the object alive.
template <class T>
class WeakRef {
  public:
    WeakRef() = default;
    WeakRef(T* p) : p_(p), block_(p ? static_cast<Ref*>(p)->weakBlock() : nullptr) { hold(); }  // NOLINT
    WeakRef(const WeakRef& o) : p_(o.p_), block_(o.block_) { hold(); }
    WeakRef(WeakRef&& o) noexcept : p_(o.p_), block_(o.block_) {
        o.p_ = nullptr;
        o.block_ = nullptr;
    }
    ~WeakRef() { drop(); }
    WeakRef& operator=(WeakRef o) noexcept {
        std::swap(p_, o.p_);
        std::swap(block_, o.block_);
        return *this;
    }
    void reset() { WeakRef().swap(*this); }
    void swap(WeakRef& o) noexcept {
        std::swap(p_, o.p_);
        std::swap(block_, o.block_);
    }
    T* get() const { return block_ && block_->alive ? p_ : nullptr; }  // null once the object is gone
    RefPtr<T> lock() const { return RefPtr<T>(get()); }                // a strong handle, or null
    bool expired() const { return get() == nullptr; }

  private:
    void hold() {
        if (block_) ++block_->handles;
    }
    void drop() {
        if (block_) detail::dropWeakHandle(block_);
        block_ = nullptr;
        p_ = nullptr;
    }
    T* p_ = nullptr;
    detail::WeakBlock* block_ = nullptr;
};

// A callback that calls `method` on `object` while the object lives, and does nothing after.
template <class T, class... Args>
auto weakCallback(T* object, void (T::*method)(Args...)) {
    return [weak = WeakRef<T>(object), method](Args... args) {
        if (T* target = weak.get()) (target->*method)(args...);
    };
}

// Objects released at the end of the current frame (Director::drawFrame drains it).
class AutoreleasePool {
  public:
    static AutoreleasePool& shared();
    void add(Ref* object);
    void drain();  // releases every object added since the last drain, in the order added
    std::size_t size() const { return objects_.size(); }
    bool contains(const Ref* object) const;

  private:
    std::vector<Ref*> objects_;
    bool draining_ = false;
};

}  // namespace engine
