/*
 * Answers whether the test addresses can be fetched, turning blocking probe calls into awaitable
 * tasks. Check consults the pending check and the cache, then hands the addresses in turn to
 * CheckIfOnline, which queues a Request that WorkerLoop sends and answers through its completion
 * source. Record stores the outcome and wakes callers waiting on the pending check;
 * ReleasePendingCheck wakes them without storing. mutex_ guards the settings, the cache and the
 * pending check, requestsMutex_ guards the queue and the running request, and the two are not held
 * together.
 */
#include "v-liveops-modules/Code/Utils/Connectivity/InternetConnectionCheckerTool.h"

#include <chrono>

#include "v-liveops-modules/Code/Utils/Connectivity/CurlHttpProbe.h"
#include "engine/core/World.h"

namespace liveops {

namespace {

// A missing status counts as failure, and so does a redirect: 204 passes, 302 and nullopt do not.
bool IsSuccess(const std::optional<int>& status) { return status && *status >= 200 && *status <= 299; }

double MonotonicSeconds() {
    using namespace std::chrono;
    // The steady clock's epoch is arbitrary, so only differences between two readings mean
    // anything.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

InternetConnectionCheckerTool::InternetConnectionCheckerTool(engine::World& /*world*/)
    : probe_(std::make_shared<CurlHttpProbe>()), clock_(&MonotonicSeconds) {}

InternetConnectionCheckerTool::~InternetConnectionCheckerTool() {
    {
        // The run is ending: abort what still runs or waits rather than sit out its
        // time-out; the worker answers every queued request negative and ends.
        std::lock_guard lock(requestsMutex_);
        stopping_ = true;
        if (runningCancelled_) runningCancelled_->store(true, std::memory_order_release);
        for (Request& r : requests_) r.cancelled->store(true, std::memory_order_release);
    }
    // Notify and join come after the lock is released: the worker needs requestsMutex_ to drain
    // the queue, so joining while holding it would deadlock.
    requestsReady_.notify_all();
    if (worker_.joinable()) worker_.join();
}

InternetConnectionCheckerTool& InternetConnectionCheckerTool::Current() {
    return engine::World::Current().Service<InternetConnectionCheckerTool>();
}

engine::Task<bool> InternetConnectionCheckerTool::CheckIfOnline(std::string address, engine::CancellationToken token) {
    if (token.IsCancellationRequested()) return engine::Task<bool>::FromResult(false);

    Request request;
    request.address = std::move(address);
    // Shared by the request, the token's callback, the worker and the destructor, so the flag
    // stays valid for whichever of them uses it last.
    request.cancelled = std::make_shared<std::atomic<bool>>(false);
    // The registration goes with the request, so a long-lived token does not collect one
    // callback per request.
    request.registration = std::make_shared<engine::CancellationRegistration>(
        token.Register([cancelled = request.cancelled] { cancelled->store(true, std::memory_order_release); }));
    {
        // The probe and time-out are copied into the request, so a later setter call affects only
        // requests made after it, and a replaced probe lives on until its last request is done.
        std::lock_guard lock(mutex_);
        request.probe = probe_;
        request.timeOut = timeOut_;
    }
    // The task must be taken before the request is moved into the queue, since its completion
    // source goes with it.
    engine::Task<bool> task = request.tcs.Task();
    {
        std::lock_guard lock(requestsMutex_);
        requests_.push_back(std::move(request));
        // Testing and starting the thread under requestsMutex_ keeps two callers from both
        // starting one. The new worker blocks on the same mutex until this scope ends, and then
        // finds the request queued.
        if (!worker_.joinable()) {
            ++workersStarted_;
            worker_ = std::thread([this] { WorkerLoop(); });
        }
    }
    requestsReady_.notify_one();
    return task;
}

void InternetConnectionCheckerTool::WorkerLoop() {
    for (;;) {
        // Taken by move only: a completion source made on this thread would look for a
        // world here, off the main thread.
        std::optional<Request> request;
        {
            std::unique_lock lock(requestsMutex_);
            requestsReady_.wait(lock, [this] { return stopping_ || !requests_.empty(); });
            // The queue is tested rather than stopping_, so requests still waiting at shutdown are
            // answered before the thread ends and no awaiting caller is left hanging.
            if (requests_.empty()) return;  // stopping, nothing left to answer
            request.emplace(std::move(requests_.front()));
            requests_.pop_front();
            // Set under the same lock as the removal from the queue, so the destructor finds each
            // unfinished request either in requests_ or here and can cancel it.
            runningCancelled_ = request->cancelled;
        }
        std::atomic<bool>& cancelled = *request->cancelled;
        const bool online = !cancelled.load(std::memory_order_acquire) &&
                            IsSuccess(request->probe->Get(request->address, request->timeOut, cancelled));
        // Detaches the callback from the token as soon as the probe has returned; a cancellation
        // after this point no longer reaches the flag.
        request->registration->Dispose();
        {
            std::lock_guard lock(requestsMutex_);
            runningCancelled_.reset();
        }
        // The flag is read again because a cancellation may arrive after the probe has succeeded;
        // the answer is then still false. The result is set outside the lock, so continuations do
        // not run while requestsMutex_ is held.
        request->tcs.TrySetResult(online && !cancelled.load(std::memory_order_acquire));
    }
}

std::optional<bool> InternetConnectionCheckerTool::FreshCachedValue() {
    std::lock_guard lock(mutex_);
    if (!cachedLastTime_) return std::nullopt;  // no completed check yet
    // The clock is called with mutex_ held, so a function given to SetClock must not call back
    // into methods that take this lock.
    const double age = clock_() - *cachedLastTime_;
    const double validFor = cachedResponse_ ? timeBetweenPositiveChecks_ : timeBetweenNegativeChecks_;
    // The bound is exclusive: with the default 5 s for a positive result recorded at 100 s, a call
    // at 104.9 s gets the cached answer and one at 105 s does not.
    if (age < validFor) return cachedResponse_;
    return std::nullopt;
}

std::optional<engine::TaskCompletionSource<bool>> InternetConnectionCheckerTool::PendingCheck() {
    std::lock_guard lock(mutex_);
    if (tcs_ && !tcs_->Task().IsCompleted()) return tcs_;
    return std::nullopt;
}

void InternetConnectionCheckerTool::EnsurePendingCheck() {
    std::lock_guard lock(mutex_);
    // An unfinished source is kept, not replaced: a forced check that overlaps another shares it,
    // and callers already waiting on it are still woken.
    if (!tcs_ || tcs_->Task().IsCompleted()) tcs_.emplace();
}

void InternetConnectionCheckerTool::Record(bool result) {
    std::optional<engine::TaskCompletionSource<bool>> pending;
    {
        std::lock_guard lock(mutex_);
        // The cache is written before the waiters are woken, so those resuming in Check find the
        // fresh result and need no request of their own.
        cachedResponse_ = result;
        cachedLastTime_ = clock_();
        pending = tcs_;
    }
    // Outside the lock: waiters may resume inline and read the cache.
    if (pending) pending->TrySetResult(result);
}

void InternetConnectionCheckerTool::ReleasePendingCheck() {
    std::optional<engine::TaskCompletionSource<bool>> pending;
    bool cached = false;
    {
        std::lock_guard lock(mutex_);
        pending = tcs_;
        cached = cachedResponse_;
    }
    // Waiters do not use the value; they look at the cache again, which is unchanged.
    if (pending) pending->TrySetResult(cached);
}

engine::Task<bool> InternetConnectionCheckerTool::Check(engine::CancellationToken token, bool forceCheck) {
    if (!forceCheck) {
        if (auto pending = PendingCheck()) {
            engine::Task<bool> inProgress = pending->Task();
            co_await inProgress;
        }
        // If the awaited check was cancelled, the cache may be empty or too old; the caller then
        // falls through and runs its own check.
        if (std::optional<bool> cached = FreshCachedValue()) co_return *cached;
    }
    EnsurePendingCheck();
    // testUrls() returns a copy, so SetTestUrls during a check changes the next check and not this
    // loop, and mutex_ is not held across the awaits.
    for (const std::string& address : testUrls()) {
        engine::Task<bool> probe = CheckIfOnline(address, token);
        const bool online = co_await probe;
        // Tested before the result, because a false from a cancelled request says nothing about
        // the network and must not be recorded as offline.
        if (token.IsCancellationRequested()) break;
        if (online) {
            Record(true);
            co_return true;
        }
    }
    if (token.IsCancellationRequested()) {
        ReleasePendingCheck();
        co_return false;
    }
    Record(false);
    co_return false;
}

bool InternetConnectionCheckerTool::GetCachedValue() const {
    // Age is not considered here: the last result is returned even when FreshCachedValue would
    // reject it.
    std::lock_guard lock(mutex_);
    return cachedResponse_;
}

void InternetConnectionCheckerTool::SetTimeOut(int milliseconds) {
    std::lock_guard lock(mutex_);
    timeOut_ = milliseconds;
}

void InternetConnectionCheckerTool::SetTimeBetweenNegativeChecks(float seconds) {
    std::lock_guard lock(mutex_);
    timeBetweenNegativeChecks_ = seconds;
}

void InternetConnectionCheckerTool::SetTimeBetweenPositiveChecks(float seconds) {
    std::lock_guard lock(mutex_);
    timeBetweenPositiveChecks_ = seconds;
}

int InternetConnectionCheckerTool::timeOut() const {
    std::lock_guard lock(mutex_);
    return timeOut_;
}

void InternetConnectionCheckerTool::SetTestUrls(std::array<std::string, 2> urls) {
    std::lock_guard lock(mutex_);
    testUrls_ = std::move(urls);
}

std::array<std::string, 2> InternetConnectionCheckerTool::testUrls() const {
    std::lock_guard lock(mutex_);
    return testUrls_;
}

void InternetConnectionCheckerTool::SetHttpProbe(std::shared_ptr<IHttpProbe> probe) {
    std::lock_guard lock(mutex_);
    if (probe) probe_ = std::move(probe);
}

void InternetConnectionCheckerTool::SetClock(std::function<double()> clock) {
    std::lock_guard lock(mutex_);
    if (clock) clock_ = std::move(clock);
}

size_t InternetConnectionCheckerTool::requestsInFlight() {
    std::lock_guard lock(requestsMutex_);
    // The running request has already left the queue, so it is counted through its flag: two
    // waiting and one running give 3.
    return requests_.size() + (runningCancelled_ ? 1 : 0);
}

int InternetConnectionCheckerTool::workersStarted() const { return workersStarted_.load(); }

}  // namespace liveops
