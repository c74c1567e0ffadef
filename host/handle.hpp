#pragma once
/// Weak references to objects, parts and behaviours.
///
/// A handle reads as empty once its target has been destroyed, whether by a destroy call or by a scene load.
/// Dereferencing an empty handle throws `FaultyBinding`; the engine catches it at the callback boundary, logs
/// one host error, and the frame goes on.
#include <memory>
#include <stdexcept>
#include <string>

namespace tarmac {

/// Faulty scene data met at run time: an empty handle or an unbound field was used.
class FaultyBinding : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Base of everything a handle can point at. Not copyable: a target has one identity.
class Tracked {
public:
    Tracked() : alive_(std::make_shared<bool>(true)) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() { *alive_ = false; }

    /// False from the moment the target is destroyed, before its memory is freed.
    bool alive() const { return *alive_; }
    const std::shared_ptr<bool>& aliveToken() const { return alive_; }

protected:
    void markDestroyed() { *alive_ = false; }

private:
    std::shared_ptr<bool> alive_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* target)
        : target_(target), alive_(target ? target->aliveToken() : nullptr) {}  // NOLINT: implicit

    /// The target, or nullptr when the handle is empty.
    T* get() const { return alive_ && *alive_ ? target_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }

    T& operator*() const { return deref(); }
    T* operator->() const { return &deref(); }

    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }

private:
    T& deref() const {
        if (T* t = get()) return *t;
        throw FaultyBinding(target_ ? "use of a destroyed reference" : "use of an unbound reference");
    }

    T* target_ = nullptr;
    std::shared_ptr<const bool> alive_;
};

}  // namespace tarmac
