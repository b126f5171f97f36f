/*
 * Reports what the state machine template does: changes go to the current world's Trace service,
 * dropped changes to the log as warnings.
 */
#include "engine/core/StateMachine.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/trace/Trace.h"

namespace engine::state_machine_detail {

void EmitState(std::string_view component, std::string_view field, const TracedValue& value) {
    World* world = World::CurrentOrNull();
    if (!world) return;
    nlohmann::ordered_json shown;
    // Assigning the held alternative keeps its type, so a flag is traced as a JSON boolean, a
    // count as a number and a name as a string.
    std::visit([&](const auto& v) { shown = v; }, value);
    world->Service<Trace>().Emit("state", {{"component", component}, {"field", field}, {"value", std::move(shown)}});
}

void WarnChainCap(std::string_view component, std::string_view field, std::string_view refused, int cap) {
    Log::Warning(std::string(component) + "." + std::string(field) + ": " + std::to_string(cap) +
                 " chained state changes in one frame, change to " + std::string(refused) + " dropped");
}

}  // namespace engine::state_machine_detail
