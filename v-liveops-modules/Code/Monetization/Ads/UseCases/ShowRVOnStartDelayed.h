#pragma once
// Shows one rewarded advert shortly after the component starts: waits `showAdDelay`
// seconds, then asks the gate after 1 s, 2 s, 3 s, ... more until it opens, awaits the
// show and logs its result. The wait ends with the component.
#include <cstdint>
#include <string>

#include "v-liveops-modules/Code/Monetization/Ads/Displayer/IAdsRVDisplayer.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class ShowRVOnStartDelayed : public engine::Component {
    NIVALOR_COMPONENT(ShowRVOnStartDelayed, engine::Component)
public:
    IAdsRVDisplayer* adsRVDisplayer = nullptr;
    float showAdDelay = 2.f;
    std::string placementName = "Default";
    int32_t delayRate = 1;  // grows by one after every wait

    static void Describe(engine::TypeDescriber<ShowRVOnStartDelayed>& f) {
        f.inject("adsRVDisplayer", &ShowRVOnStartDelayed::adsRVDisplayer, engine::InjectMode::Required);
        f.field("showAdDelay", &ShowRVOnStartDelayed::showAdDelay);
        f.field("placementName", &ShowRVOnStartDelayed::placementName);
    }

    void Start() override;
    void OnDestroy() override;

private:
    engine::Task<void> ShowWhenAllowed();
    engine::CancellationTokenSource lifetime_;
    engine::Task<void> routine_;
};

}  // namespace liveops
