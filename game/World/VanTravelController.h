#pragma once
// The van that carries items between levels. It takes the calls of the level cycle.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace game {

class PuzleItemBehaviour;

class VanTravelController : public engine::Component {
    NIVALOR_COMPONENT(VanTravelController, engine::Component)
public:
    static inline engine::Ref<VanTravelController> instance;
    void OnStartGameplay() {}
    void OnArriveToLocation() {}
    void OnStartTravel() {}
    void OnLeaveLocation() {}
    void OnAddItem(PuzleItemBehaviour&) {}
    void OnRemoveItem(PuzleItemBehaviour&) {}
    static void Describe(engine::TypeDescriber<VanTravelController>& f);
};

}  // namespace game
