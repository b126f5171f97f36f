#include "Actors/WayPointsZoneBehaviour.h"

#include <algorithm>

#include "Actors/PlayerController.h"
#include "Actors/RodBehaviour.h"
#include "Actors/SimpleSmoothMouseLook.h"
#include "Flow/GameManager.h"
#include "Actors/RodSceneController.h"
#include "Actors/WaypointBehaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace game {

void WayPointsZoneBehaviour::Describe(engine::TypeDescriber<WayPointsZoneBehaviour>& f) {
    f.field("connectedZones", &WayPointsZoneBehaviour::connectedZones);
    f.field("seeConnectedZones", &WayPointsZoneBehaviour::seeConnectedZones);
}

void WayPointsZoneBehaviour::Start() {
    if (auto* controller = RodSceneController::instance.get()) controller->AddZone(*this);
    seeConnectedZones = false;
    if (wps.empty()) {
        auto* scene = gameObject().scene();
        engine::Log::Error((scene ? scene->name() + "/" : std::string()) + gameObject().name() +
                           ": way-point zone without way points; the antagonist never walks there");
    }
}

void WayPointsZoneBehaviour::AddWaypoint(WaypointBehaviour& wp) {
    if (std::find(wps.begin(), wps.end(), &wp) == wps.end()) wps.emplace_back(&wp);
}

void WayPointsZoneBehaviour::OnTriggerEnter(engine::Collider& other) {
    if (auto* rod = other.gameObject().GetComponent<RodBehaviour>()) rod->OnEnterNewZone(*this);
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

void WayPointsZoneEnableRod::OnPlayerEntered() {
    auto* gm = GameManager::instance.get();
    auto* player = PlayerController::instance.get();
    auto* look = SimpleSmoothMouseLook::instance.get();
    auto* rod = RodBehaviour::instance.get();
    if (!gm || gm->secretFinalCompleted || gm->gameCompleted || gm->tutorialEnabled) return;
    if (!player || !player->canMove || (look && !look->canLook) || rodEnabled) return;
    if (!rod || rod->gameObject().activeSelf()) return;
    rodEnabled = true;
    if (auto* scene = RodSceneController::instance.get()) scene->StartRodInNewScene();
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::WayPointsZoneBehaviour)
NIVALOR_REGISTER_COMPONENT(game::WayPointsStartRoomZone)
NIVALOR_REGISTER_COMPONENT(game::WayPointsZoneLockedByObras)
NIVALOR_REGISTER_COMPONENT(game::RodDadZoneBehaviour)
NIVALOR_REGISTER_COMPONENT(game::WayPointsZoneEnableRod)
