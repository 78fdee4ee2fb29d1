#pragma once
// The observers of one reactive source (Subject, ReactiveProperty). Delivery is safe while observers subscribe
// or dispose: disposed ones are skipped, new ones wait for the next value. Not for game code.
// Threading: main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/Disposable.h"
#include "engine/anim/Subscription.h"

namespace engine::detail {

template <class T>
class ObserverList : public std::enable_shared_from_this<ObserverList<T>> {
public:
    using OnNext = std::function<void(const T&)>;
    using OnCompleted = std::function<void()>;

    struct Observer {
        std::shared_ptr<Subscription> sub;
        OnNext next;
        OnCompleted completed;
    };

    /// Adds an observer; a completed source calls `completed` at once and returns a disposed handle.
    Disposable Subscribe(OnNext next, OnCompleted completed) {
        auto sub = std::make_shared<Subscription>();
        if (done) {
            sub->disposed = true;
            if (completed) completed();
            return Disposable(sub);
        }
        std::weak_ptr<ObserverList> weak = this->shared_from_this();
        sub->onDispose = [weak] {
            if (auto list = weak.lock()) list->Compact();
        };
        observers.push_back(std::make_shared<Observer>(Observer{sub, std::move(next), std::move(completed)}));
        return Disposable(sub);
    }

    void Emit(const T& value) {
        ++depth;
        const size_t n = observers.size();
        for (size_t i = 0; i < n; ++i) {
            std::shared_ptr<Observer> o = observers[i];
            if (o->sub->Alive() && o->next) o->next(value);
        }
        --depth;
        Compact();
    }

    void Complete() {
        if (done) return;
        done = true;
        ++depth;
        const size_t n = observers.size();
        for (size_t i = 0; i < n; ++i) {
            std::shared_ptr<Observer> o = observers[i];
            if (!o->sub->Alive()) continue;
            if (o->completed) o->completed();
            o->sub->Dispose();
        }
        --depth;
        Compact();
    }

    /// Observers that may still receive values.
    int Count() const {
        int c = 0;
        for (auto& o : observers) c += !o->sub->disposed && !(o->sub->linked && !o->sub->link);
        return c;
    }
    bool Completed() const { return done; }

private:
    void Compact() {
        if (depth == 0) std::erase_if(observers, [](const std::shared_ptr<Observer>& o) { return o->sub->disposed; });
    }

    std::vector<std::shared_ptr<Observer>> observers;
    int depth = 0;
    bool done = false;
};

}  // namespace engine::detail
