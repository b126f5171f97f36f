#include "v-liveops-modules/Code/Utils/Connectivity/InternetConnectionCheckerTool.h"

#include <chrono>

#include "v-liveops-modules/Code/Utils/Connectivity/CurlHttpProbe.h"
#include "engine/core/World.h"

namespace liveops {

namespace {

bool IsSuccess(const std::optional<int>& status) { return status && *status >= 200 && *status <= 299; }

double MonotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

InternetConnectionCheckerTool::InternetConnectionCheckerTool(engine::World& /*world*/)
    : probe_(std::make_shared<CurlHttpProbe>()), clock_(&MonotonicSeconds) {}

InternetConnectionCheckerTool::~InternetConnectionCheckerTool() { ReapFinished(true); }

InternetConnectionCheckerTool& InternetConnectionCheckerTool::Current() {
    return engine::World::Current().Service<InternetConnectionCheckerTool>();
}

engine::Task<bool> InternetConnectionCheckerTool::CheckIfOnline(std::string address, engine::CancellationToken token) {
    if (token.IsCancellationRequested()) return engine::Task<bool>::FromResult(false);
    ReapFinished(false);

    engine::TaskCompletionSource<bool> tcs;
    engine::Task<bool> task = tcs.Task();
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    auto finished = std::make_shared<std::atomic<bool>>(false);
    // The registration goes with the request, so a long-lived token does not collect one
    // callback per request.
    auto registration = std::make_shared<engine::CancellationRegistration>(
        token.Register([cancelled] { cancelled->store(true, std::memory_order_release); }));
    std::shared_ptr<IHttpProbe> probe;
    int timeOut = 0;
    {
        std::lock_guard lock(mutex_);
        probe = probe_;
        timeOut = timeOut_;
    }
    std::thread thread([probe, address = std::move(address), timeOut, cancelled, finished, registration, tcs]() mutable {
        const bool online = IsSuccess(probe->Get(address, timeOut, *cancelled));
        registration->Dispose();
        tcs.TrySetResult(online && !cancelled->load(std::memory_order_acquire));
        finished->store(true, std::memory_order_release);
    });
    std::lock_guard lock(requestsMutex_);
    requests_.push_back(Request{std::move(thread), finished, cancelled});
    return task;
}

std::optional<bool> InternetConnectionCheckerTool::FreshCachedValue() {
    std::lock_guard lock(mutex_);
    if (!cachedLastTime_) return std::nullopt;  // no completed check yet
    const double age = clock_() - *cachedLastTime_;
    const double validFor = cachedResponse_ ? timeBetweenPositiveChecks_ : timeBetweenNegativeChecks_;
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
    if (!tcs_ || tcs_->Task().IsCompleted()) tcs_.emplace();
}

void InternetConnectionCheckerTool::Record(bool result) {
    std::optional<engine::TaskCompletionSource<bool>> pending;
    {
        std::lock_guard lock(mutex_);
        cachedResponse_ = result;
        cachedLastTime_ = clock_();
        pending = tcs_;
    }
    // Outside the lock: waiters may resume inline and read the cache.
    if (pending) pending->TrySetResult(result);
}

engine::Task<bool> InternetConnectionCheckerTool::Check(engine::CancellationToken token, bool forceCheck) {
    if (!forceCheck) {
        if (auto pending = PendingCheck()) {
            engine::Task<bool> inProgress = pending->Task();
            co_await inProgress;
        }
        if (std::optional<bool> cached = FreshCachedValue()) co_return *cached;
    }
    EnsurePendingCheck();
    for (const std::string& address : testUrls()) {
        engine::Task<bool> probe = CheckIfOnline(address, token);
        if (co_await probe) {
            Record(true);
            co_return true;
        }
    }
    Record(false);
    co_return false;
}

bool InternetConnectionCheckerTool::CheckInstant() {
    EnsurePendingCheck();  // made here: a completion source belongs to its maker's thread
    std::shared_ptr<IHttpProbe> probe;
    int timeOut = 0;
    std::array<std::string, 2> urls;
    {
        std::lock_guard lock(mutex_);
        probe = probe_;
        timeOut = timeOut_;
        urls = testUrls_;
    }
    bool result = false;
    std::thread worker([&] {
        const std::atomic<bool> never{false};
        for (const std::string& address : urls) {
            if (IsSuccess(probe->Get(address, timeOut, never))) {
                result = true;
                break;
            }
        }
        Record(result);
    });
    worker.join();
    return result;
}

bool InternetConnectionCheckerTool::GetCachedValue() const {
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
    ReapFinished(false);
    std::lock_guard lock(requestsMutex_);
    return requests_.size();
}

void InternetConnectionCheckerTool::ReapFinished(bool all) {
    std::vector<Request> done;
    {
        std::lock_guard lock(requestsMutex_);
        for (auto it = requests_.begin(); it != requests_.end();) {
            if (all || it->finished->load(std::memory_order_acquire)) {
                done.push_back(std::move(*it));
                it = requests_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // The run is ending: abort what still runs rather than wait out its time-out.
    if (all)
        for (Request& r : done) r.cancelled->store(true, std::memory_order_release);
    for (Request& r : done)
        if (r.thread.joinable()) r.thread.join();
}

}  // namespace liveops
