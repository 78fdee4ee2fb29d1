#pragma once
// A stream of values that observers subscribe to: the common form of subjects, reactive properties and timers,
// with the few operators the game needs (Where, Select, Take, First, Skip). Each Subscribe starts its own
// subscription (timers start counting at the subscription). A stream holds its source weakly where the source
// is an object (subject, property): subscribing after the source is gone gives a disposed handle.
// Threading: main thread only.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/anim/Disposable.h"
#include "engine/anim/Subscription.h"

namespace engine {

template <class T>
class Stream {
public:
    using OnNext = std::function<void(const T&)>;
    using OnCompleted = std::function<void()>;
    using SubscribeFn = std::function<Disposable(OnNext, OnCompleted)>;

    /// A stream that never emits.
    Stream() = default;
    explicit Stream(SubscribeFn fn) : subscribe(std::move(fn)) {}

    /// Delivers every value to `next`, and the end of the stream to `completed`.
    Disposable Subscribe(OnNext next, OnCompleted completed = {}) const {
        if (!subscribe) return {};
        return subscribe(std::move(next), std::move(completed));
    }

    /// Only the values for which `keep` holds.
    Stream Where(std::function<bool(const T&)> keep) const {
        SubscribeFn src = subscribe;
        return Stream([src, keep](OnNext next, OnCompleted completed) -> Disposable {
            if (!src) return {};
            return src([keep, next](const T& v) { if (keep(v)) next(v); }, std::move(completed));
        });
    }

    /// Each value mapped through `map`.
    template <class F>
    auto Select(F map) const -> Stream<std::decay_t<std::invoke_result_t<F, const T&>>> {
        using U = std::decay_t<std::invoke_result_t<F, const T&>>;
        SubscribeFn src = subscribe;
        return Stream<U>([src, map](std::function<void(const U&)> next, OnCompleted completed) -> Disposable {
            if (!src) return {};
            return src([map, next](const T& v) { next(map(v)); }, std::move(completed));
        });
    }

    /// The first `count` values, then the stream completes and the source subscription is disposed.
    Stream Take(int count) const {
        SubscribeFn src = subscribe;
        return Stream([src, count](OnNext next, OnCompleted completed) -> Disposable {
            auto outer = std::make_shared<detail::Subscription>();
            if (count <= 0 || !src) {
                outer->disposed = true;
                if (completed) completed();
                return Disposable(outer);
            }
            auto left = std::make_shared<int>(count);
            std::weak_ptr<detail::Subscription> weak = outer;
            auto finish = [weak, completed] {
                auto o = weak.lock();
                if (!o || !o->Alive()) return;
                if (completed) completed();
                o->Dispose();
            };
            // The source's observer holds the outer subscription: dropping the returned handle must not end it.
            Disposable upstream = src(
                [outer, left, next, finish](const T& v) {
                    if (!outer->Alive()) return;
                    --*left;
                    next(v);
                    if (*left <= 0) finish();
                },
                finish);
            if (outer->disposed)  // the source emitted enough while subscribing
                upstream.Dispose();
            else
                outer->onDispose = [upstream] { upstream.Dispose(); };
            return Disposable(outer);
        });
    }

    /// The next value only.
    Stream First() const { return Take(1); }

    /// Every value after the first `count`.
    Stream Skip(int count) const {
        SubscribeFn src = subscribe;
        return Stream([src, count](OnNext next, OnCompleted completed) -> Disposable {
            if (!src) return {};
            auto seen = std::make_shared<int>(0);
            return src([seen, count, next](const T& v) { if ((*seen)++ >= count) next(v); }, std::move(completed));
        });
    }

private:
    SubscribeFn subscribe;
};

}  // namespace engine
