// Intrusive reference counting: Ref is the base of every shared engine object, Ptr its owner handle.
#pragma once

#include <cassert>
#include <cstddef>
#include <utility>

namespace eng {

// A new Ref starts with no owners; the first Ptr that takes it keeps it alive.
class Ref {
  public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() const { ++refs_; }
    void release() const {
        assert(refs_ > 0);
        if (--refs_ == 0) delete this;
    }
    int refCount() const { return refs_; }

  private:
    mutable int refs_ = 0;
};

// Owning handle; copying retains, destruction releases.
template <class T>
class Ptr {
  public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    Ptr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    Ptr(const Ptr& o) : Ptr(o.p_) {}
    Ptr(Ptr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    Ptr(const Ptr<U>& o) : Ptr(static_cast<T*>(o.get())) {}
    ~Ptr() {
        if (p_) p_->release();
    }
    Ptr& operator=(Ptr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // Any two handles compare by their pointers, without converting one into the other's type.
    template <class U>
    bool operator==(const Ptr<U>& o) const {
        return p_ == o.get();
    }
    bool operator==(const T* o) const { return p_ == o; }

  private:
    T* p_ = nullptr;
};

template <class T, class... Args>
Ptr<T> make(Args&&... args) {
    return Ptr<T>(new T(std::forward<Args>(args)...));
}

}  // namespace eng
