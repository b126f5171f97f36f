#pragma once
// Base of the per-kind callbacks adapters: they start mapping the SDK's events (and
// make their first load) only after the ad service has started successfully.
#include "v-liveops-modules/Code/Monetization/Ads/Callbacks/IAdsCallbacks.h"
#include "v-liveops-modules/Code/Monetization/Ads/Initializer/IAdsInitializer.h"
#include "engine/event/Event.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class AdsCallbacksBase : public engine::Component, public IAdsCallbacks {
    NIVALOR_COMPONENT(AdsCallbacksBase, engine::Component)
public:
    IAdsInitializer* adsInitializer = nullptr;

    static void Describe(engine::TypeDescriber<AdsCallbacksBase>& f) {
        f.inject("adsInitializer", &AdsCallbacksBase::adsInitializer, engine::InjectMode::Required);
    }

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Subscription initSuccess_;
};

}  // namespace liveops
