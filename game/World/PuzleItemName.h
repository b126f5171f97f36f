#pragma once
// Identifiers of the carriable items. The numbers are fixed: level scripts compare them as
// numbers and the stored hint unlocks keep them, so the gaps stay gaps.
#include "engine/reflect/Enum.h"

namespace game {

enum class PuzleItemName {
    NONE = 0,
    MAP = 2,
    PALANCA = 10,
    TIJERAS = 11,
    TIRACHINAS = 12,
    ELECTRORIFLE = 13,
    LLAVE_CASA = 14,
    LLAVE_PAYASO = 15,
    PISTOLAS = 16,
    LLAVE_ARBOL = 17,
    MAPA_LLAVE_ARBOL = 18,
    PALA = 22,
    LLAVE_VITRINA = 23,
    CANA_PESCAR_1 = 24,
    MINIMOTO = 28,
    GATO_HIDRAULICO = 29,
    PETARDO = 30,
    ZAPATOS = 32,
    GORRO = 33,
    CABALLO_VERDE = 40,
    CABALLO_ROJO = 41,
    CABALLO_AZUL = 42,
    CABALLO_AMARILLO = 43,
    INGREDIENTE_SECRETO = 44,
    LIS = 45,
    CHARLIE = 46,
    PEZ_1 = 80,
    PEZ_2 = 81,
    PEZ_3 = 82,
    PEZ_4 = 83,
    PEZ_5 = 84,
    GOLDEN_FISH = 85,
    LLAVES_REPUESTO = 90,
};
NIVALOR_ENUM(PuzleItemName, NONE, MAP, PALANCA, TIJERAS, TIRACHINAS, ELECTRORIFLE, LLAVE_CASA, LLAVE_PAYASO, PISTOLAS,
             LLAVE_ARBOL, MAPA_LLAVE_ARBOL, PALA, LLAVE_VITRINA, CANA_PESCAR_1, MINIMOTO, GATO_HIDRAULICO, PETARDO,
             ZAPATOS, GORRO, CABALLO_VERDE, CABALLO_ROJO, CABALLO_AZUL, CABALLO_AMARILLO, INGREDIENTE_SECRETO, LIS,
             CHARLIE, PEZ_1, PEZ_2, PEZ_3, PEZ_4, PEZ_5, GOLDEN_FISH, LLAVES_REPUESTO)

}  // namespace game
