/*
 * Keeps two components, one per leaf, in step. The leaf that is opened or closed sets
 * lastInteracted, turns both leaves itself and, while the flag is set, repeats each start, end and
 * finish step on its partner. The partner's flag must be off, so that it runs only its own part
 * and does not call back; with both flags set the two would call each other without end.
 */
#include "World/DoubleDoor.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace game {

void DoubleDoor::Describe(engine::TypeDescriber<DoubleDoor>& f) {
    f.field("door1", &DoubleDoor::door1);
    f.field("rotationOpenedDoor1", &DoubleDoor::rotationOpenedDoor1);
    f.field("rotationClosedDoor1", &DoubleDoor::rotationClosedDoor1);
    f.field("door2", &DoubleDoor::door2);
    f.field("rotationOpenedDoor2", &DoubleDoor::rotationOpenedDoor2);
    f.field("rotationClosedDoor2", &DoubleDoor::rotationClosedDoor2);
}

void DoubleDoor::Initialize() {
    // Both values must be set before the base Initialize, which looks up the catalogue record and
    // poses the leaves.
    interactableItemName = InteractableItemName::DOOR;
    navMeshCut = gameObject().name();
    ContainerBehaviour::Initialize();
}

DoubleDoor* DoubleDoor::Partner() const { return PartnerLeaf(*this, door1.get(), door2.get()); }

void DoubleDoor::SetStartConfiguration() {
    const bool shut = startingState == ContainerState::CLOSED || startingState == ContainerState::CLOSED_WITH_KEY ||
                      startingState == ContainerState::CLOSED_BLOCKED;
    // Each component poses both leaves, so the two must agree on rotations and starting state, or
    // the one initialised last wins.
    if (auto* t = door1.get()) t->setLocalEulerAngles(shut ? rotationClosedDoor1 : rotationOpenedDoor1);
    if (auto* t = door2.get()) t->setLocalEulerAngles(shut ? rotationClosedDoor2 : rotationOpenedDoor2);
    // Unlike a single Door, a pair that starts blocked has its cut off; a locked one has it on.
    SwitchCut(navMeshCut,
              startingState != ContainerState::CLOSED && startingState != ContainerState::CLOSED_BLOCKED);
}

void DoubleDoor::Open(bool rod) {
    // Set before the base runs its steps, as they read it.
    lastInteracted = true;
    ContainerBehaviour::Open(rod);
}

void DoubleDoor::Close(bool) {
    lastInteracted = true;
    ContainerBehaviour::Close(false);
}

void DoubleDoor::OnStartOpen(bool rod) {
    SwitchCut(navMeshCut, true);
    if (lastInteracted)
        if (DoubleDoor* partner = Partner()) {
            const bool partnerOnFirst = door1.get() && &door1->gameObject() == &partner->gameObject();
            partner->OnStartOpen(partnerOnFirst ? rod : false);
        }
    ContainerBehaviour::OnStartOpen(false);
}

void DoubleDoor::OnStartClose(bool) {
    SwitchCut(navMeshCut, false);
    if (lastInteracted)
        if (DoubleDoor* partner = Partner()) partner->OnStartClose(false);
    ContainerBehaviour::OnStartClose(false);
}

void DoubleDoor::Turn(engine::Vec3 to1, engine::Vec3 to2, float seconds, bool opening) {
    // Needs door1: without it no tween reports the end and the pair stays in its moving state.
    if (auto* t = door1.get()) {
        engine::Tween tween = engine::Tween::RotateLocal(*t, to1, seconds);
        Ease(tween, opening);
        EndsMovement(tween);  // the first leaf reports the end
    }
    if (auto* t = door2.get()) {
        engine::Tween tween = engine::Tween::RotateLocal(*t, to2, seconds);
        Ease(tween, opening);
    }
}

void DoubleDoor::OnAnimateOpen() { Turn(rotationOpenedDoor1, rotationOpenedDoor2, openTime, true); }
void DoubleDoor::OnAnimateClose() { Turn(rotationClosedDoor1, rotationClosedDoor2, closeTime, false); }

void DoubleDoor::OnEndOpen() {
    ContainerBehaviour::OnEndOpen();
    if (lastInteracted)
        if (DoubleDoor* partner = Partner()) partner->OnEndOpen();
}

void DoubleDoor::OnEndClose() {
    ContainerBehaviour::OnEndClose();
    if (lastInteracted)
        if (DoubleDoor* partner = Partner()) partner->OnEndClose();
}

void DoubleDoor::OnFinishAction() {
    ContainerBehaviour::OnFinishAction();
    if (lastInteracted)
        if (DoubleDoor* partner = Partner()) partner->OnFinishAction();
    // Cleared last, because the partner call above depends on it.
    lastInteracted = false;
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::DoubleDoor)
