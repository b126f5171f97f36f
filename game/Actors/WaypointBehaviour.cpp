#include "Actors/WaypointBehaviour.h"

#include "Actors/WayPointsZoneBehaviour.h"
#include "engine/core/Transform.h"

namespace game {

void WaypointBehaviour::Describe(engine::TypeDescriber<WaypointBehaviour>& f) {
    f.field("state", &WaypointBehaviour::state);
}

void WaypointBehaviour::Awake() {
    if (auto* parent = transform().parent())
        if (auto* zone = parent->gameObject().GetComponent<WayPointsZoneBehaviour>()) zone->AddWaypoint(*this);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::WaypointBehaviour)
