#pragma once
// Every menu or game window that a player sees open or close traces
// `window {name, shown}`, so scripts and tests can wait for it.
#include <string_view>

namespace engine {
class GameObject;
}

namespace game {

void TraceWindow(std::string_view name, bool shown);
// Shows or hides `window` (when set) and traces it under `name`.
void SetWindowShown(engine::GameObject* window, std::string_view name, bool shown);

}  // namespace game
