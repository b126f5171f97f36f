#pragma once
// Tells whether the internet can be reached by fetching two test addresses over HTTP,
// in order, and keeps the last result. One per run (a World service), shared by every
// caller of that run.
//
// The test addresses are settings: the defaults are a captive-portal test file over
// plain HTTP and a search engine's home page over HTTPS. Tests and headless runs set
// loopback addresses (SetTestUrls) before anything checks.
//
// Requests run one after another on one worker thread owned by the tool (started at the
// first request, joined when the tool goes); the awaitable operations are main-thread
// only and resume there. The shared state (the cached result, its time, the check in
// progress) is guarded by a mutex, because the setters may be called from any thread.
#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "v-liveops-modules/Code/Utils/Connectivity/IHttpProbe.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"

namespace engine {
class World;
}

namespace liveops {

class InternetConnectionCheckerTool {
public:
    static constexpr int kDefaultTimeOutMs = 5000;
    static constexpr float kDefaultTimeBetweenPositiveChecks = 5.f;
    static constexpr float kDefaultTimeBetweenNegativeChecks = 0.5f;
    static constexpr const char* kDefaultTestUrls[2] = {"http://detectportal.firefox.com/success.txt",
                                                        "https://www.google.com/"};

    explicit InternetConnectionCheckerTool(engine::World& world);
    ~InternetConnectionCheckerTool();
    InternetConnectionCheckerTool(const InternetConnectionCheckerTool&) = delete;
    InternetConnectionCheckerTool& operator=(const InternetConnectionCheckerTool&) = delete;

    // The current world's tool.
    static InternetConnectionCheckerTool& Current();

    // Online or not. Unless `forceCheck`: waits for a check in progress, then answers
    // from the cache while the last result is younger than its validity (positive or
    // negative). Otherwise tries the addresses in order and records the result. A
    // check costs one request while the first address answers, and up to two
    // time-outs while offline. Never fails: every error is a negative result. A check
    // whose token is cancelled before it ends answers false and records nothing (the
    // cache keeps the last real result; callers waiting on it go on).
    engine::Task<bool> Check(engine::CancellationToken token, bool forceCheck);
    // True when `address` answers GET with a status from 200 to 299 within the
    // time-out; false on any other status or any error, cancellation included. The
    // request is queued for the worker thread; a request cancelled while it waits is
    // never sent.
    engine::Task<bool> CheckIfOnline(std::string address, engine::CancellationToken token);

    // The result of the last completed check (false before the first).
    bool GetCachedValue() const;

    void SetTimeOut(int milliseconds);
    void SetTimeBetweenNegativeChecks(float seconds);
    void SetTimeBetweenPositiveChecks(float seconds);
    int timeOut() const;

    // The two addresses, tried in this order.
    void SetTestUrls(std::array<std::string, 2> urls);
    std::array<std::string, 2> testUrls() const;

    // The HTTP client (default: libcurl). Tests may put a fake in its place.
    void SetHttpProbe(std::shared_ptr<IHttpProbe> probe);
    // The clock for the cache's age, in seconds (default: a monotonic clock, so that a
    // change of the wall clock cannot make a result stick or expire).
    void SetClock(std::function<double()> clock);

    // Requests queued or running (for tests).
    size_t requestsInFlight();
    // Worker threads the tool has started over its life (for tests: at most one).
    int workersStarted() const;

private:
    struct Request {
        std::string address;
        int timeOut = 0;
        std::shared_ptr<IHttpProbe> probe;
        std::shared_ptr<std::atomic<bool>> cancelled;
        std::shared_ptr<engine::CancellationRegistration> registration;
        engine::TaskCompletionSource<bool> tcs;
    };

    // Shortcut of an unforced check: the cached answer while it is still valid.
    std::optional<bool> FreshCachedValue();
    std::optional<engine::TaskCompletionSource<bool>> PendingCheck();
    void EnsurePendingCheck();
    void Record(bool result);
    // Ends the pending check without recording (a cancelled check).
    void ReleasePendingCheck();
    void WorkerLoop();

    mutable std::mutex mutex_;
    int timeOut_ = kDefaultTimeOutMs;
    float timeBetweenPositiveChecks_ = kDefaultTimeBetweenPositiveChecks;
    float timeBetweenNegativeChecks_ = kDefaultTimeBetweenNegativeChecks;
    bool cachedResponse_ = false;
    std::optional<double> cachedLastTime_;
    std::array<std::string, 2> testUrls_{kDefaultTestUrls[0], kDefaultTestUrls[1]};
    std::optional<engine::TaskCompletionSource<bool>> tcs_;
    std::shared_ptr<IHttpProbe> probe_;
    std::function<double()> clock_;

    std::mutex requestsMutex_;
    std::condition_variable requestsReady_;
    std::deque<Request> requests_;                        // waiting for the worker
    std::shared_ptr<std::atomic<bool>> runningCancelled_;  // the request being sent, if any
    bool stopping_ = false;
    std::atomic<int> workersStarted_{0};
    std::thread worker_;
};

}  // namespace liveops
