/*
 * Keeps the level's list of zones and uses it to start the antagonist and to give it somewhere to
 * go. Zones add themselves through AddZone, and StartRodInNewScene runs its checks before it
 * activates, resets and places the antagonist. From then on the two random pickers offer
 * accessible zones, taken from the whole level or from one zone's connections.
 * PrepareRodForChangeScene empties the list and parks the antagonist, so it has to run before the
 * next level's zones register.
 */
#include "Actors/RodSceneController.h"

#include <algorithm>
#include <cmath>

#include "Actors/RodBehaviour.h"
#include "Actors/WayPointsZoneBehaviour.h"
#include "Flow/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/BoxCollider.h"

namespace game {

namespace {

// The current zone comes back unchecked when nothing else qualifies, so the result can be a zone
// that is not accessible, or null. With A current, B locked and C open, C is the only choice.
WayPointsZoneBehaviour* PickAccessible(const std::vector<engine::Ref<WayPointsZoneBehaviour>>& from,
                                       WayPointsZoneBehaviour* current) {
    std::vector<WayPointsZoneBehaviour*> choices;
    for (const auto& z : from)
        if (z && z.get() != current && z->IsAccesible()) choices.push_back(z.get());
    if (choices.empty()) return current;
    auto& rng = engine::World::Current().random("rod");
    // Relies on Range excluding its upper bound: with three choices the index must run from 0 to
    // 2.
    return choices[static_cast<size_t>(rng.Range(0, static_cast<int>(choices.size())))];
}

std::string Where(const engine::Component& c) {
    auto* scene = c.gameObject().scene();
    return (scene ? scene->name() + "/" : std::string()) + c.gameObject().name();
}

// Whether `p` lies inside the zone's box volume (true for a zone without one: nothing to test).
bool InsideZone(const WayPointsZoneBehaviour& zone, engine::Vec3 p) {
    auto* box = zone.GetComponent<engine::BoxCollider>();
    if (!box) return true;
    engine::Vec3 scale{1, 1, 1};
    // Multiplies the local scales up to the root: a zone scaled 2 under a parent scaled 3 gives 6,
    // so a box of size 1 gets a half extent of 3.
    for (const engine::Transform* t = &zone.transform(); t; t = t->parent()) scale = scale * t->localScale;
    engine::NavBox b;
    b.center = zone.transform().position() + zone.transform().rotation() * (box->center * scale);
    b.halfExtents = box->size * scale * 0.5f;
    // A mirrored zone has a negative scale, which would otherwise give negative half extents.
    b.halfExtents = {std::fabs(b.halfExtents.x), std::fabs(b.halfExtents.y), std::fabs(b.halfExtents.z)};
    // Only the heading turns the box; pitch and roll affect its centre alone.
    b.yaw = zone.transform().rotation().eulerAngles().y;
    return b.Contains(p);
}

// How far from the mesh a start point may lie and still be on it.
constexpr float kOnMeshDistance = 0.5f;

}  // namespace

void RodSceneController::Describe(engine::TypeDescriber<RodSceneController>& f) {
    f.instance(&RodSceneController::instance, engine::InstancePolicy::LatestWins);
    f.field("startPositions", &RodSceneController::startPositions);
    f.field("startZone", &RodSceneController::startZone);
}

// A zone registering twice is kept once, so it gets no double chance in the random choice.
void RodSceneController::AddZone(WayPointsZoneBehaviour& zone) {
    if (std::find(zones.begin(), zones.end(), &zone) == zones.end()) zones.emplace_back(&zone);
}

// Each refusal returns before the antagonist is changed, so a failed start leaves it as it was.
void RodSceneController::StartRodInNewScene() {
    auto* gm = GameManager::instance.get();
    if (gm && gm->secretFinalCompleted) return;
    auto* rod = RodBehaviour::instance.get();
    if (!rod) return;
    if (!startZone || startPositions.empty() || !startPositions.front()) {
        // Without a start zone or point the antagonist would stand nowhere: it stays parked.
        engine::Log::Error(Where(*this) + ": RodSceneController has no start zone or start position; the antagonist stays idle");
        return;
    }
    auto& rng = engine::World::Current().random("rod");
    auto* start = startPositions[static_cast<size_t>(rng.Range(0, static_cast<int>(startPositions.size())))].get();
    // Only the first entry was checked above, so a draw landing on an empty later one falls back
    // to it. With three entries and the second empty, the first is used in two draws out of three.
    if (!start) start = startPositions.front().get();
    // An antagonist placed where it cannot walk would stand there for good: it stays parked.
    const engine::Vec3 at = start->transform().position();
    auto* mesh = engine::World::Current().Service<engine::NavSystem>().graph(rod->graph);
    if (!mesh) {
        engine::Log::Error(Where(*this) + ": no navigation graph in this scene; the antagonist stays idle");
        return;
    }
    // The point found only answers yes or no; the antagonist is placed at the start position
    // itself.
    if (!mesh->NearestWalkablePoint(at, kOnMeshDistance)) {
        engine::Log::Error(Where(*this) + ": start position " + start->name() +
                           " lies off the navigation mesh; the antagonist stays idle");
        return;
    }
    if (!InsideZone(*startZone, at)) {
        engine::Log::Error(Where(*this) + ": start position " + start->name() + " lies outside the start zone " +
                           startZone->gameObject().name() + "; the antagonist stays idle");
        return;
    }
    // Zone and pose are set after ResetRod, so these values stand whatever the reset does to them.
    rod->gameObject().SetActive(true);
    rod->ResetRod();
    rod->currentZone = startZone;
    rod->Teleport(start->transform().position());
    rod->transform().setRotation(start->transform().rotation());
}

// The zones are dropped even when there is no antagonist, so the list does not carry over into the
// next level.
void RodSceneController::PrepareRodForChangeScene() {
    zones.clear();
    auto* rod = RodBehaviour::instance.get();
    if (!rod) return;
    rod->canSearch = false;
    rod->canMove = false;
    rod->StopAllRoutines();
    // Its pending calls (the end of an idle, a wake-up) belong to the level being left.
    rod->CancelInvoke();
    rod->gameObject().SetActive(false);
}

WayPointsZoneBehaviour* RodSceneController::GetRandomZone() {
    auto* rod = RodBehaviour::instance.get();
    if (!rod || !rod->gameObject().activeInHierarchy()) return nullptr;
    return PickAccessible(zones, rod->currentZone.get());
}

// Unlike GetRandomZone, this does not ask whether the antagonist is active; a null zone simply
// gives back its current one.
WayPointsZoneBehaviour* RodSceneController::GetRandomZoneConnection(WayPointsZoneBehaviour* zone) {
    auto* rod = RodBehaviour::instance.get();
    WayPointsZoneBehaviour* current = rod ? rod->currentZone.get() : nullptr;
    if (!zone) return current;
    return PickAccessible(zone->connectedZones, current);
}

// Reads only a's list, so the answer has a direction: a may list b without b listing a.
bool RodSceneController::AreConnectedZones(const WayPointsZoneBehaviour* a, const WayPointsZoneBehaviour* b) {
    if (!a || !b) return false;
    return std::find(a->connectedZones.begin(), a->connectedZones.end(), b) != a->connectedZones.end();
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::RodSceneController)
