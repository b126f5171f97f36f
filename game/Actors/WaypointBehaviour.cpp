/*
 * Checks a way point's arrival state as the object wakes, then adds the way point to the zone
 * component on its parent. The check comes first, so the zone never receives a way point still
 * holding a refused state.
 */
#include "Actors/WaypointBehaviour.h"

#include "Actors/WayPointsZoneBehaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace game {

void WaypointBehaviour::Describe(engine::TypeDescriber<WaypointBehaviour>& f) {
    f.field("state", &WaypointBehaviour::state);
}

// The test lists the refused states, so a state newly added to RodState passes as an arrival state
// unless it is named here.
bool WaypointBehaviour::IsArrivalState(RodState s) {
    return s != RodState::ATTACK && s != RodState::RANDOM_WAY && s != RodState::FOLLOWING_PLAYER &&
           s != RodState::FOLLOWING_LAST_SEEN_POSITION && s != RodState::FOLLOWING_LAST_HEARD_POSITION;
}

void WaypointBehaviour::Awake() {
    if (!IsArrivalState(state)) {
        auto* scene = gameObject().scene();
        engine::Log::Error((scene ? scene->name() + "/" : std::string()) + gameObject().name() + ": way point names " +
                           std::string(engine::EnumName(state)) + ", which the antagonist cannot take on arrival; it idles there");
        state = RodState::IDLE;
    }
    // Without a parent, or with a parent that has no zone component, the way point joins nothing.
    if (auto* parent = transform().parent())
        if (auto* zone = parent->gameObject().GetComponent<WayPointsZoneBehaviour>()) zone->AddWaypoint(*this);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::WaypointBehaviour)
