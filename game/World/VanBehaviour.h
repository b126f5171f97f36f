#pragma once
// The travel map shown in a level's van. Reading it (a UsePuzleAction on the map object
// reporting LEER_MAPA) opens the map window. Outside the neighbourhood the map is there
// from the start; in the neighbourhood it appears once the map has been placed.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace engine {
class GameObject;
}

namespace game {

class VanBehaviour : public engine::Component {
    NIVALOR_COMPONENT(VanBehaviour, engine::Component)
public:
    static inline engine::Ref<VanBehaviour> instance;

    engine::Ref<engine::GameObject> map;
    bool enableMapOnAwake = false;

    static void Describe(engine::TypeDescriber<VanBehaviour>& f);
    void Awake() override;
    // Activates `map`; a van without one logs and does nothing.
    void EnableMap();
};

}  // namespace game
