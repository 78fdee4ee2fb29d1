#pragma once
// Bindings of UI events to component methods with a fixed argument, as scene data:
//   button->onClick.Add(Bind(boat, &BoatControls::GetInBoat, false));
// The binding holds a Ref to the target, so copying the widget together with its target rewrites the binding to
// the copy's target; a target that was destroyed is skipped.
// Threading: main thread only.

#include <type_traits>
#include <utility>

#include "engine/core/Ref.h"

namespace engine {

/// A callable that calls `method(argument)` on `target` while it exists. Extra call arguments are ignored.
template <class T, class P, class A>
auto Bind(T* target, void (T::*method)(P), A&& argument) {
    return [ref = Ref<T>(target), method, arg = std::decay_t<P>(std::forward<A>(argument))](auto&&...) {
        if (T* t = ref.Get()) (t->*method)(arg);
    };
}

/// A callable that calls `method()` on `target` while it exists.
template <class T>
auto Bind(T* target, void (T::*method)()) {
    return [ref = Ref<T>(target), method](auto&&...) {
        if (T* t = ref.Get()) (t->*method)();
    };
}

}  // namespace engine
