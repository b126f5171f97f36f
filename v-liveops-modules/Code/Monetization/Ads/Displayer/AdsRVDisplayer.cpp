/*
 * Settles one rewarded show at a time from events that may come in different orders.
 * DisplayAndWait subscribes a Wait to reward, error, open and close, stores it in pending_ and
 * calls the SDK. A reward or an error completes it directly, while a close starts a grace timer so
 * that a late reward still counts. The outcome text is copied to lastWaitOutcome_ before the
 * caller resumes.
 */
#include "v-liveops-modules/Code/Monetization/Ads/Displayer/AdsRVDisplayer.h"

#include "engine/async/MainThread.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(AdsRVDisplayer)

// The pending show: its result, its subscriptions and the late-reward timer. Owned by
// the displayer only, so that destroying the displayer ends all of them and drops the
// waiting caller.
struct AdsRVDisplayer::Wait {
    engine::TaskCompletionSource<bool> tcs;
    engine::Subscription reward, error, opened, closed;
    // Kept from the time the timer is set, so that it can be cancelled without looking up the
    // service again, even during destruction.
    std::shared_ptr<engine::detail::MainQueueCore> queue;
    // Zero means that no timer is running.
    uint64_t timer = 0;
    bool completed = false;
    bool hasOpened = false;
    std::string outcome;

    // Covers a displayer destroyed during the grace period, when Complete has not run.
    ~Wait() {
        if (timer && queue) queue->CancelTimer(timer);
    }
    void Complete(bool value, std::string why) {
        // Marked first, and the result published last, because publishing resumes the waiting show
        // inline and that show resets pending_.
        completed = true;
        outcome = std::move(why);
        reward.Reset();
        error.Reset();
        opened.Reset();
        closed.Reset();
        if (timer && queue) queue->CancelTimer(timer);
        timer = 0;
        tcs.TrySetResult(value);  // resumes the waiting show inline
    }
};

bool AdsRVDisplayer::CanDisplayAd(const std::string& placement) {
    if (!adsManager || !adsManager->Initialized()) return false;
    if (adsManager->IsRVLoaded()) return true;
    DisplayAdAttempt(placement, "NotCached");
    return false;
}

// Dropping the sole owner ends the subscriptions and any timer without delivering a result.
void AdsRVDisplayer::OnDestroy() { pending_.reset(); }

engine::Task<bool> AdsRVDisplayer::DisplayAndWait(std::string placement) {
    co_await engine::BindOwner(*this);
    // Also refuses when there are no callbacks, since no event could then end the wait.
    if (pending_ || !rvCallbacks) {
        engine::Log::Debug("[ADS] RV show refused: another rewarded advert is still showing");
        lastWaitOutcome_ = "busy";
        co_return false;
    }
    auto wait = std::make_shared<Wait>();
    std::weak_ptr<Wait> weak = wait;
    // Milliseconds to seconds: 1500 becomes 1.5. The value is captured by the close handler, so a
    // later change affects only later shows.
    const double graceSeconds = rewardAfterCloseMs / 1000.0;
    wait->reward = rvCallbacks->OnRVRewardReceivedEvent().Subscribe([weak](bool completed) {
        auto w = weak.lock();
        if (!w || w->completed) return;
        // A reward before this advert's open or close belongs to an earlier show and must not pay
        // out for this one.
        if (!w->hasOpened) {
            engine::Log::Debug("[ADS] RV reward ignored: it came before this advert opened");
            return;
        }
        engine::Log::Debug("[ADS] RV Reward Received!");
        w->Complete(completed, completed ? "rewarded" : "no_reward");
    });
    wait->error = rvCallbacks->OnRVErrorEvent().Subscribe([weak](int32_t) {
        auto w = weak.lock();
        if (!w || w->completed) return;
        engine::Log::Debug("[ADS] RV Failed Received!");
        w->Complete(false, "failed");
    });
    wait->opened = rvCallbacks->OnRVOpenedEvent().Subscribe([weak] {
        if (auto w = weak.lock()) w->hasOpened = true;
    });
    wait->closed = rvCallbacks->OnRVClosedEvent().Subscribe([weak, graceSeconds] {
        auto w = weak.lock();
        // A non-zero timer means that a close was already seen; a second close must not start
        // another one.
        if (!w || w->completed || w->timer) return;
        // Lets a reward during the grace period count even if no opened event came.
        w->hasOpened = true;  // a close implies the advert was shown
        auto onTimeout = [weak] {
            auto t = weak.lock();
            if (!t || t->completed) return;
            // The timer has just fired, so its id is cleared to keep Complete from cancelling it.
            t->timer = 0;
            engine::Log::Debug("[ADS] RV closed without a reward");
            t->Complete(false, "no_reward");
        };
        // Zero or a negative grace settles the show at the close itself, so a reward arriving
        // afterwards is ignored.
        if (graceSeconds <= 0) {
            onTimeout();
            return;
        }
        auto& queue = engine::World::Current().Service<engine::MainThreadQueue>();
        w->queue = queue.core();
        // Runs in real time, so game time scaling does not stretch the grace period.
        w->timer = queue.AddRealTimeTimer(graceSeconds, onTimeout);
    });
    engine::Task<bool> done = wait->tcs.Task();
    // Must precede the SDK call: the handlers hold only weak pointers, and an event raised during
    // that call needs a living Wait.
    pending_ = std::move(wait);
    DisplayAdSDKCall(placement);
    const bool result = co_await done;
    // Acts only if pending_ is still this call's wait. The outcome is read before the reset
    // destroys it, and the reset lets the next show begin.
    if (pending_ && pending_ == weak.lock()) {
        lastWaitOutcome_ = pending_->outcome;
        pending_.reset();
    }
    co_return result;
}

}  // namespace liveops
