#pragma once
// The one door for analytics events sent to the cloud backend: an event name with no
// parameter, one parameter, or named parameters (in the order given). Sending never
// waits and reports nothing to the caller.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace liveops {

// A parameter value as the caller has it; the backend adapter decides how each kind
// is sent (see FBCloudAnalytics).
using AnalyticsValue = std::variant<int32_t, int64_t, float, double, bool, std::string>;
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

class ICloudAnalytics {
public:
    virtual ~ICloudAnalytics() = default;
    virtual void LogEvent(const std::string& eventName) = 0;
    virtual void LogEvent(const std::string& eventName, const AnalyticsParameters& parameters) = 0;
    virtual void LogEvent(const std::string& eventName, const std::string& parameterName, const AnalyticsValue& data) = 0;
};

}  // namespace liveops
