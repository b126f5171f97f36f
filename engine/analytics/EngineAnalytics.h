#pragma once
// The engine's own analytics service: custom events with an optional list of
// parameters. Nothing leaves the machine; each accepted event is kept for queries and
// traced as `analytics {sink: "engine", name, params}`.
//
// Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class World;
class Trace;

// A parameter value: a bool, a whole number, a real number or a string.
using AnalyticsValue = std::variant<bool, int64_t, double, std::string>;
// Parameters in the order given; a repeated key keeps its first place and last value.
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

struct AnalyticsEventRecord {
    std::string name;
    AnalyticsParams params;
    int64_t frame = 0;
};

class EngineAnalytics {
public:
    explicit EngineAnalytics(World& world);

    // Sends custom event `name` with `params`. False (and logged) when the name is
    // empty or a parameter key is empty; nothing is recorded or traced then.
    [[nodiscard]] bool CustomEvent(std::string_view name, const AnalyticsParams& params = {});

    // Every accepted event, oldest first.
    const std::vector<AnalyticsEventRecord>& events() const { return events_; }
    void ClearEvents() { events_.clear(); }

private:
    World& world_;
    Trace& trace_;
    std::vector<AnalyticsEventRecord> events_;
};

}  // namespace engine
