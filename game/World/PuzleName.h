#pragma once
// Identifiers of the puzzles (explicit values, as the puzzle record numbers them).
#include "engine/reflect/Enum.h"

namespace game {

enum class PuzleName {
    NONE = -1,
    COLOCAR_MAPA = 5,
    LEER_MAPA = 6,
    COMPLETAR_CARRERA = 9,
    CAMBIAR_VIAS = 12,
    ACCEDER_CASA_ARBOL = 17,
    CONVENCER_LISS = 23,
    CONVENCER_CHARLIE = 24,
    ACCEDER_CARAVANA_CIRCO = 25,
};
NIVALOR_ENUM(PuzleName, NONE, COLOCAR_MAPA, LEER_MAPA, COMPLETAR_CARRERA, CAMBIAR_VIAS, ACCEDER_CASA_ARBOL, CONVENCER_LISS, CONVENCER_CHARLIE,
             ACCEDER_CARAVANA_CIRCO)

}  // namespace game
