/*
 * Packs an event's parameters into one JSON object and writes it to the engine's trace service.
 * The other two overloads forward to the named-parameters one, so an event without parameters
 * carries an empty object and not null.
 */
#include "v-liveops-modules/Code/Data/Cloud/Analytics/TraceCloudAnalytics.h"

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/di/Container.h"
#include "engine/trace/Trace.h"

namespace liveops {

void TraceCloudAnalytics::LogEvent(const std::string& eventName) { LogEvent(eventName, {}); }

void TraceCloudAnalytics::LogEvent(const std::string& eventName, const AnalyticsParameters& parameters) {
    // The ordered form keeps the caller's parameter order. A repeated key keeps its first position
    // but takes the last value. Values keep their JSON kind, so a bool stays a bool and does not
    // become text.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters)
        std::visit([&, k = key](const auto& v) { params[k] = v; }, value);
    engine::World::Current().Service<engine::Trace>().Analytics("cloud", eventName, params);
}

void TraceCloudAnalytics::LogEvent(const std::string& eventName, const std::string& parameterName,
                                   const AnalyticsValue& data) {
    LogEvent(eventName, AnalyticsParameters{{parameterName, data}});
}

void TraceAnalyticsInstaller::InstallBindings(engine::Container& container) {
    container.Bind<ICloudAnalytics>().FromClass<TraceCloudAnalytics>();
}

}  // namespace liveops

NIVALOR_REGISTER_COMPONENT(liveops::TraceAnalyticsInstaller)
