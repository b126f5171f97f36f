#pragma once
// The game's named physics layers.
#include <string_view>

namespace game {

// The layer number of `name`, or 0 (Default) for a name the game does not use.
int LayerNamed(std::string_view name);

}  // namespace game
