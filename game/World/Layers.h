#pragma once
// The game's named physics layers.
#include <string_view>

namespace game {

// The layer number of `name` in the project's layer table, or 0 (Default) for a name the
// table does not hold.
int LayerNamed(std::string_view name);

}  // namespace game
