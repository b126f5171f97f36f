/*
 * Writes each event as one JSON line to the backend's events file and mirrors it to the trace. The
 * collection switch lives in a per-world service, so worlds are turned on and off independently,
 * and LogEvent checks it before doing any work.
 */
#include "sdk/cloud/Analytics.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/async/MainThread.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/trace/Trace.h"
#include "sdk/cloud/CloudBackend.h"

namespace sdk::cloud {

namespace {
struct AnalyticsState {
    bool collection = false;
};
}  // namespace

void Analytics::SetAnalyticsCollectionEnabled(engine::World& world, bool enabled) {
    world.Service<AnalyticsState>().collection = enabled;
}

bool Analytics::IsAnalyticsCollectionEnabled(engine::World& world) { return world.Service<AnalyticsState>().collection; }

bool Analytics::LogEvent(engine::World& world, const std::string& name) { return LogEvent(world, name, {}); }

bool Analytics::LogEvent(engine::World& world, const std::string& name, const std::vector<Parameter>& parameters) {
    if (!IsAnalyticsCollectionEnabled(world)) return false;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // Visiting keeps the JSON type of each value, so an integer is not turned into text; a
    // repeated name overwrites the earlier value.
    for (const Parameter& p : parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    CloudBackend& backend = CloudBackend::Of(world);
    nlohmann::ordered_json line = {{"t", backend.NowMs()}, {"name", name}, {"params", params}};
    const std::filesystem::path file = backend.File(kEventsFile);
    std::ofstream out(file, std::ios::app);
    // The replace handler substitutes invalid UTF-8, which would otherwise make dump throw.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Flushing first lets the stream test below catch a failed write; the trace gets the event
    // either way.
    out.flush();
    world.Service<engine::Trace>().Analytics("cloud", name, params);
    if (!out) {
        engine::Log::Error("Cloud analytics: cannot write " + file.string());
        return false;
    }
    return true;
}

}  // namespace sdk::cloud
