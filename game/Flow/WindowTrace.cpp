#include "Flow/WindowTrace.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/trace/Trace.h"

namespace game {

void SetWindowShown(engine::GameObject* window, std::string_view name, bool shown) {
    if (!window) return;
    const bool before = window->activeInHierarchy();
    window->SetActive(shown);
    const bool after = window->activeInHierarchy();
    if (before == after) return;
    engine::World::Current().Service<engine::Trace>().Emit("ui", {{"window", std::string(name)}, {"shown", after}});
}

}  // namespace game
