/*
 * Raises a shutter while an interaction ring fills and drops it if the hold is broken off.
 * Interact starts the slow raise and the HUD's loading action, then one of two endings follows.
 * InteractionAfterLoading leaves the shutter unavailable and switches its cut;
 * InteractActionCancelled lowers it and makes it available again on landing. Both moves are tweens
 * on one object, so each start first kills the one still running.
 */
#include "World/TiendaPescaDoor.h"

#include "Flow/GameUIManager.h"
#include "World/ContainerBehaviour.h"
#include "World/InteractableItemsManager.h"
#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/i18n/Localization.h"
#include "engine/tween/Tween.h"

namespace game {

void TiendaPescaDoor::Describe(engine::TypeDescriber<TiendaPescaDoor>& f) {
    f.field("itemName", &TiendaPescaDoor::itemName);
    f.field("successMessage", &TiendaPescaDoor::successMessage);
    f.field("cut", &TiendaPescaDoor::cut);
    f.field("finishY", &TiendaPescaDoor::finishY);
    f.field("startY", &TiendaPescaDoor::startY);
}

void TiendaPescaDoor::Initialize() {
    InteractableItem::Initialize();
    if (cut.empty()) cut = gameObject().name();
    // With no catalogue or no record for itemName, the keys stay as they were and iconSprite falls
    // back to the base icon.
    if (auto* catalogue = InteractableItemsManager::instance.get())
        if (const auto* record = catalogue->GetInteractableItemData(itemName)) {
            data = *record;
            nameKey = record->nameKey;
            interactionKey = record->interactionKey;
            icon = record->interactSprite;
        }
}

std::string TiendaPescaDoor::localizedName() const { return engine::Localization::Current().GetTranslation(nameKey); }
std::string TiendaPescaDoor::localizedInteractionName() const {
    return engine::Localization::Current().GetTranslation(interactionKey);
}
engine::AssetRef TiendaPescaDoor::iconSprite() const { return icon.empty() ? InteractableItem::iconSprite() : icon; }

void TiendaPescaDoor::Interact() {
    auto& audio = engine::World::Current().Service<engine::AudioService>();
    audio.StopAllOfSound("close_metallic_blind_fast");
    audio.PlaySoundAt("open_metallic_blind", transform().position());
    engine::Tween::Kill(gameObject());
    engine::Tween::MoveLocalY(transform(), finishY, kRaiseSeconds);
    if (auto* hud = GameUIManager::instance.get()) hud->StartLoadingAction();
}

void TiendaPescaDoor::InteractionAfterLoading() {
    interactionAvailable = false;
    ContainerBehaviour::SwitchCut(cut, false);
}

void TiendaPescaDoor::InteractActionCancelled() {
    interactionAvailable = false;
    auto& audio = engine::World::Current().Service<engine::AudioService>();
    audio.StopAllOfSound("open_metallic_blind");
    audio.PlaySoundAt("close_metallic_blind_fast", transform().position());
    // The unfinished raise has to go first, or two tweens would drive the same height. The drop
    // takes 0.5 s from whatever height was reached.
    engine::Tween::Kill(gameObject());
    // The callback runs after this method has returned, so it holds a Ref and checks it in case
    // the door is gone by then.
    engine::Ref<TiendaPescaDoor> self(this);
    engine::Tween::MoveLocalY(transform(), startY, kDropSeconds).OnComplete([self] {
        if (auto* door = self.get()) door->interactionAvailable = true;
    });
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::TiendaPescaDoor)
