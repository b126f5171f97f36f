#pragma once
// Cloud analytics that only writes each event to the trace (`analytics` with sink
// "cloud"). Serves the game until the cloud backend's analytics is bound instead, and
// whenever a product places no cloud installer.
#include "engine/di/MonoInstaller.h"
#include "v-liveops-modules/Code/Data/Cloud/Analytics/ICloudAnalytics.h"

namespace liveops {

class TraceCloudAnalytics : public ICloudAnalytics {
public:
    void LogEvent(const std::string& eventName) override;
    void LogEvent(const std::string& eventName, const AnalyticsParameters& parameters) override;
    void LogEvent(const std::string& eventName, const std::string& parameterName, const AnalyticsValue& data) override;
};

// Binds ICloudAnalytics to TraceCloudAnalytics.
class TraceAnalyticsInstaller : public engine::MonoInstaller {
    NIVALOR_COMPONENT(TraceAnalyticsInstaller, engine::MonoInstaller)
public:
    static void Describe(engine::TypeDescriber<TraceAnalyticsInstaller>&) {}
    void InstallBindings(engine::Container& container) override;
};

}  // namespace liveops
