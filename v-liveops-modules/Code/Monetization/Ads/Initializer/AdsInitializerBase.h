#pragma once
// Base of the SDK initialisers: the two outcome events and the once-only start.
#include "v-liveops-modules/Code/Monetization/Ads/Initializer/IAdsInitializer.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class AdsInitializerBase : public engine::Component, public IAdsInitializer {
    NIVALOR_COMPONENT(AdsInitializerBase, engine::Component)
public:
    bool Initialized() const override { return isInitialized(); }
    engine::Event<>& OnInitializeSuccessEvent() override { return onInitializeSuccessEvent; }
    engine::Event<>& OnInitializeFailedEvent() override { return onInitializeFailedEvent; }
    // Calls InitializeCustom when the SDK has not answered yet.
    void InitializeAds() override;
    // Raises OnInitializeSuccessEvent or OnInitializeFailedEvent.
    void OnInitializeAds(bool success) override;

    engine::Event<> onInitializeSuccessEvent;
    engine::Event<> onInitializeFailedEvent;

protected:
    virtual bool isInitialized() const = 0;
    virtual void setIsInitialized(bool value) = 0;
};

}  // namespace liveops
