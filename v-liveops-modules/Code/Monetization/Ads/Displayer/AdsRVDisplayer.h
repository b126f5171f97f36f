#pragma once
// Rewarded displayer base: the gate (initialised and loaded, else "NotCached") and the
// wait that turns the advert's events into the result the game reads.
//
// The wait completes true when the reward is earned, false on a show error or when the
// advert closes without a reward: after the close it still accepts a reward that the
// SDK sends up to `rewardAfterCloseMs` (real time) later, then completes false. Only
// one rewarded show is pending at a time, and a wait takes a reward only after its own
// advert has opened, so it never takes a reward meant for another advert.
#include <cstdint>
#include <memory>
#include <string>

#include "v-liveops-modules/Code/Monetization/Ads/Callbacks/IAdsRVCallbacks.h"
#include "v-liveops-modules/Code/Monetization/Ads/Displayer/AdsDisplayerBase.h"
#include "v-liveops-modules/Code/Monetization/Ads/Displayer/IAdsRVDisplayer.h"

namespace liveops {

class AdsRVDisplayer : public AdsDisplayerBase, public IAdsRVDisplayer {
    NIVALOR_COMPONENT(AdsRVDisplayer, AdsDisplayerBase)
public:
    IAdsRVCallbacks* rvCallbacks = nullptr;
    // How long after a close without a reward a late reward still counts, in ms.
    int32_t rewardAfterCloseMs = 1000;

    static void Describe(engine::TypeDescriber<AdsRVDisplayer>& f) {
        f.inject("rvCallbacks", &AdsRVDisplayer::rvCallbacks, engine::InjectMode::Required);
        f.field("rewardAfterCloseMs", &AdsRVDisplayer::rewardAfterCloseMs);
    }

    // Not initialised → false (no report); loaded → true; otherwise "NotCached".
    bool CanDisplayAd(const std::string& placement) override;
    // A rewarded show is waiting for its outcome.
    bool ShowPending() const { return pending_ != nullptr; }
    void OnDestroy() override;

protected:
    // Calls the SDK's show and waits for the outcome (see above). Completes false at
    // once while another show is pending.
    engine::Task<bool> DisplayAndWait(std::string placement);
    // The outcome of the last finished wait, for the trace: "rewarded", "no_reward",
    // "failed" or "busy".
    const std::string& lastWaitOutcome() const { return lastWaitOutcome_; }

private:
    struct Wait;
    std::shared_ptr<Wait> pending_;
    std::string lastWaitOutcome_;
};

}  // namespace liveops
