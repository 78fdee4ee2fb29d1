/*
 * Forwards handle calls to a shared subscription, treating an empty handle as already disposed.
 */
#include "engine/anim/Disposable.h"

#include "engine/anim/Subscription.h"

namespace engine {

Disposable Disposable::From(std::function<void()> fn) {
    auto s = std::make_shared<detail::Subscription>();
    s->onDispose = std::move(fn);
    return Disposable(std::move(s));
}

void Disposable::Dispose() const {
    if (sub) sub->Dispose();
}

bool Disposable::IsDisposed() const { return !sub || !sub->Alive(); }

const Disposable& Disposable::AddTo(const Object& owner) const {
    if (sub) {
        sub->link = Ref<Object>(const_cast<Object*>(&owner));
        // Tells an owner that has been deleted from one that was never set; a second AddTo
        // replaces the first owner.
        sub->linked = true;
    }
    return *this;
}

}  // namespace engine
