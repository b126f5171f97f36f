#pragma once
// Shows one interstitial shortly after the component starts: waits `showAdDelay`
// seconds, then asks the gate after 1 s, 2 s, 3 s, ... more until it opens, and shows
// without waiting for the result. The wait ends with the component.
#include <cstdint>
#include <string>

#include "v-liveops-modules/Code/Monetization/Ads/Displayer/IAdsIVDisplayer.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class ShowIVOnStartDelayed : public engine::Component {
    NIVALOR_COMPONENT(ShowIVOnStartDelayed, engine::Component)
public:
    IAdsIVDisplayer* adsIVDisplayer = nullptr;
    float showAdDelay = 2.f;
    std::string placementName = "Default";
    int32_t delayRate = 1;  // grows by one after every wait

    static void Describe(engine::TypeDescriber<ShowIVOnStartDelayed>& f) {
        f.inject("adsIVDisplayer", &ShowIVOnStartDelayed::adsIVDisplayer, engine::InjectMode::Required);
        f.field("showAdDelay", &ShowIVOnStartDelayed::showAdDelay);
        f.field("placementName", &ShowIVOnStartDelayed::placementName);
    }

    void Start() override;
    void OnDestroy() override;

private:
    engine::Task<void> ShowWhenAllowed();
    engine::CancellationTokenSource lifetime_;
    engine::Task<void> routine_;
};

}  // namespace liveops
