/*
 * Turns one leaf by tween between its two rotations. The start hooks switch the navigation cut
 * before the base plays sounds and makes noise; the animate hooks hand the tween to EndsMovement,
 * so its end settles the state.
 */
#include "World/Door.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace game {

void Door::Describe(engine::TypeDescriber<Door>& f) {
    f.field("rotationOpened", &Door::rotationOpened);
    f.field("rotationClosed", &Door::rotationClosed);
    f.field("navMeshCut", &Door::navMeshCut);
}

void Door::Initialize() {
    // Filled in before the base Initialize, which calls SetStartConfiguration and so already uses
    // the name.
    if (navMeshCut.empty()) navMeshCut = gameObject().name();
    ContainerBehaviour::Initialize();
}

void Door::SetStartConfiguration() {
    const bool closed = startingState == ContainerState::CLOSED || startingState == ContainerState::CLOSED_WITH_KEY ||
                        startingState == ContainerState::CLOSED_BLOCKED;
    if (auto* t = mTrans.get()) t->setLocalEulerAngles(closed ? rotationClosed : rotationOpened);
    SwitchCut(navMeshCut, startingState != ContainerState::CLOSED);
}

void Door::OnStartOpen(bool rod) {
    SwitchCut(navMeshCut, true);
    ContainerBehaviour::OnStartOpen(rod);
}

void Door::OnAnimateOpen() {
    if (auto* t = mTrans.get()) {
        engine::Tween tween = engine::Tween::RotateLocal(*t, rotationOpened, openTime);
        Ease(tween, true);
        EndsMovement(tween);
    }
}

void Door::OnStartClose(bool rod) {
    // The cut goes off as closing begins, while the leaf is still swinging, not when it is shut.
    SwitchCut(navMeshCut, false);
    ContainerBehaviour::OnStartClose(rod);
}

void Door::OnAnimateClose() {
    if (auto* t = mTrans.get()) {
        engine::Tween tween = engine::Tween::RotateLocal(*t, rotationClosed, closeTime);
        Ease(tween, false);
        EndsMovement(tween);
    }
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::Door)
