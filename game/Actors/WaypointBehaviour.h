#pragma once
// A way point inside a zone: where the antagonist walks, and the state it takes on
// arrival (a sleeping point names SLEEP). It joins the zone on its parent object.
#include "Actors/RodTypes.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace game {

class WaypointBehaviour : public engine::Component {
    NIVALOR_COMPONENT(WaypointBehaviour, engine::Component)
public:
    RodState state = RodState::IDLE;

    static void Describe(engine::TypeDescriber<WaypointBehaviour>& f);
    // False for the states a way point cannot hand over on arrival: a catch, a walk or a
    // chase needs a target the way point does not give.
    static bool IsArrivalState(RodState s);
    // A way point naming such a state is reported and taken as IDLE.
    void Awake() override;
};

}  // namespace game
