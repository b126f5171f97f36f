/*
 * Moves a door between two local positions by filling in the steps of ContainerBehaviour. The
 * OnStart methods switch the navigation cut, and the OnAnimate methods run the tween and hand it
 * to EndsMovement. A second object can be hidden during opening and shown again during closing,
 * each after its own delay. TiendaMotosDoor adds a forced move beyond that cycle.
 */
#include "World/VerticalDoor.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace game {

void VerticalDoor::Describe(engine::TypeDescriber<VerticalDoor>& f) {
    f.field("positionOpened", &VerticalDoor::positionOpened);
    f.field("positionClosed", &VerticalDoor::positionClosed);
    f.field("objectToDisableDuringAnimation", &VerticalDoor::objectToDisableDuringAnimation);
    f.field("needToDisableDuringAnimation", &VerticalDoor::needToDisableDuringAnimation);
    f.field("timeToDisable", &VerticalDoor::timeToDisable);
    f.field("timeToEnable", &VerticalDoor::timeToEnable);
    f.field("shakeVector", &VerticalDoor::shakeVector);
}

void VerticalDoor::Initialize() {
    // Both values are set before the base Initialize, so it already sees them, and they replace
    // whatever the scene gave.
    interactableItemName = InteractableItemName::DOOR;
    navMeshCut = gameObject().name();
    ContainerBehaviour::Initialize();
}

void VerticalDoor::Interact() {
    // Only a locked door shakes; the base interaction follows in every state.
    if (state.current() == ContainerState::CLOSED_WITH_KEY)
        if (auto* t = mTrans.get())
            engine::Tween::ShakePosition(*t, kShakeSeconds, shakeVector, kShakeVibrato, kShakeRandomness, true);
    ContainerBehaviour::Interact();
}

void VerticalDoor::SetStartConfiguration() {
    // A locked door takes the closed position too.
    const bool shut = startingState == ContainerState::CLOSED || startingState == ContainerState::CLOSED_WITH_KEY;
    if (auto* t = mTrans.get()) t->localPosition = shut ? positionClosed : positionOpened;
    SwitchCut(navMeshCut, startingState != ContainerState::CLOSED);
}

void VerticalDoor::OnStartOpen(bool) {
    SwitchCut(navMeshCut, true);
    // The argument is dropped and the base is told false, so every opening is treated alike.
    // Closing does the same.
    ContainerBehaviour::OnStartOpen(false);
}

void VerticalDoor::OnAnimateOpen() {
    auto* t = mTrans.get();
    if (!t) return;
    engine::Tween tween = engine::Tween::MoveLocal(*t, positionOpened, openTime);
    Ease(tween, true);
    EndsMovement(tween);
    if (needToDisableDuringAnimation) {
        // Drops a pending show from an earlier close. With timeToEnable at 2 s and a reopening
        // after 1 s, the object would otherwise appear 1 s into the opening.
        CancelInvoke("EnableDuringAnimation");
        Invoke("DisableDuringAnimation", timeToDisable, [this] {
            if (auto* o = objectToDisableDuringAnimation.get()) o->SetActive(false);
        });
    }
}

void VerticalDoor::OnStartClose(bool) {
    SwitchCut(navMeshCut, false);
    ContainerBehaviour::OnStartClose(false);
}

void VerticalDoor::OnAnimateClose() {
    auto* t = mTrans.get();
    if (!t) return;
    engine::Tween tween = engine::Tween::MoveLocal(*t, positionClosed, closeTime);
    Ease(tween, false);
    EndsMovement(tween);
    if (needToDisableDuringAnimation) {
        // The mirror case: a hide still pending from the opening would otherwise take effect
        // during or after the close.
        CancelInvoke("DisableDuringAnimation");
        Invoke("EnableDuringAnimation", timeToEnable, [this] {
            if (auto* o = objectToDisableDuringAnimation.get()) o->SetActive(true);
        });
    }
}

void TiendaMotosDoor::Describe(engine::TypeDescriber<TiendaMotosDoor>& f) {
    f.field("forceOpenedY", &TiendaMotosDoor::forceOpenedY);
    // Registered by name as well, so the name and the method must be changed together.
    f.method("AbrirConGatoHidraulico", &TiendaMotosDoor::AbrirConGatoHidraulico);
}

// Open once, the shop's shutter stays so; the shop's level script then offers the jack.
void TiendaMotosDoor::OnEndOpen() {
    VerticalDoor::OnEndOpen();
    // Set after the base call, so it overrides any availability the base leaves.
    interactionAvailable = false;
}

// Changes only the height, over 0.5 s. The tween is not given to EndsMovement, so this move does
// not end in the container's usual finish.
void TiendaMotosDoor::AbrirConGatoHidraulico() {
    if (auto* t = mTrans.get()) engine::Tween::MoveLocalY(*t, forceOpenedY, 0.5f);
    SwitchCut(navMeshCut, false);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::VerticalDoor)
NIVALOR_REGISTER_COMPONENT(game::TiendaMotosDoor)
