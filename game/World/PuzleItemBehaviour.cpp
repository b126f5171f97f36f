/*
 * Moves a carriable item between the world, the player's hands and the van, keeping its own object
 * and its catalogue record in step. Initialize copies the texts' keys and the sprite from the
 * record, which is looked up by itemName. Interact leads through the two OnTakeItem overloads,
 * which store the pose, switch the collider off and hand the item to the player; OnDropItem gives
 * collider and ownership back. Contacts take a separate path, from OnCollisionEnter to a sound and
 * a noise when the hit is fast enough.
 */
#include "World/PuzleItemBehaviour.h"

#include "Actors/Noise.h"
#include "Actors/PlayerController.h"
#include "Flow/GameManager.h"
#include "World/HintsWindowController.h"
#include "World/InteractableItemsManager.h"
#include "World/ItemHolderBehaviour.h"
#include "World/VanTravelController.h"
#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/i18n/Localization.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void PuzleItemBehaviour::Describe(engine::TypeDescriber<PuzleItemBehaviour>& f) {
    f.field("itemName", &PuzleItemBehaviour::itemName);
    f.field("currentHolder", &PuzleItemBehaviour::currentHolder);
    f.field("carryingRotationOffset", &PuzleItemBehaviour::carryingRotationOffset);
    f.field("carryingPositionOffset", &PuzleItemBehaviour::carryingPositionOffset);
    f.field("noiseDistance", &PuzleItemBehaviour::noiseDistance);
    f.field("canRelease", &PuzleItemBehaviour::canRelease);
    f.field("collisionSound", &PuzleItemBehaviour::collisionSound);
    f.field("minSpeedForPlayCollisionSound", &PuzleItemBehaviour::minSpeedForPlayCollisionSound);
    f.field("forceMultiplier", &PuzleItemBehaviour::forceMultiplier);
    f.field("hasBrilloEnabledByDefault", &PuzleItemBehaviour::hasBrilloEnabledByDefault);
    f.field("needsLoadingAction", &PuzleItemBehaviour::needsLoadingAction);
}

// The record is looked up afresh on each call and is null without a catalogue, so callers test it
// before use.
PuzleItemData* PuzleItemBehaviour::data() const {
    auto* catalogue = InteractableItemsManager::instance.get();
    return catalogue ? catalogue->GetPuzleItemData(itemName) : nullptr;
}

std::string PuzleItemBehaviour::localizedName() const {
    auto* catalogue = InteractableItemsManager::instance.get();
    return catalogue ? catalogue->GetCustomNameByKey(itemName) : std::string();
}

std::string PuzleItemBehaviour::localizedInteractionName() const {
    return engine::Localization::Current().GetTranslation(interactionKey);
}

// An empty icon, as before Initialize or when no record was found, falls back to the base class's
// sprite.
engine::AssetRef PuzleItemBehaviour::iconSprite() const {
    return icon.empty() ? InteractableItem::iconSprite() : icon;
}

// An item already in the player's hands ignores further interaction, so it can't be taken twice
// without a drop between.
void PuzleItemBehaviour::Interact() {
    if (!playerOwned) OnTakeItem();
}

void PuzleItemBehaviour::Initialize() {
    InteractableItem::Initialize();
    // The base set-up has already run when a missing record ends this method; the keys, the icon
    // and the glow then keep their earlier values.
    auto* record = data();
    if (!record) {
        engine::Log::Error("No se ha encontrado informacion del item " + std::string(engine::EnumName(itemName)));
        return;
    }
    nameKey = record->nameKey;
    interactionKey = record->interactionKey;
    icon = record->interactSprite;
    // The glow child is optional. When it is absent brillo is left alone, and the later uses test
    // it for null.
    if (auto* glow = transform().Find("EfectoBrillo")) {
        brillo = &glow->gameObject();
        glow->gameObject().SetActive(hasBrilloEnabledByDefault);
    }
}

// The take asked for by the player. A refusal to release the carried item returns before anything
// has changed; otherwise that item is dropped first, so the old one has left the hands before
// TakeItem receives the new one.
void PuzleItemBehaviour::OnTakeItem() {
    auto* player = PlayerController::instance.get();
    if (player && !player->CanReleaseCurrentItem()) return;
    if (player && player->carryingItem) player->DropItem();
    OnTakeItem(true);
}

void PuzleItemBehaviour::OnTakeItem(bool byPlayerInteraction) {
    if (auto* record = data()) {
        // The pose is stored before TakeItem gets the item, so tempLocation holds the place it was
        // taken from, in world values with the scene.
        record->isDirty = true;
        record->tempLocation = PuzleItemTempLocation(GameManager::CurrentScene(), transform().position(),
                                                     transform().rotation().eulerAngles());
        // OnRemoveFromVan clears insideVan, so the van is told once for each stay.
        if (record->insideVan) OnRemoveFromVan();
    }
    // Collider and ownership change before the player receives the item, so code run by TakeItem
    // already finds it owned and without contacts.
    SetColliderEnabled(false);
    playerOwned = true;
    if (byPlayerInteraction)
        if (auto* player = PlayerController::instance.get()) player->TakeItem(*this);
    if (auto* glow = brillo.get()) glow->SetActive(false);
    // A radar set on this item has nothing left to lead to once it is taken; one set on another
    // item keeps running.
    if (auto* hints = HintsWindowController::instance.get(); hints && hints->usingRadarItem == itemName)
        hints->OnDisableRadar();
}

void PuzleItemBehaviour::OnAddToVan() {
    if (auto* record = data()) record->insideVan = true;
    if (auto* van = VanTravelController::instance.get()) van->OnAddItem(*this);
}

void PuzleItemBehaviour::OnRemoveFromVan() {
    if (auto* record = data()) record->insideVan = false;
    if (auto* van = VanTravelController::instance.get()) van->OnRemoveItem(*this);
}

// Only the object's own state changes here: the record keeps isDirty and the tempLocation written
// when the item was taken.
void PuzleItemBehaviour::OnDropItem() {
    SetColliderEnabled(true);
    playerOwned = false;
    if (auto* glow = brillo.get()) glow->SetActive(true);
}

void PuzleItemBehaviour::OnUse() {
    auto* record = data();
    if (record) record->isUsed = true;
    // Without disableOnUse the item stays active and usable after being marked used; without a
    // record nothing happens at all.
    if (record && record->disableOnUse) {
        gameObject().SetActive(false);
        interactionAvailable = false;
    }
}

// Places the item from catalogue data. With a holder the pose is local, and since nothing here
// sets the parent, the item must already hang under the holder for the pose to land there. Without
// one the same numbers are world values.
void PuzleItemBehaviour::SetLocation(const PuzleItemLocationData& location, ItemHolderBehaviour* holder) {
    currentHolder = holder;
    auto& t = transform();
    if (holder) {
        t.localPosition = location.position;
        t.setLocalEulerAngles(location.rotation);
    } else {
        t.setPosition(location.position);
        t.setRotation(engine::Quat::Euler(location.rotation));
    }
    gameObject().SetActive(true);
    // A kinematic body isn't moved by gravity or contacts, so the item stays at the pose just set.
    SetKinematic(true);
}

void PuzleItemBehaviour::OnGamePlaySceneClosed() {
    gameObject().SetActive(false);
    // Moving under the catalogue's object detaches the item from its parent in the closing scene.
    // Without a catalogue it is only hidden.
    if (auto* catalogue = InteractableItemsManager::instance.get())
        transform().SetParent(&catalogue->transform(), true);
}

void PuzleItemBehaviour::OnItemCollision(float speed, std::string_view otherTag) {
    if (HasRigidBody() && speed > minSpeedForPlayCollisionSound) {
        // The negative start value means silence: a tag outside both lists leaves it at -1 and
        // makes neither sound nor noise. With a threshold of 2, a hit at 3 on "Grass" plays at
        // 0.5, while a hit at exactly 2 does nothing. The noise reaches noiseDistance on hard and
        // soft ground alike.
        float volume = -1.f;
        if (otherTag == "HardSurface" || otherTag == "StonesFloor") volume = 1.f;
        else if (otherTag == "Grass" || otherTag == "Water" || otherTag == "Untagged") volume = 0.5f;
        if (volume > 0.f) {
            engine::SoundParams params;
            params.volume = volume;
            engine::World::Current().Service<engine::AudioService>().PlaySoundAt(collisionSound, gameObject(), params);
            Noise::AddNoise(transform().position(), noiseDistance, std::string(otherTag));
        }
    }
    // A crocodile touched by an item goes for the player; the crocodile is not in this
    // game's levels yet, so the contact ends here.
}

void PuzleItemBehaviour::SetOnPosition() {
    transform().localPosition = carryingPositionOffset;
    transform().setLocalEulerAngles(carryingRotationOffset);
}

// The reverse of SetOnPosition: the present local pose becomes the carrying offset that
// SetOnPosition applies.
void PuzleItemBehaviour::SavePosition() {
    carryingPositionOffset = transform().localPosition;
    carryingRotationOffset = transform().localEulerAngles();
}

// ---- Physics of the item's own object ----------------------------------------------

void PuzleItemBehaviour::SetColliderEnabled(bool enabled) {
    if (auto* c = GetComponent<engine::Collider>()) c->SetEnabled(enabled);
}

void PuzleItemBehaviour::SetKinematic(bool kinematic) {
    if (auto* body = GetComponent<engine::Rigidbody>()) body->isKinematic = kinematic;
}

bool PuzleItemBehaviour::HasRigidBody() const { return GetComponent<engine::Rigidbody>() != nullptr; }

// An item without a rigid body counts as standing still.
float PuzleItemBehaviour::Speed() const {
    auto* body = GetComponent<engine::Rigidbody>();
    return body ? body->velocity().magnitude() : 0.f;
}

void PuzleItemBehaviour::AddImpulse(engine::Vec3 impulse) {
    if (auto* body = GetComponent<engine::Rigidbody>()) body->AddForce(impulse, engine::ForceMode::Impulse);
}

void PuzleItemBehaviour::OnCollisionEnter(const engine::Collision& collision) {
    // The speed the item hit with, before the contact slowed it.
    OnItemCollision(collision.impactSpeed, collision.tag());
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::PuzleItemBehaviour)
