#pragma once
// The producer side of a Task: whoever holds the source decides how the task ends.
//
//   engine::TaskCompletionSource<bool> tcs;
//   sdk.ShowAd([tcs](bool rewarded) mutable { tcs.TrySetResult(rewarded); });
//   co_return co_await tcs.Task();
//
// Completing on the main thread resumes the task's awaiters inline, inside the Set
// call; completing on any other thread (or inside a worker job) posts them to the
// world's MainThreadQueue, so they always run on the main thread. Make the source on
// the main thread (or in a worker job): it belongs to that thread's world.
// Copies share the task. When the last copy goes and the task never completed, it
// ends canceled and its waiting coroutines are dropped unresumed (see Task.h).
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/async/Task.h"

namespace engine {

template <class T>
class TaskCompletionSource {
public:
    TaskCompletionSource()
        : state_(std::make_shared<detail::TaskState<T>>(detail::CurrentQueueCore())),
          producer_(std::make_shared<detail::ProducerToken>(state_)) {}

    // The task this source completes (the same one on every call).
    engine::Task<T> Task() const { return engine::Task<T>(state_); }

    // Ends the task with `value`. SetResult on a task that has already ended logs an
    // error and changes nothing; TrySetResult returns false instead. Any thread.
    template <class U>
    bool TrySetResult(U&& value)
        requires(!std::is_void_v<T>)
    {
        auto state = state_;  // resumed awaiters may destroy this source
        auto producer = producer_;
        return state->TrySetValue(std::forward<U>(value));
    }
    bool TrySetResult()
        requires std::is_void_v<T>
    {
        auto state = state_;
        auto producer = producer_;
        return state->TrySetValue();
    }
    template <class U>
    void SetResult(U&& value)
        requires(!std::is_void_v<T>)
    {
        if (!TrySetResult(std::forward<U>(value))) detail::ReportRepeatedCompletion("SetResult");
    }
    void SetResult()
        requires std::is_void_v<T>
    {
        if (!TrySetResult()) detail::ReportRepeatedCompletion("SetResult");
    }

    // Faults the task with `error` (awaiters rethrow it). Any thread.
    bool TrySetException(std::exception_ptr error) {
        auto state = state_;
        auto producer = producer_;
        return state->TrySetException(std::move(error));
    }
    void SetException(std::exception_ptr error) {
        if (!TrySetException(std::move(error))) detail::ReportRepeatedCompletion("SetException");
    }

    // Cancels the task (awaiters get OperationCanceled). Any thread.
    bool TrySetCanceled() {
        auto state = state_;
        auto producer = producer_;
        return state->TrySetCanceled();
    }
    void SetCanceled() {
        if (!TrySetCanceled()) detail::ReportRepeatedCompletion("SetCanceled");
    }

private:
    std::shared_ptr<detail::TaskState<T>> state_;
    std::shared_ptr<detail::ProducerToken> producer_;
};

}  // namespace engine
