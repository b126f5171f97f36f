/*
 * Lets a nailed board fall by turning its rigidbody from kinematic to simulated once the last nail
 * is pulled. Nail removal leads into RemoveTable, which flags this board and reads the partner's
 * flag, so the puzzle is reported by whichever board comes down second. Impacts above a speed
 * threshold play the landing sound.
 */
#include "World/WindowTableBehaviour.h"

#include <algorithm>

#include "Flow/GameplayReport.h"
#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void WindowTableBehaviour::Describe(engine::TypeDescriber<WindowTableBehaviour>& f) {
    f.field("puzleName", &WindowTableBehaviour::puzleName);
    f.field("otherTable", &WindowTableBehaviour::otherTable);
    f.field("clavos", &WindowTableBehaviour::clavos);
    f.field("removed", &WindowTableBehaviour::removed);
}

void WindowTableBehaviour::RemoveClavo(engine::Transform* clavo) {
    if (removed || !clavo) return;
    auto it = std::find_if(clavos.begin(), clavos.end(), [&](const engine::TransformRef& c) { return c.get() == clavo; });
    if (it != clavos.end()) {
        clavos.erase(it);
        engine::World::Current().Service<engine::AudioService>().PlaySoundAt("remove_nail", clavo->position());
    }
    // Also reached when nothing matched, so a board whose list is already empty falls on the first
    // non-null call.
    if (clavos.empty()) RemoveTable();
}

void WindowTableBehaviour::RemoveTable() {
    interactionAvailable = false;
    if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->isKinematic = false;
    // The partner reads this flag in its own RemoveTable, and RemoveClavo returns early once it is
    // set.
    removed = true;
    auto* other = otherTable.get();
    if (other && other->removed) GameplayReport::OnMakePuzleAction(puzleName, true);
}

void WindowTableBehaviour::OnCollisionEnter(const engine::Collision& collision) {
    (void)collision;
    auto* body = gameObject().GetComponent<engine::Rigidbody>();
    if (body && body->velocity().magnitude() > kFallSoundSpeed)
        engine::World::Current().Service<engine::AudioService>().PlaySoundAt("fall_wood", transform().position());
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::WindowTableBehaviour)
