#pragma once
// Task<T>: an asynchronous operation that ends once with a value, a fault (an
// exception) or a cancellation. A function returning Task<T> that uses co_await or
// co_return is a coroutine that starts at once and runs until its first suspension,
// like an async method:
//
//   engine::Task<bool> ShowAndWait() {
//       co_await engine::BindOwner(*this);          // never resumed once we are destroyed
//       bool shown = co_await ads.DisplayAd("X");   // resumes on the main thread
//       co_return shown;
//   }
//
// Rules:
// - A Task is a shared handle (copies refer to the same operation). Dropping every
//   Task does not stop the coroutine: a suspended coroutine is kept by what it waits
//   for, and its result stays readable for as long as anyone holds a Task.
// - Inside a Task coroutine only Tasks and BindOwner can be awaited (every resumption
//   then goes through the owner check). `co_await task` yields the value, rethrows the
//   task's exception, or throws OperationCanceled for a canceled task.
// - An exception that escapes the coroutine faults its task; OperationCanceled that
//   escapes cancels it instead. A faulted task that nobody awaited or observed
//   (Result, Exception, ContinueWith) is logged as an error when its last handle goes;
//   it never terminates the process.
// - Resumption happens on the main thread: a completion there resumes awaiters inline,
//   one on another thread (or inside a worker job) posts them to the world's
//   MainThreadQueue. Never capture raw `this` or references in a coroutine lambda;
//   write member coroutines and bind their owner.
// - Owner binding: `co_await BindOwner(obj)` ties the coroutine to `obj` (a component
//   or game object). Before every later resumption the owner is checked; once it is
//   destroyed (or its destruction requested) the coroutine frame is destroyed instead
//   of resumed, no code after the await runs, and its task ends canceled (its awaiters
//   see OperationCanceled). Binding an owner that is already gone ends it at once.
// - A task whose producer disappears without completing it (every
//   TaskCompletionSource copy dropped, the world destroyed under a waiting coroutine)
//   ends canceled, and the coroutines waiting for it are destroyed, not resumed; its
//   pending ContinueWith callbacks are dropped. Nothing runs during a world's teardown.
#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

// Thrown into a coroutine that awaits a canceled task, and by Result() of one.
class OperationCanceled : public std::exception {
public:
    const char* what() const noexcept override { return "operation canceled"; }
};

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

template <class T = void>
class Task;
template <class T = void>
class TaskCompletionSource;

// What `co_await BindOwner(owner)` takes; see the rules above.
struct OwnerBinding {
    Ref<Object> owner;
};
inline OwnerBinding BindOwner(Object& owner) { return OwnerBinding{Ref<Object>(&owner)}; }

namespace detail {

class MainQueueCore;
std::shared_ptr<MainQueueCore> CurrentQueueCore();

struct PromiseBase {
    Ref<Object> owner;
    bool bound = false;      // BindOwner was awaited
    bool ownerGone = false;  // destroyed because the owner went
    bool finished = false;   // ran to its end; the result is published
    bool OwnerAlive() const {
        Object* o = owner.get();
        return o && !o->destroyRequested();
    }
};

// A suspended Task coroutine and the right to resume it. Dropped unresumed, it
// destroys the coroutine.
class Resumer {
public:
    Resumer() = default;
    Resumer(std::coroutine_handle<> h, PromiseBase* p) : handle_(h), promise_(p) {}
    Resumer(Resumer&& o) noexcept
        : handle_(std::exchange(o.handle_, nullptr)), promise_(std::exchange(o.promise_, nullptr)) {}
    Resumer& operator=(Resumer&& o) noexcept {
        if (this != &o) {
            Drop();
            handle_ = std::exchange(o.handle_, nullptr);
            promise_ = std::exchange(o.promise_, nullptr);
        }
        return *this;
    }
    Resumer(const Resumer&) = delete;
    Resumer& operator=(const Resumer&) = delete;
    ~Resumer() { Drop(); }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    // Resumes the coroutine, or destroys it when its bound owner is gone. Main thread.
    void Resume();
    // Gives up the handle without resuming or destroying it.
    void Release() {
        handle_ = nullptr;
        promise_ = nullptr;
    }

private:
    void Drop();
    std::coroutine_handle<> handle_;
    PromiseBase* promise_ = nullptr;
};

struct Continuation {
    Resumer coroutine;
    std::function<void()> callback;
};

// The shared state of one task. Thread-safe completion; the value and the error are
// written once, before the status leaves Pending, and read only after.
class TaskStateBase : public std::enable_shared_from_this<TaskStateBase> {
public:
    explicit TaskStateBase(std::shared_ptr<MainQueueCore> core) : core_(std::move(core)) {}
    virtual ~TaskStateBase();
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;

    TaskStatus status() const { return status_.load(std::memory_order_acquire); }
    bool done() const { return status() != TaskStatus::Pending; }
    void MarkObserved() { observed_.store(true, std::memory_order_relaxed); }
    std::exception_ptr error() const { return status() == TaskStatus::Faulted ? error_ : nullptr; }

    // Takes `r` to resume at completion and returns true; returns false (leaving `r`)
    // when the task has already ended.
    bool AddWaiter(Resumer& r);
    // Runs `callback` on the main thread at completion, or now (inline on the main
    // thread, else posted) when the task has already ended.
    void AddCallback(std::function<void()> callback);

    bool TrySetException(std::exception_ptr error);
    bool TrySetCanceled();
    // The producer is gone without completing: cancel, destroy waiting coroutines,
    // drop pending callbacks.
    void Abandon();
    // For a task that did not succeed: rethrows its fault, throws OperationCanceled,
    // or std::logic_error while pending.
    [[noreturn]] void ThrowFailure() const;

protected:
    template <class Write>
    bool TryComplete(TaskStatus status, Write&& write) {
        std::vector<Continuation> ready;
        {
            std::lock_guard lock(mutex_);
            if (status_.load(std::memory_order_relaxed) != TaskStatus::Pending) return false;
            write();
            status_.store(status, std::memory_order_release);
            ready.swap(continuations_);
        }
        Dispatch(ready);
        return true;
    }

private:
    void Dispatch(std::vector<Continuation>& ready);

    std::shared_ptr<MainQueueCore> core_;
    std::mutex mutex_;
    std::atomic<TaskStatus> status_{TaskStatus::Pending};
    std::atomic<bool> observed_{false};
    std::exception_ptr error_;
    std::vector<Continuation> continuations_;
};

template <class T>
class TaskState final : public TaskStateBase {
public:
    using TaskStateBase::TaskStateBase;
    template <class U>
    bool TrySetValue(U&& value) {
        return TryComplete(TaskStatus::Succeeded, [&] { value_.emplace(std::forward<U>(value)); });
    }
    const T& value() const { return *value_; }

private:
    std::optional<T> value_;
};

template <>
class TaskState<void> final : public TaskStateBase {
public:
    using TaskStateBase::TaskStateBase;
    bool TrySetValue() {
        return TryComplete(TaskStatus::Succeeded, [] {});
    }
};

// Held by every copy of a TaskCompletionSource; the last one to go abandons a task
// that was never completed.
struct ProducerToken {
    explicit ProducerToken(std::shared_ptr<TaskStateBase> s) : state(std::move(s)) {}
    ~ProducerToken() { state->Abandon(); }
    std::shared_ptr<TaskStateBase> state;
};

bool IsCancellation(const std::exception_ptr& error);

template <class T>
struct ResultRef {
    using type = const T&;
};
template <>
struct ResultRef<void> {
    using type = void;
};
void ReportRepeatedCompletion(const char* call);

template <class T>
struct TaskAwaiter {
    std::shared_ptr<TaskState<T>> state;
    bool await_ready() const noexcept { return state->done(); }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) {
        Resumer r(h, &h.promise());
        if (state->AddWaiter(r)) return true;  // may already be resuming elsewhere: touch nothing
        r.Release();
        return false;
    }
    T await_resume() const {
        if (state->status() != TaskStatus::Succeeded) state->ThrowFailure();
        if constexpr (!std::is_void_v<T>) return state->value();
    }
};

struct BindOwnerAwaiter {
    PromiseBase* promise;
    bool await_ready() const noexcept { return promise->OwnerAlive(); }
    void await_suspend(std::coroutine_handle<> h) noexcept {
        promise->ownerGone = true;
        h.destroy();
    }
    void await_resume() const noexcept {}
};

template <class T>
class TaskPromiseBase : public PromiseBase {
public:
    TaskPromiseBase() : state_(std::make_shared<TaskState<T>>(CurrentQueueCore())) {}
    ~TaskPromiseBase() {
        if (finished || !state_) return;
        if (ownerGone) state_->TrySetCanceled();
        else state_->Abandon();
    }
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;

    std::suspend_never initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error_ = std::current_exception(); }

    template <class U>
    TaskAwaiter<U> await_transform(Task<U> task) {
        if (!task.state_) throw std::invalid_argument("awaiting an empty Task");
        task.state_->MarkObserved();
        return TaskAwaiter<U>{std::move(task.state_)};
    }
    BindOwnerAwaiter await_transform(OwnerBinding binding) noexcept {
        owner = std::move(binding.owner);
        bound = true;
        return BindOwnerAwaiter{this};
    }

protected:
    std::shared_ptr<TaskState<T>> state_;
    std::exception_ptr error_;
};

template <class T>
class TaskPromise final : public TaskPromiseBase<T> {
public:
    Task<T> get_return_object();
    template <class U = T>
    void return_value(U&& value) {
        value_.emplace(std::forward<U>(value));
    }
    auto final_suspend() noexcept {
        struct Final {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<TaskPromise> h) noexcept {
                TaskPromise& p = h.promise();
                auto state = std::move(p.state_);
                auto error = std::move(p.error_);
                std::optional<T> value = std::move(p.value_);
                p.finished = true;
                h.destroy();  // the frame is gone before any awaiter runs
                if (error) {
                    if (IsCancellation(error)) state->TrySetCanceled();
                    else state->TrySetException(error);
                } else {
                    state->TrySetValue(std::move(*value));
                }
            }
            void await_resume() const noexcept {}
        };
        return Final{};
    }

private:
    std::optional<T> value_;
};

template <>
class TaskPromise<void> final : public TaskPromiseBase<void> {
public:
    Task<void> get_return_object();
    void return_void() noexcept {}
    auto final_suspend() noexcept {
        struct Final {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<TaskPromise> h) noexcept {
                TaskPromise& p = h.promise();
                auto state = std::move(p.state_);
                auto error = std::move(p.error_);
                p.finished = true;
                h.destroy();
                if (error) {
                    if (IsCancellation(error)) state->TrySetCanceled();
                    else state->TrySetException(error);
                } else {
                    state->TrySetValue();
                }
            }
            void await_resume() const noexcept {}
        };
        return Final{};
    }
};

}  // namespace detail

template <class T>
class Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using value_type = T;

    // An empty handle: valid() is false; awaiting it faults the awaiting coroutine.
    Task() = default;

    bool valid() const { return static_cast<bool>(state_); }
    TaskStatus status() const { return state_ ? state_->status() : TaskStatus::Pending; }
    // True once the task has ended in any way (value, fault or cancellation).
    bool IsCompleted() const { return status() != TaskStatus::Pending; }
    bool IsCompletedSuccessfully() const { return status() == TaskStatus::Succeeded; }
    bool IsFaulted() const { return status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return status() == TaskStatus::Canceled; }

    // The value of a task that succeeded. Observes the task. A faulted task rethrows
    // its exception, a canceled one throws OperationCanceled, a pending (or empty) one
    // std::logic_error.
    typename detail::ResultRef<T>::type Result() const {
        if (!state_) throw std::logic_error("Result of an empty Task");
        state_->MarkObserved();
        if (state_->status() != TaskStatus::Succeeded) state_->ThrowFailure();
        if constexpr (!std::is_void_v<T>) return state_->value();
    }
    // The fault of a faulted task (null otherwise). Observes the task.
    std::exception_ptr Exception() const {
        if (!state_) return nullptr;
        state_->MarkObserved();
        return state_->error();
    }

    // Calls `fn(task)` on the main thread once the task has ended: inline when that
    // happens on the main thread (or now, when it already has), else at the next
    // queue phase. Observes the task. Exceptions from `fn` are logged.
    void ContinueWith(std::function<void(const Task&)> fn) const { Continue({}, false, std::move(fn)); }
    // The same, skipped when `owner` is gone (or being destroyed) by then.
    void ContinueWith(Object& owner, std::function<void(const Task&)> fn) const {
        Continue(Ref<Object>(&owner), true, std::move(fn));
    }

    // Already-ended tasks, for services that answer at once.
    template <class U>
    static Task FromResult(U&& value)
        requires(!std::is_void_v<T>)
    {
        Task t(MakeState());
        t.state_->TrySetValue(std::forward<U>(value));
        return t;
    }
    static Task Completed()
        requires std::is_void_v<T>
    {
        Task t(MakeState());
        t.state_->TrySetValue();
        return t;
    }
    static Task FromException(std::exception_ptr error) {
        Task t(MakeState());
        t.state_->TrySetException(std::move(error));
        return t;
    }
    static Task FromCanceled() {
        Task t(MakeState());
        t.state_->TrySetCanceled();
        return t;
    }

private:
    friend class detail::TaskPromise<T>;
    template <class>
    friend class detail::TaskPromiseBase;
    friend class TaskCompletionSource<T>;

    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}
    static std::shared_ptr<detail::TaskState<T>> MakeState() {
        return std::make_shared<detail::TaskState<T>>(detail::CurrentQueueCore());
    }
    void Continue(Ref<Object> owner, bool bound, std::function<void(const Task&)> fn) const {
        if (!state_ || !fn) return;
        state_->MarkObserved();
        std::weak_ptr<detail::TaskState<T>> weak = state_;
        state_->AddCallback([weak, owner = std::move(owner), bound, fn = std::move(fn)] {
            auto state = weak.lock();
            if (!state) return;
            if (bound) {
                Object* o = owner.get();
                if (!o || o->destroyRequested()) return;
            }
            fn(Task(std::move(state)));
        });
    }

    std::shared_ptr<detail::TaskState<T>> state_;
};

namespace detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() {
    return Task<T>(this->state_);
}
inline Task<void> TaskPromise<void>::get_return_object() { return Task<void>(this->state_); }
}  // namespace detail

}  // namespace engine
