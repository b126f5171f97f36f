#pragma once
// Ad placements the game asks for. The ad service takes a placement as text: pass
// PlacementText(value), the member's name ("COMPLETE_INTERACTION").
#include <string>

#include "engine/reflect/Enum.h"

namespace game {

enum class PlacementName {
    NONE = -1,
    EXTRALIFE = 5,
    HINT_UNLOCKPUZZLE_LOCATION = 6,
    HINT_UNLOCKITEM_LOCATION = 7,
    HINT_UNLOCKPUZZLE_LINKEDITEM = 8,
    HINT_UNLOCKITEM_LINKEDPUZLE = 9,
    HINT_UNLOCKPUZLE_INFO = 10,
    HINT_UNLOCKITEM_RADAR = 11,
    CHARGE_WEAPON = 12,
    CHARGE_ARCADE_MACHINE = 13,
    COMPLETE_INTERACTION = 14,
};
NIVALOR_ENUM(PlacementName, NONE, EXTRALIFE, HINT_UNLOCKPUZZLE_LOCATION, HINT_UNLOCKITEM_LOCATION,
             HINT_UNLOCKPUZZLE_LINKEDITEM, HINT_UNLOCKITEM_LINKEDPUZLE, HINT_UNLOCKPUZLE_INFO, HINT_UNLOCKITEM_RADAR,
             CHARGE_WEAPON, CHARGE_ARCADE_MACHINE, COMPLETE_INTERACTION)

// The placement as the ad service takes it: the member's name ("" for a value that is
// not a member).
inline std::string PlacementText(PlacementName placement) { return std::string(engine::EnumName(placement)); }

}  // namespace game
