/*
 * Adds the first-opening effects to a plain door, with the puzzle record remembering that the room
 * was opened.
 */
#include "World/RoomDoor.h"

#include "Flow/GameManager.h"
#include "Flow/MessagesManager.h"
#include "Flow/MusicManager.h"
#include "Flow/TutorialController.h"
#include "World/PuzlesManager.h"

namespace game {

void RoomDoor::OnStartOpen(bool rod) {
    Door::OnStartOpen(rod);
    auto* puzles = PuzlesManager::instance.get();
    // Read before the flag is set below, or no opening would count as the first. Without a puzzle
    // record each opening does.
    const bool opened = puzles && puzles->startRoomOpened;
    if (!opened)
        if (auto* music = MusicManager::instance.get()) music->OnStartHomeMusic();
    auto* gm = GameManager::instance.get();
    auto* tutorial = TutorialController::instance.get();
    // The tutorial step is ended even on a later opening; the message belongs to the first one
    // only.
    if (gm && gm->tutorialEnabled && tutorial && tutorial->IsCurrentStep(TutorialStepName::OPEN_DOOR)) {
        tutorial->OnEndStep(TutorialStepName::OPEN_DOOR);
    } else if (!opened) {
        if (auto* messages = MessagesManager::instance.get())
            messages->ShowLocalizedMessage("message_opened_startroom", kOpenedMessageSeconds);
    }
    if (puzles) puzles->startRoomOpened = true;
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::RoomDoor)
NIVALOR_REGISTER_COMPONENT(game::UnlockableDoorByDirection)
