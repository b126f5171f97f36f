/*
 * Drives openables through a state machine. ProcessInteraction chooses to open, close, unlock or
 * refuse from the current state. Open and Close run a start hook (sound, noise, stopping old
 * movement), an animate hook and an end hook that requests OPENING or CLOSING. A subclass's
 * animate hook starts a tween and passes it to EndsMovement, so the tween's end reaches
 * OnFinishAction, which settles the state. The base animate hooks start nothing, so the moving
 * state ends only when something calls OnFinishAction.
 */
#include "World/ContainerBehaviour.h"

#include "Actors/Noise.h"
#include "Actors/PlayerController.h"
#include "Actors/PlayerInteraction.h"
#include "Flow/GameUIManager.h"
#include "Flow/GameplayReport.h"
#include "Flow/MessagesManager.h"
#include "World/InteractableItemsManager.h"
#include "World/Layers.h"
#include "World/PuzleItemBehaviour.h"
#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/i18n/Localization.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"

namespace game {

void ContainerBehaviour::Describe(engine::TypeDescriber<ContainerBehaviour>& f) {
    f.field("interactableItemName", &ContainerBehaviour::interactableItemName);
    f.field("startingState", &ContainerBehaviour::startingState);
    f.field("openTime", &ContainerBehaviour::openTime);
    f.field("closeTime", &ContainerBehaviour::closeTime);
    f.field("mCollider", &ContainerBehaviour::mCollider);
    f.field("useDefaultCurve", &ContainerBehaviour::useDefaultCurve);
    f.field("customOpenCurve", &ContainerBehaviour::customOpenCurve);
    f.field("customCloseCurve", &ContainerBehaviour::customCloseCurve);
    f.field("openDefaultCurve", &ContainerBehaviour::openDefaultCurve);
    f.field("closeDefaultCurve", &ContainerBehaviour::closeDefaultCurve);
    f.field("openSoundClip", &ContainerBehaviour::openSoundClip);
    f.field("closeSoundClip", &ContainerBehaviour::closeSoundClip);
    f.field("closeSoundOnFinish", &ContainerBehaviour::closeSoundOnFinish);
    f.field("tryOpenSoundClip", &ContainerBehaviour::tryOpenSoundClip);
    f.field("containerKey", &ContainerBehaviour::containerKey);
    f.field("keyUsedGraphic", &ContainerBehaviour::keyUsedGraphic);
    f.field("lockedMessageKey", &ContainerBehaviour::lockedMessageKey);
    f.field("disableInteractionAfterUse", &ContainerBehaviour::disableInteractionAfterUse);
    f.field("noiseDistance", &ContainerBehaviour::noiseDistance);
}

std::string ContainerBehaviour::localizedName() const {
    return engine::Localization::Current().GetTranslation(nameKey);
}

std::string ContainerBehaviour::localizedInteractionName() const {
    return engine::Localization::Current().GetTranslation(interactionKey);
}

void ContainerBehaviour::Initialize() {
    InteractableItem::Initialize();
    gameObject().layer = LayerNamed("Interactable");
    // The two text keys are not described fields; they come from the catalogue record found by
    // interactableItemName, and stay as they are when there is no catalogue or no record.
    if (auto* catalogue = InteractableItemsManager::instance.get())
        if (const auto* record = catalogue->GetInteractableItemData(interactableItemName)) {
            nameKey = record->nameKey;
            interactionKey = record->interactionKey;
        }
    if (!openSoundClip.empty() && closeSoundClip.empty()) closeSoundClip = openSoundClip;
    state.SetTraceName(gameObject().name());
    state.onExit = [this](ContainerState from) { OnStateExit(from); };
    SetStartConfiguration();
    state.Request(startingState);
    // A collider on this object replaces the one set in the scene; the scene's matters only when
    // there is none here.
    if (auto* own = GetComponent<engine::Collider>()) mCollider = own;
    if (!mCollider) engine::Log::Warning("El gameObject " + gameObject().name() + " no tiene Collider");
}

// Leaving the locked state ends a paid completion on offer: the button must not sell
// the unlocking of a door that is no longer locked.
void ContainerBehaviour::OnStateExit(ContainerState from) {
    if (from != ContainerState::CLOSED_WITH_KEY || !canCompleteWithRV) return;
    canCompleteWithRV = false;
    auto* ray = PlayerInteraction::instance.get();
    // Hides the button only while this container is the player's current interaction item;
    // otherwise it may be showing for another item.
    if (ray && ray->currentInteractionItem.get() == this)
        if (auto* hud = GameUIManager::instance.get())
            GameUIManager::SetButtonShown(hud->completeInteractButton.get(), false);
}

bool ContainerBehaviour::IsClosed() const {
    const ContainerState s = state.current();
    return s == ContainerState::CLOSED || s == ContainerState::CLOSED_WITH_KEY || s == ContainerState::CLOSED_BLOCKED;
}

void ContainerBehaviour::Interact() { ProcessInteraction(false); }
void ContainerBehaviour::RodInteraction() { ProcessInteraction(true); }

void ContainerBehaviour::ProcessInteraction(bool rod) {
    switch (state.current()) {
        case ContainerState::OPENED: Close(rod); break;
        case ContainerState::CLOSED: Open(rod); break;
        case ContainerState::CLOSED_WITH_KEY: {
            auto* player = PlayerController::instance.get();
            // currentItem counts only while carryingItem is set; a reference left in an empty hand
            // unlocks nothing.
            auto* held = player && player->carryingItem ? player->currentItem.get() : nullptr;
            if (held && held->itemName == containerKey) {
                engine::World::Current().Service<engine::AudioService>().PlaySoundAt("unlock_padlock",
                                                                                     transform().position());
                // Unlocking only moves to CLOSED; the leaf stays put and a second interaction
                // opens it. Leaving the locked state also brings in OnStateExit, which withdraws a
                // paid completion.
                state.Request(ContainerState::CLOSED);
                GameplayReport::OnUsePuzleItem(containerKey);
            } else {
                if (auto* messages = MessagesManager::instance.get())
                    messages->ShowLocalizedMessage(lockedMessageKey, kLockedMessageSeconds);
                PlayAtObject(tryOpenSoundClip);
            }
            break;
        }
        // Blocked containers answer with the sound alone, and no interaction here lifts the block;
        // DoorChairBehaviour does so for its door by requesting CLOSED from outside.
        case ContainerState::CLOSED_BLOCKED: PlayAtObject(tryOpenSoundClip); break;
        // Interactions during a movement are dropped, so a tap cannot reverse a leaf halfway.
        case ContainerState::CLOSING:
        case ContainerState::OPENING: break;
    }
}

// Completes the unlocking without requiring the player to hold the key: a held key goes the normal
// way, otherwise the catalogue's key item is put in the hand for the length of the call. Works
// only on a locked container; without a player, or a catalogue entry for containerKey, the lock
// stays.
void ContainerBehaviour::CompleteInteract() {
    if (state.current() != ContainerState::CLOSED_WITH_KEY) return;
    auto* player = PlayerController::instance.get();
    if (!player) return;
    auto* held = player->carryingItem ? player->currentItem.get() : nullptr;
    if (held && held->itemName == containerKey) {
        Interact();
        if (canCompleteWithRV) InteractableItem::CompleteInteract();
        return;
    }
    auto* catalogue = InteractableItemsManager::instance.get();
    PuzleItemBehaviour* key = catalogue ? catalogue->GetPuzleItem(containerKey) : nullptr;
    if (!key) {
        engine::Log::Warning("No catalogue item " + std::string(engine::EnumName(containerKey)) + " to lend for " +
                             gameObject().name());
        return;
    }
    // Lend the key for the unlocking, then give the hand back what it held.
    engine::Ref<PuzleItemBehaviour> previous = player->currentItem;
    const bool carried = player->carryingItem;
    // Both fields are set because ProcessInteraction tests carryingItem before it compares the
    // item's name; Interact then takes the same unlocking branch as with a key the player found.
    player->currentItem = key;
    player->carryingItem = true;
    Interact();
    InteractableItem::CompleteInteract();
    player->currentItem = previous;
    player->carryingItem = carried;
}

void ContainerBehaviour::PlayAtObject(const std::string& group) {
    if (group.empty()) return;
    engine::World::Current().Service<engine::AudioService>().PlaySoundAt(group, gameObject());
}

void ContainerBehaviour::MakeNoise() { Noise::AddNoise(transform().position(), noiseDistance, gameObject().tag); }

// Open and Close can be called from outside while the leaf still moves, as DoorAction does;
// without this, the old tween's end could call OnFinishAction and settle the new movement early.
void ContainerBehaviour::StopMovements() {
    if (auto* moved = mTrans.get()) engine::Tween::Kill(moved->gameObject());
}

void ContainerBehaviour::SwitchCut(const std::string& cut, bool on) {
    if (!cut.empty()) engine::NavCuts::SetCut(cut, on);
}

void ContainerBehaviour::EndsMovement(engine::Tween& tween) {
    engine::Ref<ContainerBehaviour> self(this);
    tween.OnComplete([self] {
        if (auto* c = self.get()) c->OnFinishAction();
    });
}

void ContainerBehaviour::Ease(engine::Tween& tween, bool opening) const {
    if (useDefaultCurve) tween.SetEase(opening ? openDefaultCurve : closeDefaultCurve);
    else tween.SetEase(opening ? customOpenCurve : customCloseCurve);
}

// Looks at neither the state nor the lock; those checks are in ProcessInteraction, so a direct
// caller gets the movement from any state.
void ContainerBehaviour::Open(bool rod) {
    OnStartOpen(rod);
    OnAnimateOpen();
    OnEndOpen();
}

void ContainerBehaviour::OnStartOpen(bool rod) {
    PlayAtObject(openSoundClip);
    if (!rod) MakeNoise();
    StopMovements();
}

void ContainerBehaviour::OnEndOpen() { state.Request(ContainerState::OPENING); }

void ContainerBehaviour::Close(bool rod) {
    OnStartClose(rod);
    OnAnimateClose();
    OnEndClose();
}

void ContainerBehaviour::OnStartClose(bool rod) {
    // closeSoundOnFinish moves the sound to OnFinishAction, so it plays once per closing, at its
    // start or at its end.
    if (!closeSoundOnFinish) PlayAtObject(closeSoundClip);
    if (!rod) MakeNoise();
    StopMovements();
}

void ContainerBehaviour::OnEndClose() { state.Request(ContainerState::CLOSING); }

void ContainerBehaviour::OnFinishAction() {
    if (state.current() == ContainerState::OPENING) {
        state.Request(ContainerState::OPENED);
    } else if (state.current() == ContainerState::CLOSING) {
        if (closeSoundOnFinish) PlayAtObject(closeSoundClip);
        state.Request(ContainerState::CLOSED);
    }
    // Runs after an opening as well as a closing, so with the flag set a container that starts
    // closed can be opened by interaction but not closed again.
    if (disableInteractionAfterUse) interactionAvailable = false;
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::ContainerBehaviour)
