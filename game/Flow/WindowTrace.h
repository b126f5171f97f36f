#pragma once
// Shows or hides a window or pop-up object and traces the change as
// `ui {window, shown}`, so a driver script can wait for a window to open or close.
#include <string_view>

namespace engine {
class GameObject;
}

namespace game {

// Sets `window` active (`shown`) or inactive; when that changes whether it is shown in
// the hierarchy, emits `ui {window: name, shown}`. A null window does nothing.
void SetWindowShown(engine::GameObject* window, std::string_view name, bool shown);

}  // namespace game
