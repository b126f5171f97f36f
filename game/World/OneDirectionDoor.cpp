/*
 * Opens a closed door for a tap or a rod, then shuts it after a short delay unless a body in the
 * doorway holds it open. Once the door is open, OnFinishAction turns the doorway trigger on and
 * schedules the close. A body entering cancels that timer, and a body leaving closes the door at
 * once. Close turns the trigger off again before the base door moves.
 */
#include "World/OneDirectionDoor.h"

#include <cmath>

#include "Actors/PlayerInteraction.h"
#include "Flow/MessagesManager.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace game {

namespace {

bool IsBody(const engine::Collider& other) {
    return other.gameObject().CompareTag("Player") || other.gameObject().CompareTag("Rod");
}

float Sign(float v) { return v < 0.f ? -1.f : 1.f; }

}  // namespace

void OneDirectionDoor::Describe(engine::TypeDescriber<OneDirectionDoor>& f) {
    f.field("automaticCloseTrigger", &OneDirectionDoor::automaticCloseTrigger);
    f.field("openDirection", &OneDirectionDoor::openDirection);
    f.method("CheckAutomaticClose", &OneDirectionDoor::CheckAutomaticClose);
}

void OneDirectionDoor::Interact() { OneWayInteraction(false); }
void OneDirectionDoor::RodInteraction() { OneWayInteraction(true); }

void OneDirectionDoor::OneWayInteraction(bool rod) {
    if (state.current() != ContainerState::CLOSED) return;
    openedByPlayer = false;
    // The side rule is the player's: the antagonist passes either way.
    const auto* ray = rod ? nullptr : PlayerInteraction::instance.get();
    const auto& hit = ray ? ray->lastInteractionHit : std::nullopt;
    // The side is tested only when the player's last ray hit is this door; a rod, or a hit on
    // something else, opens it untested and leaves openedByPlayer false.
    if (hit && hit->object.get() == &gameObject()) {
        const engine::Vec3 right = transform().right();
        // Sign of the dot product of the face normal and the door's right axis. A normal opposite
        // to right gives -1, so with openDirection 1 the door stays shut and the message shows;
        // zero counts as +1.
        const float side = Sign(hit->normal.x * right.x + hit->normal.y * right.y + hit->normal.z * right.z);
        if (side != Sign(openDirection)) {
            if (auto* messages = MessagesManager::instance.get())
                messages->ShowLocalizedMessage("canenter_direction", kWrongSideMessageSeconds);
            return;
        }
        openedByPlayer = true;
    }
    Open(false);
}

void OneDirectionDoor::OnFinishAction() {
    Door::OnFinishAction();
    // In any state other than OPENED, the trigger and the timer are left alone.
    if (state.current() != ContainerState::OPENED) return;
    if (auto* trigger = automaticCloseTrigger.get()) trigger->SetEnabled(true);
    Invoke("CheckAutomaticClose", openedByPlayer ? kCloseAfterPlayerSeconds : kCloseAfterOtherSeconds,
           [this] { CheckAutomaticClose(); });
}

void OneDirectionDoor::CheckAutomaticClose() {
    bodyDetected = false;
    Close(false);
}

void OneDirectionDoor::Close(bool) {
    if (auto* trigger = automaticCloseTrigger.get()) trigger->SetEnabled(false);
    Door::Close(false);
}

void OneDirectionDoor::OnTriggerEnter(engine::Collider& other) {
    if (!IsBody(other)) return;
    // Without this the pending close would shut the door on the body.
    CancelInvoke("CheckAutomaticClose");
    bodyDetected = true;
}

void OneDirectionDoor::OnTriggerStay(engine::Collider& other) {
    CancelInvoke("CheckAutomaticClose");
    if (IsBody(other)) {
        bodyDetected = true;
        return;
    }
    bodyDetected = false;
    Close(false);
}

void OneDirectionDoor::OnTriggerExit(engine::Collider& other) {
    if (!IsBody(other)) return;
    CancelInvoke("CheckAutomaticClose");
    bodyDetected = false;
    Close(false);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::OneDirectionDoor)
