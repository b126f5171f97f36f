/*
 * Records analytics events and passes them on to the cloud SDK. The LogEvent overloads of the base
 * class work in one order: store the event in a bounded list in memory, write a titled log line,
 * then call the matching LogEventSDK overload. The derived component implements those by turning
 * the values into SDK parameters. It catches exceptions derived from std::exception and logs them,
 * so such a failure to send does not reach the caller.
 */
#include <charconv>
#include <exception>
#include <type_traits>
#include <vector>

#include "v-liveops-modules/Code/Data/Cloud/Analytics/FBCloudAnalytics.h"
#include "v-liveops-modules/Code/Data/Cloud/CloudLog.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/cloud/Analytics.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(CloudAnalyticsBase)
NIVALOR_REGISTER_COMPONENT(FBCloudAnalytics)

void CloudAnalyticsBase::Remember(LogEventInfo info) {
    logEvents.push_back(std::move(info));
    // The new event is added first, so the list may hold one entry too many for a moment. Since
    // each call adds one event, dropping one restores the limit.
    if (logEvents.size() <= kMaxLogEvents) return;
    logEvents.pop_front();
    ++droppedLogEvents;
    // Warns at the first drop and then once per kMaxLogEvents drops: with a limit of 100 that is
    // at 1, 101, 201. With a limit of 1 the remainder is 0 for any count, so the second test is
    // needed for a warning to appear at all.
    if (droppedLogEvents % kMaxLogEvents == 1 || kMaxLogEvents == 1)
        engine::Log::Warning("Analytics event list full: " + std::to_string(droppedLogEvents) +
                             " oldest events dropped so far (it keeps " + std::to_string(kMaxLogEvents) + ")");
}

void CloudAnalyticsBase::LogEvent(const std::string& eventName, const AnalyticsParameters& parameters) {
    // Stored before sending, so the event stays in the list even when the SDK call fails.
    Remember(LogEventInfo{eventName, parameters});
    CloudLogWithTitle(vLogger, "ANALYTICS", "LOGEVENT:" + eventName, LoggerColor::WHITE);
    LogEventSDK(eventName, parameters);
}

void CloudAnalyticsBase::LogEvent(const std::string& eventName) {
    // nullopt notes that no parameter map was given, which is not the same as an empty map.
    Remember(LogEventInfo{eventName, std::nullopt});
    CloudLogWithTitle(vLogger, "ANALYTICS", "LOGEVENT(parameter):" + eventName, LoggerColor::WHITE);
    LogEventSDK(eventName);
}

void CloudAnalyticsBase::LogEvent(const std::string& eventName, const std::string& parameterName, const AnalyticsValue& data) {
    Remember(LogEventInfo{eventName, std::nullopt});
    CloudLogWithTitle(vLogger, "ANALYTICS", "LOGEVENT:" + eventName, LoggerColor::WHITE);
    LogEventSDK(eventName, parameterName, data);
}

std::string AnalyticsValueText(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            // Strings and bools are taken out before the numeric branch; std::to_chars has no
            // usable overload for either.
            if constexpr (std::is_same_v<V, std::string>) return v;
            else if constexpr (std::is_same_v<V, bool>) return v ? "True" : "False";
            else {
                char buffer[64];
                // to_chars ignores the locale, so a fraction is written with a point everywhere.
                // 64 characters hold the shortest form of a built-in integer or double; an error
                // would give an empty text.
                auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
                return ec == std::errc() ? std::string(buffer, end) : std::string();
            }
        },
        value);
}

void FBCloudAnalytics::Awake() { sdk::cloud::Analytics::SetAnalyticsCollectionEnabled(engine::World::Current(), true); }

void FBCloudAnalytics::LogEventSDK(const std::string& eventName) {
    try {
        sdk::cloud::Analytics::LogEvent(engine::World::Current(), eventName);
    } catch (const std::exception& e) {
        engine::Log::Debug(std::string("Exception sending analytics event ") + e.what());
    }
}

void FBCloudAnalytics::LogEventSDK(const std::string& eventName, const AnalyticsParameters& parameters) {
    try {
        std::vector<sdk::cloud::Parameter> sdkParameters;
        sdkParameters.reserve(parameters.size());
        for (const auto& [name, value] : parameters) {
            // In this form an int32_t is widened to double, exactly, and whatever is neither
            // int32_t nor double is sent as text, so true arrives as "True".
            if (const int32_t* i = std::get_if<int32_t>(&value)) sdkParameters.push_back({name, static_cast<double>(*i)});
            else if (const double* d = std::get_if<double>(&value)) sdkParameters.push_back({name, *d});
            else sdkParameters.push_back({name, AnalyticsValueText(value)});
        }
        sdk::cloud::Analytics::LogEvent(engine::World::Current(), eventName, sdkParameters);
    } catch (const std::exception& e) {
        engine::Log::Debug(std::string("Exception sending analytics event with parameters ") + e.what());
    }
}

void FBCloudAnalytics::LogEventSDK(const std::string& eventName, const std::string& parameterName, const AnalyticsValue& data) {
    try {
        sdk::cloud::ParameterValue value = std::visit(
            [&](const auto& v) -> sdk::cloud::ParameterValue {
                using V = std::decay_t<decltype(v)>;
                // Unlike the map form, integers stay integers here: an int32_t 5 is sent as
                // int64_t 5, not as 5.0. Bools have to be caught in this first branch, because the
                // last one would turn them into 0 or 1.
                if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, bool>) return AnalyticsValueText(data);
                else if constexpr (std::is_same_v<V, double> || std::is_same_v<V, float>) return static_cast<double>(v);
                else return static_cast<int64_t>(v);
            },
            data);
        std::vector<sdk::cloud::Parameter> one;
        one.push_back({parameterName, std::move(value)});
        sdk::cloud::Analytics::LogEvent(engine::World::Current(), eventName, one);
    } catch (const std::exception& e) {
        engine::Log::Debug(std::string("Exception sending analytics event ") + e.what());
    }
}

}  // namespace liveops
