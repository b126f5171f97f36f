/*
 * Checks a custom event in full before keeping anything, then stores it with the current frame
 * number and passes the same fields to the trace.
 */
#include "engine/analytics/EngineAnalytics.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/trace/Trace.h"

namespace engine {

EngineAnalytics::EngineAnalytics(World& world) : world_(world), trace_(world.Service<Trace>()) {}

bool EngineAnalytics::CustomEvent(std::string_view name, const AnalyticsParams& params) {
    if (name.empty()) {
        Log::Error("EngineAnalytics: custom event with an empty name; not sent");
        return false;
    }
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) {
        if (key.empty()) {
            Log::Error("EngineAnalytics: event '" + std::string(name) + "' has a parameter with an empty name; not sent");
            return false;
        }
        // Assigning by key gives a repeated key its first place and last value in the trace; the
        // stored record keeps both pairs.
        std::visit([&, &k = key](const auto& v) { fields[k] = v; }, value);
    }
    events_.push_back(AnalyticsEventRecord{std::string(name), params, world_.time().frameCount});
    trace_.Analytics("engine", name, fields);
    return true;
}

}  // namespace engine
