/*
 * Carries a cancellation from a source to the callbacks registered on its tokens. Source and
 * tokens share one state, while a registration holds it weakly together with the id of its
 * callback. Register stores a callback under the state's mutex, Cancel sets the flag and takes
 * callbacks out one at a time, and Dispose either erases a waiting callback or waits for a running
 * one. Callbacks run with the mutex released, so they may use the same token again.
 */
#include "engine/async/CancellationToken.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace detail {
struct CancelState {
    std::mutex mutex;
    std::condition_variable callbackDone;
    // Atomic so that polling needs no lock; it is set once, under the mutex, and never cleared.
    std::atomic<bool> cancelled{false};
    std::map<uint64_t, std::function<void()>> callbacks;  // ids grow: map order = registration order
    uint64_t nextId = 1;
    // 0 means no callback is running; ids start at 1, so 0 matches no registration.
    uint64_t executingId = 0;
    std::thread::id cancellingThread;
};
}  // namespace detail

namespace {
void RunCallback(const std::function<void()>& callback) {
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Error(std::string("cancellation callback failed: ") + e.what());
    } catch (...) {
        Log::Error("cancellation callback failed with an unknown exception");
    }
}
}  // namespace

// ---- Registration ---------------------------------------------------------------------

CancellationRegistration::CancellationRegistration(CancellationRegistration&& o) noexcept
    : state_(std::move(o.state_)), id_(std::exchange(o.id_, 0)) {}

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& o) noexcept {
    if (this != &o) {
        Dispose();
        state_ = std::move(o.state_);
        id_ = std::exchange(o.id_, 0);
    }
    return *this;
}

void CancellationRegistration::Dispose() {
    auto state = state_.lock();
    state_.reset();
    const uint64_t id = std::exchange(id_, 0);
    if (!state || id == 0) return;
    std::unique_lock lock(state->mutex);
    if (state->callbacks.erase(id) > 0) return;
    // Already taken by Cancel: wait for it unless we are inside it (a callback that
    // disposes its own registration).
    if (state->cancellingThread != std::this_thread::get_id())
        state->callbackDone.wait(lock, [&] { return state->executingId != id; });
}

// ---- Token ------------------------------------------------------------------------------

bool CancellationToken::IsCancellationRequested() const {
    return state_ && state_->cancelled.load(std::memory_order_acquire);
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!state_ || !callback) return {};
    {
        std::lock_guard lock(state_->mutex);
        // Cancel sets the flag under this mutex, so a callback is either stored before Cancel
        // drains the map or sees the flag here; none is lost.
        if (!state_->cancelled.load(std::memory_order_relaxed)) {
            const uint64_t id = state_->nextId++;
            state_->callbacks.emplace(id, std::move(callback));
            return CancellationRegistration(state_, id);
        }
    }
    RunCallback(callback);
    return {};
}

// ---- Source -----------------------------------------------------------------------------

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<detail::CancelState>()) {}

bool CancellationTokenSource::IsCancellationRequested() const {
    return state_->cancelled.load(std::memory_order_acquire);
}

void CancellationTokenSource::Cancel() {
    auto& s = *state_;
    std::unique_lock lock(s.mutex);
    if (s.cancelled.load(std::memory_order_relaxed)) return;
    s.cancelled.store(true, std::memory_order_release);
    s.cancellingThread = std::this_thread::get_id();
    // Reads the map afresh each turn: if callback 1 disposes registration 2, that entry is gone
    // and never runs.
    while (!s.callbacks.empty()) {
        auto it = s.callbacks.begin();
        s.executingId = it->first;
        std::function<void()> callback = std::move(it->second);
        s.callbacks.erase(it);
        lock.unlock();
        RunCallback(callback);
        callback = nullptr;  // release what it holds before a waiting Dispose returns
        lock.lock();
        s.executingId = 0;
        s.callbackDone.notify_all();
    }
}

}  // namespace engine
