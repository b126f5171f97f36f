#pragma once
// Analytics over the cloud backend SDK. Turns collection on when created. Parameter
// conversions:
//   named parameters: int32 and double become floating-point; every other value
//   (bool as "True"/"False", int64, float) becomes text;
//   one parameter: string and bool become text, double floating-point, int32 (and
//   int64) a 64-bit integer, float floating-point.
// A failure of the SDK is written as a debug line; the caller is not told.
#include "v-liveops-modules/Code/Data/Cloud/Analytics/CloudAnalyticsBase.h"

namespace liveops {

class FBCloudAnalytics : public CloudAnalyticsBase {
    NIVALOR_COMPONENT(FBCloudAnalytics, CloudAnalyticsBase)
public:
    void Awake() override;

protected:
    void LogEventSDK(const std::string& eventName) override;
    void LogEventSDK(const std::string& eventName, const AnalyticsParameters& parameters) override;
    void LogEventSDK(const std::string& eventName, const std::string& parameterName, const AnalyticsValue& data) override;
};

// The text form of a value ("True"/"False" for bools, shortest round-trip for numbers).
std::string AnalyticsValueText(const AnalyticsValue& value);

}  // namespace liveops
