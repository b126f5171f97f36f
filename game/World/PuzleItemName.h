#pragma once
// Identifiers of the carriable items (explicit values, as the item catalogue numbers them).
#include "engine/reflect/Enum.h"

namespace game {

enum class PuzleItemName {
    NONE = 0,
    MAP = 2,
    TIRACHINAS = 12,
    ELECTRORIFLE = 13,
    CANA_PESCAR_1 = 24,
    CABALLO_VERDE = 40,
};
NIVALOR_ENUM(PuzleItemName, NONE, MAP, TIRACHINAS, ELECTRORIFLE, CANA_PESCAR_1, CABALLO_VERDE)

}  // namespace game
