/*
 * Holds the zones the antagonist moves between and the rules that decide which of them are open to
 * it. Each zone registers with RodSceneController in Start, collects its way points through
 * AddWaypoint, and reports the antagonist's arrival from its trigger. The derived zones mostly
 * override IsAccesible, which reads door states afresh on each call, so unlocking a door opens its
 * zone with no further notice. WayPointsZoneEnableRod instead reacts to the player and starts the
 * antagonist.
 */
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
#include "World/ContainerBehaviour.h"
#include "World/DoorChairBehaviour.h"
#include "World/EmergencyDoor.h"
#include "World/VerticalDoor.h"

namespace game {

void WayPointsZoneBehaviour::Describe(engine::TypeDescriber<WayPointsZoneBehaviour>& f) {
    f.field("connectedZones", &WayPointsZoneBehaviour::connectedZones);
    f.field("seeConnectedZones", &WayPointsZoneBehaviour::seeConnectedZones);
}

void WayPointsZoneBehaviour::Start() {
    // The controller must exist by now: a zone that finds none is not registered later from here,
    // and GetRandomZone will not offer it.
    if (auto* controller = RodSceneController::instance.get()) controller->AddZone(*this);
    // Overrides whatever value the field held before, including one from scene data.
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

// Leaves out the antagonist's last way point so that it does not pick the spot it just used. With
// points A, B and C and B the last, A and C are equally likely.
WaypointBehaviour* WayPointsZoneBehaviour::GetRandomWayPoint() {
    WaypointBehaviour* last = nullptr;
    if (auto* rod = RodBehaviour::instance.get()) last = rod->lastWaypoint.get();
    std::vector<WaypointBehaviour*> choices;
    for (auto& wp : wps)
        if (wp && wp.get() != last) choices.push_back(wp.get());
    // The last point belongs to the antagonist and not to this zone, so it is null only when there
    // is no antagonist or it has no last point yet.
    if (choices.empty()) return last;
    auto& rng = engine::World::Current().random("rod");
    return choices[static_cast<size_t>(rng.Range(0, static_cast<int>(choices.size())))];
}

namespace {

// A missing door reads as locked: the zone it guards stays closed off.
ContainerState DoorState(const ContainerBehaviour* door) {
    return door ? door->state.current() : ContainerState::CLOSED_WITH_KEY;
}

}  // namespace

void WayPointsZoneLocked::Describe(engine::TypeDescriber<WayPointsZoneLocked>& f) {
    f.field("door", &WayPointsZoneLocked::door);
}

// Both closed states count here, and a missing door reads as locked, so a zone with no door
// assigned stays shut.
bool WayPointsZoneLocked::IsAccesible() const {
    const ContainerState s = DoorState(door.get());
    return s != ContainerState::CLOSED_WITH_KEY && s != ContainerState::CLOSED_BLOCKED;
}

void WayPointsZoneSecretary::Describe(engine::TypeDescriber<WayPointsZoneSecretary>& f) {
    f.field("door", &WayPointsZoneSecretary::door);
}

// A blocked door does not close this zone, unlike WayPointsZoneLocked.
bool WayPointsZoneSecretary::IsAccesible() const { return DoorState(door.get()) != ContainerState::CLOSED_WITH_KEY; }

void WayPointsZoneStore::Describe(engine::TypeDescriber<WayPointsZoneStore>& f) {
    f.field("door", &WayPointsZoneStore::door);
    f.field("door2", &WayPointsZoneStore::door2);
    f.field("door3", &WayPointsZoneStore::door3);
}

// One door is enough, and blocked counts as passable: with the first door missing, the second
// locked with its key and the third blocked, the zone is accessible.
bool WayPointsZoneStore::IsAccesible() const {
    for (const auto* d : {door.get(), door2.get(), door3.get()})
        if (DoorState(d) != ContainerState::CLOSED_WITH_KEY) return true;
    return false;
}

void WayPointsZoneLockedByCompuerta::Describe(engine::TypeDescriber<WayPointsZoneLockedByCompuerta>& f) {
    f.field("door", &WayPointsZoneLockedByCompuerta::door);
}

// A missing gate keeps the zone shut; a gate that still offers its interaction has not been used
// up yet.
bool WayPointsZoneLockedByCompuerta::IsAccesible() const {
    auto* gate = door.get();
    return gate && !gate->interactionAvailable;
}

void WayPointsZoneCaseta::Describe(engine::TypeDescriber<WayPointsZoneCaseta>& f) {
    f.field("door", &WayPointsZoneCaseta::door);
    f.field("vDoor", &WayPointsZoneCaseta::vDoor);
}

bool WayPointsZoneCaseta::IsAccesible() const {
    // The raised shutter is tested first because it opens the hut whatever the state of the
    // emergency door or its chair.
    if (auto* shutter = vDoor.get(); shutter && shutter->state.current() == ContainerState::OPENED) return true;
    auto* emergency = door.get();
    const ContainerState s = DoorState(emergency);
    if (s == ContainerState::CLOSED_WITH_KEY || s == ContainerState::CLOSED_BLOCKED) return false;
    // The door cannot be null here: DoorState reads a missing one as CLOSED_WITH_KEY, which has
    // already returned false.
    auto* chair = emergency->doorChairBehaviour.get();
    // The chair bars the way only while it is active and can still be used; a missing, inactive or
    // spent one lets the antagonist through.
    return !chair || !chair->gameObject().activeSelf() || !chair->interactionAvailable;
}

void WayPointsZoneEnableRod::Describe(engine::TypeDescriber<WayPointsZoneEnableRod>& f) {
    f.field("door", &WayPointsZoneEnableRod::door);
}

// Requires a running game outside the tutorial and both endings, a player who can move, and an
// antagonist that exists but is switched off. A missing look control does not prevent the start,
// while one with canLook off does.
void WayPointsZoneEnableRod::OnPlayerEntered() {
    auto* gm = GameManager::instance.get();
    auto* player = PlayerController::instance.get();
    auto* look = SimpleSmoothMouseLook::instance.get();
    auto* rod = RodBehaviour::instance.get();
    if (!gm || gm->secretFinalCompleted || gm->gameCompleted || gm->tutorialEnabled) return;
    if (!player || !player->canMove || (look && !look->canLook) || rodEnabled) return;
    if (!rod || rod->gameObject().activeSelf()) return;
    // Marks the attempt and not its success: when StartRodInNewScene refuses, this zone does not
    // ask again.
    rodEnabled = true;
    if (auto* scene = RodSceneController::instance.get()) scene->StartRodInNewScene();
}

}  // namespace game

// Each concrete zone type has its own entry, including those whose code is entirely in the header.
NIVALOR_REGISTER_COMPONENT(game::WayPointsZoneBehaviour)
NIVALOR_REGISTER_COMPONENT(game::WayPointsStartRoomZone)
NIVALOR_REGISTER_COMPONENT(game::WayPointsZoneLockedByObras)
NIVALOR_REGISTER_COMPONENT(game::RodDadZoneBehaviour)
NIVALOR_REGISTER_COMPONENT(game::WayPointsZoneEnableRod)
NIVALOR_REGISTER_COMPONENT(game::WayPointsZoneLocked)
NIVALOR_REGISTER_COMPONENT(game::WayPointsZoneSecretary)
NIVALOR_REGISTER_COMPONENT(game::WayPointsZoneStore)
NIVALOR_REGISTER_COMPONENT(game::WayPointsZoneLockedByCompuerta)
NIVALOR_REGISTER_COMPONENT(game::WayPointsZoneCaseta)
