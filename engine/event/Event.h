#pragma once
// Multicast events. Listeners run in subscription order over a snapshot taken when
// the raise begins; a listener unsubscribed during the raise is skipped, one
// subscribed during it is first called by the next raise. An exception thrown by a
// listener reaches the raiser. Subscribe returns a Subscription that unsubscribes
// when it is destroyed: keep it as a member and it ends with its owner.
// Main thread only.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            cancel_ = std::exchange(o.cancel_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }
    void Reset() {
        if (auto c = std::exchange(cancel_, nullptr)) c();
    }
    bool active() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Listener listener) {
        if (!state_) state_ = std::make_shared<State>();
        auto entry = std::make_shared<Entry>(Entry{std::move(listener), true});
        state_->entries.push_back(entry);
        std::weak_ptr<State> weak = state_;
        std::weak_ptr<Entry> weakEntry = entry;
        return Subscription([weak, weakEntry] {
            auto s = weak.lock();
            auto e = weakEntry.lock();
            if (!s || !e) return;
            e->alive = false;
            std::erase(s->entries, e);
        });
    }

    void Invoke(Args... args) const {
        if (!state_) return;
        auto snapshot = state_->entries;  // listeners added during the raise wait for the next one
        for (auto& e : snapshot)
            if (e->alive) e->listener(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    size_t listenerCount() const { return state_ ? state_->entries.size() : 0; }
    void Clear() {
        if (!state_) return;
        for (auto& e : state_->entries) e->alive = false;
        state_->entries.clear();
    }

private:
    struct Entry {
        Listener listener;
        bool alive;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
    };
    // Made by the first Subscribe: an event nobody listens to costs no allocation
    // (save-data values carry two each, and most are never listened to).
    std::shared_ptr<State> state_;
};

}  // namespace engine
