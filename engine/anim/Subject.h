#pragma once
// A stream that code pushes values into: OnNext delivers to every current subscriber in subscription order;
// OnCompleted ends the stream (subscribers get their completed callback and are disposed; later subscribers
// get it at once). Copying a subject (a component field) gives the copy no subscribers.
// Threading: main thread only.

#include <memory>

#include "engine/anim/ObserverList.h"
#include "engine/anim/Stream.h"

namespace engine {

template <class T>
class Subject {
public:
    using NextFn = typename Stream<T>::OnNext;
    using CompletedFn = typename Stream<T>::OnCompleted;

    Subject() = default;
    Subject(const Subject&) : list(std::make_shared<detail::ObserverList<T>>()) {}
    Subject& operator=(const Subject&) { return *this; }

    void OnNext(const T& value) { list->Emit(value); }
    void OnCompleted() { list->Complete(); }

    Disposable Subscribe(NextFn next, CompletedFn completed = {}) {
        return list->Subscribe(std::move(next), std::move(completed));
    }
    /// The subject as a stream (holds the subject weakly).
    Stream<T> AsStream() const {
        std::weak_ptr<detail::ObserverList<T>> weak = list;
        return Stream<T>([weak](NextFn next, CompletedFn completed) -> Disposable {
            auto l = weak.lock();
            return l ? l->Subscribe(std::move(next), std::move(completed)) : Disposable();
        });
    }
    /// True while some subscriber may receive values.
    bool HasObservers() const { return list->Count() > 0; }
    int ObserverCount() const { return list->Count(); }

private:
    std::shared_ptr<detail::ObserverList<T>> list = std::make_shared<detail::ObserverList<T>>();
};

}  // namespace engine
