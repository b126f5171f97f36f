#pragma once
// Stand-in of the SDK's analytics. While collection is on (it starts off), every event
// is appended to "analytics.jsonl" in the backend's folder, one JSON object a line:
// {"t", "name", "params"} with the parameters in the order given, and written to the
// trace as `analytics {sink: "cloud", name, params}`. While it is off events are
// dropped. Main thread.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine {
class World;
}

namespace sdk::cloud {

// The SDK's typed parameter values: floating-point, text, 64-bit integer.
using ParameterValue = std::variant<double, std::string, int64_t>;

struct Parameter {
    std::string name;
    ParameterValue value;
};

class Analytics {
public:
    static void SetAnalyticsCollectionEnabled(engine::World& world, bool enabled);
    static bool IsAnalyticsCollectionEnabled(engine::World& world);
    // Returns whether the event was recorded (false when collection is off or the file
    // cannot be written; the latter is logged).
    static bool LogEvent(engine::World& world, const std::string& name);
    static bool LogEvent(engine::World& world, const std::string& name, const std::vector<Parameter>& parameters);

    static constexpr const char* kEventsFile = "analytics.jsonl";
};

}  // namespace sdk::cloud
