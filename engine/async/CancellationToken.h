#pragma once
// Cooperative cancellation. A CancellationTokenSource hands out tokens; cancelling
// the source is seen by every token at once, from any thread. Callbacks registered
// on a token run once, on the thread that cancels (or at once, inside Register, when
// the token is already cancelled). A default-constructed token never cancels.
//
//   CancellationTokenSource cts;
//   auto reg = cts.Token().Register([] { ... });   // unregisters when `reg` goes
//   cts.Cancel();
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

namespace detail {
struct CancelState;
}

// Keeps a callback registered on a token; destroying it (or Dispose) unregisters.
// Disposing while the callback runs on another thread waits until it has returned,
// so whatever the callback uses may be freed right after.
class CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(CancellationRegistration&& o) noexcept;
    CancellationRegistration& operator=(CancellationRegistration&& o) noexcept;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    ~CancellationRegistration() { Dispose(); }

    // Unregisters; the callback will not start after this returns. Idempotent.
    void Dispose();

private:
    friend class CancellationToken;
    CancellationRegistration(std::weak_ptr<detail::CancelState> state, uint64_t id)
        : state_(std::move(state)), id_(id) {}
    std::weak_ptr<detail::CancelState> state_;
    uint64_t id_ = 0;
};

class CancellationToken {
public:
    // A token that is never cancelled.
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    // True once the source has been cancelled. Any thread.
    bool IsCancellationRequested() const;
    // False for the default token (nothing can ever cancel it).
    bool CanBeCanceled() const { return static_cast<bool>(state_); }

    // Runs `callback` when the token is cancelled, on the cancelling thread; at once on
    // this thread when it already is. Nothing happens for a token that cannot be
    // cancelled. Exceptions thrown by the callback are logged, never propagated.
    [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancelState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::CancelState> state_;
};

class CancellationTokenSource {
public:
    CancellationTokenSource();
    // Copies share the same cancellation (like a reference).
    CancellationTokenSource(const CancellationTokenSource&) = default;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = default;

    // Cancels every token of this source and runs their callbacks in registration order
    // on this thread. Only the first call has an effect. Any thread.
    void Cancel();
    bool IsCancellationRequested() const;
    CancellationToken Token() const { return CancellationToken(state_); }

private:
    std::shared_ptr<detail::CancelState> state_;
};

}  // namespace engine
