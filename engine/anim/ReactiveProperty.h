#pragma once
// A value that tells its subscribers when it changes. Subscribe delivers the current value at once, then every
// change; setting an equal value notifies nobody (SetValueAndForceNotify does). Copying the property (a
// component field) copies the value and no subscribers.
// Threading: main thread only.

#include <memory>
#include <utility>

#include "engine/anim/ObserverList.h"
#include "engine/anim/Stream.h"

namespace engine {

template <class T>
class ReactiveProperty {
public:
    using OnNext = typename Stream<T>::OnNext;

    ReactiveProperty() : state(std::make_shared<State>()) {}
    explicit ReactiveProperty(T initial) : state(std::make_shared<State>()) { state->value = std::move(initial); }
    ReactiveProperty(const ReactiveProperty& other) : state(std::make_shared<State>()) {
        state->value = other.state->value;
    }
    ReactiveProperty& operator=(const ReactiveProperty& other) {
        if (this != &other) SetValue(other.state->value);
        return *this;
    }

    const T& Value() const { return state->value; }
    /// Sets the value; subscribers hear of it when it differs from the old one.
    void SetValue(T value) {
        if (state->value == value) return;
        SetValueAndForceNotify(std::move(value));
    }
    /// Sets the value and notifies every subscriber, equal or not.
    void SetValueAndForceNotify(T value) {
        state->value = std::move(value);
        auto keep = state;  // a subscriber may destroy the property's owner
        keep->list->Emit(keep->value);
    }

    /// Delivers the current value now, then every change.
    Disposable Subscribe(OnNext next) { return SubscribeTo(state, std::move(next)); }
    /// The property as a stream (holds it weakly); each subscription gets the current value first.
    Stream<T> AsStream() const {
        std::weak_ptr<State> weak = state;
        return Stream<T>([weak](OnNext next, typename Stream<T>::OnCompleted) -> Disposable {
            auto s = weak.lock();
            return s ? SubscribeTo(s, std::move(next)) : Disposable();
        });
    }
    int ObserverCount() const { return state->list->Count(); }

private:
    struct State {
        T value{};
        std::shared_ptr<detail::ObserverList<T>> list = std::make_shared<detail::ObserverList<T>>();
    };

    static Disposable SubscribeTo(const std::shared_ptr<State>& s, OnNext next) {
        OnNext first = next;
        Disposable d = s->list->Subscribe(std::move(next), {});
        if (!d.IsDisposed() && first) first(s->value);
        return d;
    }

    std::shared_ptr<State> state;
};

}  // namespace engine
