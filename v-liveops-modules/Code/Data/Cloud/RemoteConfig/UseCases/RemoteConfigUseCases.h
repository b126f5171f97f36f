#pragma once
// Remote values turned into behaviour; each stands on the object of the reader it
// relays and acts once, when remote configuration has been read.
//
// DOShowAppOpenAdOnFetchBoolParameterOnCloudRemoteConfigInitialized: on true, asks
// every 500 ms of real time (the first time 500 ms after the value came) whether an
// app-open advert can be shown for `placementName`, shows the first one that can and
// stops. The loop ends with the component.
// SendTrackABTestEventOnFetchIntParameterOnCloudRemoteConfig: one event `event_name`
// with the two remote texts as text parameters `parameter_1_name`, `parameter_2_name`.
// SetAdsFrequencyLimitOnFetchIntParameterOnCloudRemoteConfig: the remote number of
// seconds becomes the interstitial frequency limit; 0 or less is refused (logged) and
// the editor value stays.
#include <string>

#include "v-liveops-modules/Code/Data/Cloud/Analytics/ICloudAnalytics.h"
#include "v-liveops-modules/Code/Data/Cloud/RemoteConfig/RemoteConfigHooks.h"
#include "v-liveops-modules/Code/Monetization/Ads/Displayer/IAdsAOADisplayer.h"
#include "v-liveops-modules/Code/Monetization/Ads/Displayer/IAdsIVDisplayer.h"
#include "engine/async/Task.h"

namespace liveops {

class DOShowAppOpenAdOnFetchBoolParameterOnCloudRemoteConfigInitialized : public DoOnFetchBoolParameterOnCloudRemoteConfig {
    NIVALOR_COMPONENT(DOShowAppOpenAdOnFetchBoolParameterOnCloudRemoteConfigInitialized, DoOnFetchBoolParameterOnCloudRemoteConfig)
public:
    static constexpr double kRetryMs = 500.0;
    static void Describe(engine::TypeDescriber<DOShowAppOpenAdOnFetchBoolParameterOnCloudRemoteConfigInitialized>& f) {
        f.inject("adsAOADisplayer", &DOShowAppOpenAdOnFetchBoolParameterOnCloudRemoteConfigInitialized::adsAOADisplayer,
                 engine::InjectMode::Optional);
        f.field("placementName", &DOShowAppOpenAdOnFetchBoolParameterOnCloudRemoteConfigInitialized::placementName);
    }
    IAdsAOADisplayer* adsAOADisplayer = nullptr;
    std::string placementName = "Default";

protected:
    void DOOnFetchBoolParameter(bool value) override;

private:
    engine::Task<void> ShowWhenReady();
};

class SendTrackABTestEventOnFetchIntParameterOnCloudRemoteConfig : public DoOnFetchMultipleStringParameterOnCloudRemoteConfig {
    NIVALOR_COMPONENT(SendTrackABTestEventOnFetchIntParameterOnCloudRemoteConfig, DoOnFetchMultipleStringParameterOnCloudRemoteConfig)
public:
    static void Describe(engine::TypeDescriber<SendTrackABTestEventOnFetchIntParameterOnCloudRemoteConfig>& f) {
        f.inject("cloudAnalytics", &SendTrackABTestEventOnFetchIntParameterOnCloudRemoteConfig::cloudAnalytics,
                 engine::InjectMode::Optional);
        f.field("event_name", &SendTrackABTestEventOnFetchIntParameterOnCloudRemoteConfig::event_name);
        f.field("parameter_1_name", &SendTrackABTestEventOnFetchIntParameterOnCloudRemoteConfig::parameter_1_name);
        f.field("parameter_2_name", &SendTrackABTestEventOnFetchIntParameterOnCloudRemoteConfig::parameter_2_name);
    }
    ICloudAnalytics* cloudAnalytics = nullptr;
    std::string event_name;
    std::string parameter_1_name;
    std::string parameter_2_name;

protected:
    void DOOnFetchMultipleStringParameter(const std::string& value1, const std::string& value2) override;
};

class SetAdsFrequencyLimitOnFetchIntParameterOnCloudRemoteConfig : public DoOnFetchIntParameterOnCloudRemoteConfig {
    NIVALOR_COMPONENT(SetAdsFrequencyLimitOnFetchIntParameterOnCloudRemoteConfig, DoOnFetchIntParameterOnCloudRemoteConfig)
public:
    static void Describe(engine::TypeDescriber<SetAdsFrequencyLimitOnFetchIntParameterOnCloudRemoteConfig>& f) {
        f.inject("adsIVDisplayer", &SetAdsFrequencyLimitOnFetchIntParameterOnCloudRemoteConfig::adsIVDisplayer,
                 engine::InjectMode::Optional);
    }
    IAdsIVDisplayer* adsIVDisplayer = nullptr;

protected:
    void DOOnFetchIntParameter(int32_t value) override;
};

}  // namespace liveops
