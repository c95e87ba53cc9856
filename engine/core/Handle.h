#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace tw {

class HandleBase;

// Base of everything a Handle may point at (scene objects and components). Its token dies with
// it, which is how every handle learns that its target is gone.
class Tracked {
public:
    Tracked() = default;
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

protected:
    ~Tracked() = default;

private:
    friend class HandleBase;
    const std::shared_ptr<char>& token() const {
        if (!token_) {
            token_ = std::make_shared<char>();
        }
        return token_;
    }
    // Made on first use, so objects nobody refers to pay nothing.
    mutable std::shared_ptr<char> token_;
};

// The untyped part of a Handle; the scene loader and the copier fill handles through it.
class HandleBase {
public:
    // The target while it lives, else null.
    Tracked* target() const { return token_.expired() ? nullptr : target_; }
    explicit operator bool() const { return target() != nullptr; }
    void reset() {
        target_ = nullptr;
        token_.reset();
    }
    void assign(Tracked* target) {
        target_ = target;
        if (target != nullptr) {
            token_ = target->token();
        } else {
            token_.reset();
        }
    }

protected:
    HandleBase() = default;
    explicit HandleBase(Tracked* target) { assign(target); }

private:
    Tracked* target_ = nullptr;
    std::weak_ptr<char> token_;
};

// A weak reference to a scene object or a component: reads as absent (false, get() null) once
// its target has been destroyed. Safe to keep in static fields across engines and scene loads.
template <class T> class Handle : public HandleBase {
public:
    using Target = T;

    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : HandleBase(upcast(target)) {}
    Handle(T& target) : HandleBase(upcast(&target)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : HandleBase(upcast(other.get())) {}

    T* get() const {
        Tracked* t = target();
        return t != nullptr ? static_cast<T*>(t) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

private:
    static Tracked* upcast(T* target) { return target; }
};

} // namespace tw
