#pragma once
// Analytics events sent to the cloud backend: an event name with optional typed
// parameters.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace liveops {

using AnalyticsValue = std::variant<double, std::string, int64_t>;
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

class ICloudAnalytics {
public:
    virtual ~ICloudAnalytics() = default;
    virtual void LogEvent(const std::string& eventName) = 0;
    virtual void LogEvent(const std::string& eventName, const AnalyticsParameters& parameters) = 0;
};

}  // namespace liveops
