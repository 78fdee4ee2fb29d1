#pragma once
// `Ref<T>`: a handle to a scene object, transform or component that reads as none once its target is deleted.
// Lists may keep refs to deleted targets; readers skip them. A ref copied as part of a template copy is
// rewritten to the copy's part when it pointed inside the copied hierarchy.
// Threading: main thread only.

#include <cstddef>
#include <type_traits>

#include "engine/core/CopyContext.h"
#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id(target ? static_cast<const Object*>(target)->Handle() : HandleId{}) {}
    Ref(T& target) : id(static_cast<const Object&>(target).Handle()) {}

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {
        if (auto* c = CopyContext::Current()) c->Record(&id);
    }

    Ref(const Ref& other) : id(other.id) {
        if (auto* c = CopyContext::Current()) c->Record(&id);
    }
    Ref(Ref&& other) noexcept : id(other.id) {
        if (auto* c = CopyContext::Current()) c->Record(&id);
    }
    Ref& operator=(const Ref& other) {
        id = other.id;
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        id = other.id;
        return *this;
    }
    ~Ref() {
        if (auto* c = CopyContext::Current()) c->Forget(&id);
    }

    /// The target, or nullptr when there is none or it was deleted.
    T* Get() const {
        Object* o = Object::Resolve(id);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    /// True when the ref points at nothing or at a deleted target.
    bool IsNone() const { return Get() == nullptr; }
    void Reset() { id = {}; }

    HandleId Id() const { return id; }

    friend bool operator==(const Ref& a, const Ref& b) {
        // Two refs to deleted targets compare equal, as both read as none.
        T* pa = a.Get();
        T* pb = b.Get();
        return pa == pb;
    }
    friend bool operator==(const Ref& a, const T* p) { return a.Get() == p; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    HandleId id;
};

}  // namespace engine
