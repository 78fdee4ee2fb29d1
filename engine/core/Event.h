#pragma once
// Multicast callbacks held in fields. Listeners add a callback and keep the token to remove exactly it.
// Invoking is safe while listeners add or remove themselves: removed listeners are skipped, added ones wait
// for the next invoke. Copying a component copies no listeners: an event's subscribers belong to the original.
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// Identifies one subscription.
using EventToken = uint64_t;

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    /// Adds a listener; returns the token that removes it.
    EventToken Add(Callback cb) {
        EventToken t = ++nextToken;
        listeners.push_back({t, std::move(cb)});
        return t;
    }
    /// Removes the listener added with `token`; unknown tokens are ignored.
    void Remove(EventToken token) {
        for (auto& l : listeners)
            if (l.token == token) l.token = 0;
        if (depth == 0) Compact();
    }
    void Clear() {
        for (auto& l : listeners) l.token = 0;
        if (depth == 0) Compact();
    }
    /// Calls every listener in the order they were added.
    void Invoke(Args... args) {
        ++depth;
        size_t n = listeners.size();
        for (size_t i = 0; i < n; ++i) {
            if (listeners[i].token == 0) continue;
            Callback cb = listeners[i].callback;  // the callback may remove itself
            cb(args...);
        }
        if (--depth == 0) Compact();
    }
    void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

    size_t Count() const {
        size_t n = 0;
        for (auto& l : listeners) n += l.token != 0;
        return n;
    }
    bool Empty() const { return Count() == 0; }

protected:
    struct Listener {
        EventToken token;
        Callback callback;
    };
    void Compact() {
        std::erase_if(listeners, [](const Listener& l) { return l.token == 0; });
    }
    std::vector<Listener> listeners;
    EventToken nextToken = 0;
    int depth = 0;
};

/// An event whose listeners are scene data (bound when a scene or template is authored): copying the owner copies
/// the bindings too, and refs captured by a binding are rewritten like any other ref of the copy.
template <class... Args>
class SceneEvent : public Event<Args...> {
public:
    SceneEvent() = default;
    SceneEvent(const SceneEvent& other) : Event<Args...>() {
        for (auto& l : other.listeners)
            if (l.token != 0) this->Add(l.callback);
    }
    SceneEvent& operator=(const SceneEvent& other) {
        if (this != &other) {
            this->Clear();
            for (auto& l : other.listeners)
                if (l.token != 0) this->Add(l.callback);
        }
        return *this;
    }
};

}  // namespace engine
