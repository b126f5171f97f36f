#pragma once
// Base of the ad service: display counters, the time since the last advert and the
// reload rule (a close or show error of an interstitial or rewarded advert asks for the
// next one). The SDK adapter answers the loaded and initialised questions and loads.
#include <cstdint>
#include <vector>

#include "v-liveops-modules/Code/Monetization/Ads/Callbacks/IAdsIVCallbacks.h"
#include "v-liveops-modules/Code/Monetization/Ads/Callbacks/IAdsRVCallbacks.h"
#include "v-liveops-modules/Code/Monetization/Ads/Displayer/IAdsAOADisplayer.h"
#include "v-liveops-modules/Code/Monetization/Ads/Displayer/IAdsIVDisplayer.h"
#include "v-liveops-modules/Code/Monetization/Ads/Displayer/IAdsRVDisplayer.h"
#include "v-liveops-modules/Code/Monetization/Ads/Manager/IAdsManager.h"
#include "engine/event/Event.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class AdsManagerBase : public engine::Component, public IAdsManager {
    NIVALOR_COMPONENT(AdsManagerBase, engine::Component)
public:
    // Each may be absent; what would listen to an absent one is skipped.
    IAdsIVCallbacks* interstitialCallbacks = nullptr;
    IAdsRVCallbacks* rewardedCallbacks = nullptr;
    IAdsAOADisplayer* adsAOADisplayer = nullptr;
    IAdsIVDisplayer* adsIVDisplayer = nullptr;
    IAdsRVDisplayer* adsRVDisplayer = nullptr;

    // Counters and stamps: they only grow, for as long as the manager lives.
    int32_t displayedIVAmount = 0;
    int32_t displayedRVAmount = 0;
    int32_t displayedAOAAmount = 0;
    // The game clock (see Now) at the last rewarded / interstitial request; 0 until then.
    int32_t lastTimeRVDisplayedInSeconds = 0;
    int32_t lastTimeIVDisplayedInSeconds = 0;

    static void Describe(engine::TypeDescriber<AdsManagerBase>& f) {
        f.inject("interstitialCallbacks", &AdsManagerBase::interstitialCallbacks, engine::InjectMode::Optional);
        f.inject("rewardedCallbacks", &AdsManagerBase::rewardedCallbacks, engine::InjectMode::Optional);
        f.inject("adsAOADisplayer", &AdsManagerBase::adsAOADisplayer, engine::InjectMode::Optional);
        f.inject("adsIVDisplayer", &AdsManagerBase::adsIVDisplayer, engine::InjectMode::Optional);
        f.inject("adsRVDisplayer", &AdsManagerBase::adsRVDisplayer, engine::InjectMode::Optional);
    }

    int DisplayedIVAmount() const override { return displayedIVAmount; }
    int DisplayedRVAmount() const override { return displayedRVAmount; }
    int DisplayedAOAAmount() const override { return displayedAOAAmount; }
    // max(now − last interstitial stamp, now − last rewarded stamp): the time since the
    // older of the two requests.
    int ElapsedTimeWithoutDisplayingAds() const override;

    // The ad clock: scaled game time since start (standing still while paused), rounded
    // to the nearest whole second with halves to even.
    static int32_t Now();

    void Awake() override;
    void OnDestroy() override;

protected:
    // Ask the SDK for one interstitial / one rewarded advert.
    virtual void OnLoadIV() = 0;
    virtual void OnLoadRV() = 0;

private:
    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace liveops
