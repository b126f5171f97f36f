#include "Actors/WayPointsZoneBehaviour.h"

#include <algorithm>

#include "Actors/RodBehaviour.h"
#include "Actors/RodSceneController.h"
#include "Actors/WaypointBehaviour.h"
#include "engine/core/World.h"

namespace game {

void WayPointsZoneBehaviour::Describe(engine::TypeDescriber<WayPointsZoneBehaviour>& f) {
    f.field("connectedZones", &WayPointsZoneBehaviour::connectedZones);
    f.field("seeConnectedZones", &WayPointsZoneBehaviour::seeConnectedZones);
}

void WayPointsZoneBehaviour::Start() {
    if (auto* controller = RodSceneController::instance.get()) controller->AddZone(*this);
    seeConnectedZones = false;
}

void WayPointsZoneBehaviour::AddWaypoint(WaypointBehaviour& wp) {
    if (std::find(wps.begin(), wps.end(), &wp) == wps.end()) wps.emplace_back(&wp);
}

WaypointBehaviour* WayPointsZoneBehaviour::GetRandomWayPoint() {
    WaypointBehaviour* last = nullptr;
    if (auto* rod = RodBehaviour::instance.get()) last = rod->lastWaypoint.get();
    std::vector<WaypointBehaviour*> choices;
    for (auto& wp : wps)
        if (wp && wp.get() != last) choices.push_back(wp.get());
    if (choices.empty()) return last;
    auto& rng = engine::World::Current().random("rod");
    return choices[static_cast<size_t>(rng.Range(0, static_cast<int>(choices.size())))];
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::WayPointsZoneBehaviour)
NIVALOR_REGISTER_COMPONENT(game::WayPointsStartRoomZone)
NIVALOR_REGISTER_COMPONENT(game::WayPointsZoneLockedByObras)
NIVALOR_REGISTER_COMPONENT(game::RodDadZoneBehaviour)
