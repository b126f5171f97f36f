/*
 * Switches a window on or off and emits a trace event with its name and new visibility; the event
 * goes out even without a window object.
 */
#include "Flow/WindowTrace.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/trace/Trace.h"

namespace game {

void TraceWindow(std::string_view name, bool shown) {
    engine::World::Current().Service<engine::Trace>().Emit("window", {{"name", std::string(name)}, {"shown", shown}});
}

void SetWindowShown(engine::GameObject* window, std::string_view name, bool shown) {
    if (window) window->SetActive(shown);
    TraceWindow(name, shown);
}

}  // namespace game
