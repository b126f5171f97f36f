#pragma once
// Turns the ad service's closes, gate refusals and show errors into analytics events,
// three per occurrence, the most specific first ("Ad_Displayed_IV_<placement>",
// "Ad_Displayed_IV", "Ad_Displayed"). An advert counts as displayed when it closes; the
// placement of a close or an error is the displayer's last requested one. A kind whose
// callbacks (or displayer) are not bound sends nothing. Listens from its creation to
// its destruction.
#include <string>
#include <vector>

#include "v-liveops-modules/Code/Data/Cloud/Analytics/ICloudAnalytics.h"
#include "v-liveops-modules/Code/Monetization/Ads/Callbacks/IAdsAOACallbacks.h"
#include "v-liveops-modules/Code/Monetization/Ads/Callbacks/IAdsIVCallbacks.h"
#include "v-liveops-modules/Code/Monetization/Ads/Callbacks/IAdsRVCallbacks.h"
#include "v-liveops-modules/Code/Monetization/Ads/Displayer/IAdsAOADisplayer.h"
#include "v-liveops-modules/Code/Monetization/Ads/Displayer/IAdsIVDisplayer.h"
#include "v-liveops-modules/Code/Monetization/Ads/Displayer/IAdsRVDisplayer.h"
#include "v-liveops-modules/Code/Monetization/Ads/Manager/IAdsManager.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class CloudAnalytics_Ads : public engine::Component {
    NIVALOR_COMPONENT(CloudAnalytics_Ads, engine::Component)
public:
    static void Describe(engine::TypeDescriber<CloudAnalytics_Ads>& f) {
        f.inject("adsIVCallbacks", &CloudAnalytics_Ads::adsIVCallbacks, engine::InjectMode::Optional);
        f.inject("adsIVDisplayer", &CloudAnalytics_Ads::adsIVDisplayer, engine::InjectMode::Optional);
        f.inject("adsRVCallbacks", &CloudAnalytics_Ads::adsRVCallbacks, engine::InjectMode::Optional);
        f.inject("adsRVDisplayer", &CloudAnalytics_Ads::adsRVDisplayer, engine::InjectMode::Optional);
        f.inject("adsAOACallbacks", &CloudAnalytics_Ads::adsAOACallbacks, engine::InjectMode::Optional);
        f.inject("adsAOADisplayer", &CloudAnalytics_Ads::adsAOADisplayer, engine::InjectMode::Optional);
        f.inject("adsManager", &CloudAnalytics_Ads::adsManager, engine::InjectMode::Optional);
        f.inject("cloudAnalytics", &CloudAnalytics_Ads::cloudAnalytics, engine::InjectMode::Optional);
    }

    void Awake() override;

    IAdsIVCallbacks* adsIVCallbacks = nullptr;
    IAdsIVDisplayer* adsIVDisplayer = nullptr;
    IAdsRVCallbacks* adsRVCallbacks = nullptr;
    IAdsRVDisplayer* adsRVDisplayer = nullptr;
    IAdsAOACallbacks* adsAOACallbacks = nullptr;
    IAdsAOADisplayer* adsAOADisplayer = nullptr;
    IAdsManager* adsManager = nullptr;  // not used
    ICloudAnalytics* cloudAnalytics = nullptr;

private:
    // Sends family + "_" + kind + "_" + placement, family + "_" + kind, family.
    void SendFamily(const std::string& family, const std::string& kind, const std::string& placement);
    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace liveops
