/*
 * Adds the direction to the player's motorbike input on press and takes it back on release. Both
 * read the field when called, so changing it during a press would take back a different amount.
 */
#include "Actors/DriveButtonBehaviour.h"

#include "Actors/PlayerController.h"

namespace game {

void DriveButtonBehaviour::OnPointerDown(const engine::ui::PointerEventData&) {
    if (auto* p = PlayerController::instance.get()) p->AddMotorbikeDirection(direction.x, direction.y);
}

void DriveButtonBehaviour::OnPointerUp(const engine::ui::PointerEventData&) {
    if (auto* p = PlayerController::instance.get()) p->QuitMotorbikeDirection(direction.x, direction.y);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::DriveButtonBehaviour)
