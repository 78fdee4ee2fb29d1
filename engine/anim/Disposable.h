#pragma once
// A handle to a subscription (to a ReactiveProperty, Subject, Stream or timer). Dispose() stops delivery at once
// and for good. Dropping the handle does not dispose: a subscription lives until disposed, until its source
// completes, or until the object given to AddTo is deleted. Copies of a handle share the subscription, so keep a
// handle stored in a component inside RuntimeOnly<> (or a CompositeDisposable there) when the component can be
// copied: a copy must not dispose the original's subscription.
// Threading: main thread only.

#include <functional>
#include <memory>

namespace engine {

class Object;

namespace detail {
struct Subscription;
}

class Disposable {
public:
    /// A handle to nothing (already disposed).
    Disposable() = default;
    explicit Disposable(std::shared_ptr<detail::Subscription> subscription) : sub(std::move(subscription)) {}
    /// A disposable that calls `fn` once when disposed.
    static Disposable From(std::function<void()> fn);

    /// Stops delivery; later calls do nothing.
    void Dispose() const;
    /// True once disposed (or for an empty handle).
    bool IsDisposed() const;
    /// Ends the subscription once `owner` is deleted: nothing is delivered after that.
    const Disposable& AddTo(const Object& owner) const;

    const std::shared_ptr<detail::Subscription>& Shared() const { return sub; }

private:
    std::shared_ptr<detail::Subscription> sub;
};

}  // namespace engine
