#pragma once
// Records and logs every analytics event, then hands it to the backend step. Events
// go out at once; the service does not wait for the cloud start-up.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "v-liveops-modules/Code/Data/Cloud/Analytics/ICloudAnalytics.h"
#include "v-liveops-modules/Code/Utils/Logger/IVLogger.h"
#include "engine/reflect/Describe.h"

namespace liveops {

// One logged event; `data` is set for the named-parameters form only.
struct LogEventInfo {
    std::string eventName;
    std::optional<AnalyticsParameters> data;
};

class CloudAnalyticsBase : public engine::Component, public ICloudAnalytics {
    NIVALOR_COMPONENT(CloudAnalyticsBase, engine::Component)
public:
    static void Describe(engine::TypeDescriber<CloudAnalyticsBase>& f) {
        f.inject("vLogger", &CloudAnalyticsBase::vLogger, engine::InjectMode::Optional);
    }

    void LogEvent(const std::string& eventName) override;
    void LogEvent(const std::string& eventName, const AnalyticsParameters& parameters) override;
    void LogEvent(const std::string& eventName, const std::string& parameterName, const AnalyticsValue& data) override;

    // How many events logEvents keeps; past it the oldest are dropped.
    static constexpr size_t kMaxLogEvents = 512;

    IVLogger* vLogger = nullptr;
    std::deque<LogEventInfo> logEvents;  // the latest events, for inspection, oldest first
    size_t droppedLogEvents = 0;         // events dropped from logEvents so far

protected:
    virtual void LogEventSDK(const std::string& eventName) = 0;
    virtual void LogEventSDK(const std::string& eventName, const AnalyticsParameters& parameters) = 0;
    virtual void LogEventSDK(const std::string& eventName, const std::string& parameterName, const AnalyticsValue& data) = 0;

private:
    // Appends to logEvents, dropping the oldest past kMaxLogEvents; the first drop and
    // every kMaxLogEvents-th after it are counted in a warning line.
    void Remember(LogEventInfo info);
};

}  // namespace liveops
