/*
 * Turns app-open events into an awaitable result. DisplayAndWait creates a Wait, subscribes it to
 * close and error, stores it in waits_ and only then calls the SDK; the first event completes it
 * and resumes the caller. The handlers hold weak pointers, so waits_ alone keeps a pending show
 * alive.
 */
#include "v-liveops-modules/Code/Monetization/Ads/Displayer/AdsAOADisplayer.h"

#include <algorithm>

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Log.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(AdsAOADisplayer)

// One pending show: its result and its two subscriptions. Owned by the displayer only,
// so that destroying the displayer ends the subscriptions and drops the waiting caller.
struct AdsAOADisplayer::Wait {
    engine::TaskCompletionSource<bool> tcs;
    engine::Subscription closed, error;
    bool completed = false;

    void Complete(bool value) {
        // Set before the result is published, because TrySetResult runs the waiting code inline
        // and a further event must already find this wait finished.
        completed = true;
        closed.Reset();
        error.Reset();
        tcs.TrySetResult(value);  // resumes the waiting show inline
    }
};

bool AdsAOADisplayer::CanDisplayAd(const std::string&) {
    return adsManager && adsManager->Initialized() && adsManager->IsAOALoaded();
}

void AdsAOADisplayer::OnDestroy() { waits_.clear(); }

engine::Task<bool> AdsAOADisplayer::DisplayAndWait(std::string placement) {
    co_await engine::BindOwner(*this);
    // Without callbacks no event could end the wait, so it fails without calling the SDK.
    if (!aoaCallbacks) co_return false;
    auto wait = std::make_shared<Wait>();
    std::weak_ptr<Wait> weak = wait;
    wait->closed = aoaCallbacks->OnAOAClosedEvent().Subscribe([weak] {
        // The locked pointer also keeps the Wait alive through Complete, whose inline resumption
        // removes it from waits_.
        auto w = weak.lock();
        if (!w || w->completed) return;
        engine::Log::Debug("[ADS] AOA Closed Event received!");
        w->Complete(true);
    });
    wait->error = aoaCallbacks->OnAOAErrorEvent().Subscribe([weak](int32_t) {
        auto w = weak.lock();
        if (!w || w->completed) return;
        engine::Log::Debug("[ADS] AOA Failed Event received!");
        w->Complete(false);
    });
    // Taken before the pointer is moved into waits_, after which `wait` is empty.
    engine::Task<bool> done = wait->tcs.Task();
    // Stored before the SDK call, so a show that fails at once still finds its wait alive.
    waits_.push_back(std::move(wait));
    DisplayAdSDKCall(placement);
    const bool result = co_await done;
    // Removes only this call's entry; other pending shows stay.
    std::erase_if(waits_, [&weak](const std::shared_ptr<Wait>& w) { return w == weak.lock(); });
    co_return result;
}

}  // namespace liveops
