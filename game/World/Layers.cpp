#include "World/Layers.h"

#include <array>

namespace game {

int LayerNamed(std::string_view name) {
    static constexpr std::array<std::string_view, 6> kNames = {"Interactable", "CarryingItem", "PuzleItem",
                                                               "Motorbike",    "RodBone",      "Player"};
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<int>(8 + i);
    return 0;
}

}  // namespace game
