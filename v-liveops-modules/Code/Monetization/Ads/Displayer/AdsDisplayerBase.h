#pragma once
// Base of the displayers: the last requested placement, the request and refusal
// events, and the `ad {kind, placement, result}` trace line of each show's outcome.
#include <string>
#include <string_view>

#include "v-liveops-modules/Code/Monetization/Ads/Displayer/IAdsDisplayer.h"
#include "v-liveops-modules/Code/Monetization/Ads/Manager/IAdsManager.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class AdsDisplayerBase : public engine::Component, public virtual IAdsDisplayer {
    NIVALOR_COMPONENT(AdsDisplayerBase, engine::Component)
public:
    IAdsManager* adsManager = nullptr;

    static void Describe(engine::TypeDescriber<AdsDisplayerBase>& f) {
        f.inject("adsManager", &AdsDisplayerBase::adsManager, engine::InjectMode::Required);
    }

    const std::string& LastDisplayedPlacement() const override { return lastDisplayedPlacement; }
    engine::Event<std::string>& OnDisplayAdEvent() override { return onDisplayAdEvent; }
    engine::Event<std::string, std::string>& OnDisplayAdAttemptEvent() override { return onDisplayAdAttemptEvent; }
    // Sets the last placement, then raises OnDisplayAdEvent.
    void BeforeDisplayAd(const std::string& placement) override;

    engine::Event<std::string> onDisplayAdEvent;
    engine::Event<std::string, std::string> onDisplayAdAttemptEvent;
    std::string lastDisplayedPlacement;

protected:
    // The SDK's show call of this kind.
    virtual void DisplayAdSDKCall(const std::string& placement) = 0;
    // Logs the refusal and raises OnDisplayAdAttemptEvent(placement, reason).
    void DisplayAdAttempt(const std::string& placement, const std::string& reason);
    // Emits `ad {kind, placement, result}` for the outcome of one DisplayAd.
    static void TraceShow(std::string_view kind, const std::string& placement, std::string_view result);
};

}  // namespace liveops
