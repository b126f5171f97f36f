#pragma once
// App-open displayer base: the gate (initialised and loaded, never reported) and the
// wait that turns the advert's close (true) or show error (false) into a result.
#include <memory>
#include <vector>

#include "v-liveops-modules/Code/Monetization/Ads/Callbacks/IAdsAOACallbacks.h"
#include "v-liveops-modules/Code/Monetization/Ads/Displayer/AdsDisplayerBase.h"
#include "v-liveops-modules/Code/Monetization/Ads/Displayer/IAdsAOADisplayer.h"

namespace liveops {

class AdsAOADisplayer : public AdsDisplayerBase, public IAdsAOADisplayer {
    NIVALOR_COMPONENT(AdsAOADisplayer, AdsDisplayerBase)
public:
    IAdsAOACallbacks* aoaCallbacks = nullptr;

    static void Describe(engine::TypeDescriber<AdsAOADisplayer>& f) {
        f.inject("aoaCallbacks", &AdsAOADisplayer::aoaCallbacks, engine::InjectMode::Required);
    }

    bool CanDisplayAd(const std::string& placement) override;
    void OnDestroy() override;

protected:
    // Calls the SDK's show and completes with the first close (true) or show error
    // (false) after it. One wait per call; a wait ends with its displayer.
    engine::Task<bool> DisplayAndWait(std::string placement);

private:
    struct Wait;
    std::vector<std::shared_ptr<Wait>> waits_;
};

}  // namespace liveops
