/*
 * Ends a task once and passes the outcome to whoever waits for it. Waiters and callbacks queue as
 * continuations while the status is Pending; completion takes the whole list under the mutex, and
 * Dispatch runs it at once or posts it to the main thread. A coroutine is resumed through its
 * Resumer, which checks a bound owner first. A waiting coroutine whose continuation is dropped is
 * destroyed, which in turn ends that coroutine's own task.
 */
#include "engine/async/Task.h"

#include <string>

#include "engine/async/MainThread.h"
#include "engine/core/Log.h"

namespace engine::detail {

namespace {
std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void RunContinuation(Continuation& c) {
    // No try block is needed for a coroutine: an exception that leaves its body is stored by its
    // promise.
    if (c.coroutine) {
        c.coroutine.Resume();
        return;
    }
    if (!c.callback) return;
    try {
        c.callback();
    } catch (const std::exception& e) {
        Log::Error(std::string("task continuation failed: ") + e.what());
    } catch (...) {
        Log::Error("task continuation failed with an unknown exception");
    }
    c.callback = nullptr;
}
}  // namespace

// ---- Resumer ------------------------------------------------------------------------------

void Resumer::Resume() {
    // Cleared first so that the Resumer's destructor cannot destroy the frame a second time.
    std::coroutine_handle<> h = std::exchange(handle_, nullptr);
    PromiseBase* p = std::exchange(promise_, nullptr);
    if (!h) return;
    if (p && p->bound && !p->OwnerAlive()) {
        // Makes the promise's destructor cancel the task, so its awaiters resume and see
        // OperationCanceled; without it they would be abandoned and destroyed.
        p->ownerGone = true;
        h.destroy();
        return;
    }
    h.resume();
}

void Resumer::Drop() {
    std::coroutine_handle<> h = std::exchange(handle_, nullptr);
    promise_ = nullptr;
    if (h) h.destroy();
}

// ---- TaskStateBase -------------------------------------------------------------------------

TaskStateBase::~TaskStateBase() {
    if (status() == TaskStatus::Faulted && !observed_.load(std::memory_order_relaxed))
        Log::Error("unobserved task fault: " + Describe(error_));
}

bool TaskStateBase::AddWaiter(Resumer& r) {
    std::lock_guard lock(mutex_);
    // Checked under the mutex that completion holds while it changes the status and takes the
    // list, so a waiter is either taken or refused, never forgotten.
    if (status_.load(std::memory_order_relaxed) != TaskStatus::Pending) return false;
    continuations_.push_back(Continuation{std::move(r), {}});
    return true;
}

void TaskStateBase::AddCallback(std::function<void()> callback) {
    std::vector<Continuation> now;
    {
        std::lock_guard lock(mutex_);
        if (status_.load(std::memory_order_relaxed) == TaskStatus::Pending) {
            continuations_.push_back(Continuation{{}, std::move(callback)});
            return;
        }
    }
    now.push_back(Continuation{{}, std::move(callback)});
    Dispatch(now);
}

bool TaskStateBase::TrySetException(std::exception_ptr error) {
    // Rethrowing a null exception_ptr is undefined behaviour, so a real exception takes its place.
    if (!error) error = std::make_exception_ptr(std::logic_error("task faulted without an exception"));
    return TryComplete(TaskStatus::Faulted, [&] { error_ = std::move(error); });
}

bool TaskStateBase::TrySetCanceled() {
    return TryComplete(TaskStatus::Canceled, [] {});
}

void TaskStateBase::Abandon() {
    std::vector<Continuation> dropped;
    {
        std::lock_guard lock(mutex_);
        if (status_.load(std::memory_order_relaxed) != TaskStatus::Pending) return;
        // Set here and not through TryComplete, which would dispatch the list and resume the
        // waiters.
        status_.store(TaskStatus::Canceled, std::memory_order_release);
        dropped.swap(continuations_);
    }
    // `dropped` goes here, outside the lock: waiting coroutines are destroyed unresumed.
}

void TaskStateBase::ThrowFailure() const {
    switch (status()) {
        case TaskStatus::Faulted: std::rethrow_exception(error_);
        case TaskStatus::Canceled: throw OperationCanceled();
        case TaskStatus::Pending: throw std::logic_error("the task has not completed");
        case TaskStatus::Succeeded: break;
    }
    throw std::logic_error("the task succeeded");
}

void TaskStateBase::Dispatch(std::vector<Continuation>& ready) {
    if (ready.empty()) return;
    auto self = shared_from_this();  // a continuation may drop the last outside handle
    if (!core_ || core_->IsMainThread()) {
        for (auto& c : ready) RunContinuation(c);
        return;
    }
    // std::function needs a copyable closure and a Resumer can only move, so the batch is shared.
    // If the queue has closed, Post drops it and the coroutines in it are destroyed.
    auto batch = std::make_shared<std::vector<Continuation>>(std::move(ready));
    core_->Post([self, batch] {
        for (auto& c : *batch) RunContinuation(c);
    });
}

// ---- Helpers ----------------------------------------------------------------------------------

bool IsCancellation(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceled&) {
        return true;
    } catch (...) {
        return false;
    }
}

void ReportRepeatedCompletion(const char* call) {
    Log::Error(std::string("TaskCompletionSource::") + call + ": the task has already completed");
}

}  // namespace engine::detail
