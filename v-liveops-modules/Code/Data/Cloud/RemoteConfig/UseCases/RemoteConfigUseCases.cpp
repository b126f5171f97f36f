/*
 * Ends the chain of readers and relays with three actions: showing an app-open advert, sending an
 * analytics event and setting an interstitial limit. Each action first tests its optional service
 * and does nothing without it.
 */
#include "v-liveops-modules/Code/Data/Cloud/RemoteConfig/UseCases/RemoteConfigUseCases.h"

#include "engine/async/Delay.h"
#include "engine/core/Log.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(DOShowAppOpenAdOnFetchBoolParameterOnCloudRemoteConfigInitialized)
NIVALOR_REGISTER_COMPONENT(SendTrackABTestEventOnFetchIntParameterOnCloudRemoteConfig)
NIVALOR_REGISTER_COMPONENT(SetAdsFrequencyLimitOnFetchIntParameterOnCloudRemoteConfig)

void DOShowAppOpenAdOnFetchBoolParameterOnCloudRemoteConfigInitialized::DOOnFetchBoolParameter(bool value) {
    if (!value || !adsAOADisplayer) return;
    ShowWhenReady();
}

engine::Task<void> DOShowAppOpenAdOnFetchBoolParameterOnCloudRemoteConfigInitialized::ShowWhenReady() {
    co_await engine::BindOwner(*this);  // the loop ends with the component
    while (true) {
        // The wait comes before the test, and continue leads back to it, so tests are never closer
        // than kRetryMs. If the third test is the first to succeed, the advert is asked for after
        // about 1500 ms.
        co_await engine::Delay(kRetryMs);
        if (!adsAOADisplayer->CanDisplayAd(placementName)) continue;
        const bool result = co_await adsAOADisplayer->DisplayAd(placementName);
        engine::Log::Debug(std::string("Result of AOA is ") + (result ? "True" : "False"));
        // Ends the loop whatever the result was: a display that returns false is logged and not
        // tried again.
        co_return;
    }
}

void SendTrackABTestEventOnFetchIntParameterOnCloudRemoteConfig::DOOnFetchMultipleStringParameter(const std::string& value1,
                                                                                                 const std::string& value2) {
    if (!cloudAnalytics) return;
    // Equal names would put two entries with the same key in one event. Two names left empty are
    // equal too, so they are refused here.
    if (parameter_1_name == parameter_2_name) {
        engine::Log::Error("A/B test event " + event_name + " not sent: both parameters are named " + parameter_1_name);
        return;
    }
    AnalyticsParameters parameters;
    parameters.emplace_back(parameter_1_name, value1);
    parameters.emplace_back(parameter_2_name, value2);
    cloudAnalytics->LogEvent(event_name, parameters);
}

void SetAdsFrequencyLimitOnFetchIntParameterOnCloudRemoteConfig::DOOnFetchIntParameter(int32_t value) {
    if (!adsIVDisplayer) return;
    // 0 and -5 are refused and 30 is passed on. The setter is not called for a refused number, so
    // the limit in force is untouched.
    if (value <= 0) {
        engine::Log::Warning("Remote interstitial frequency limit " + std::to_string(value) +
                             " refused (it must be above 0); the editor value stays");
        return;
    }
    adsIVDisplayer->SetAdsFrecuencyLimit(value);
}

}  // namespace liveops
