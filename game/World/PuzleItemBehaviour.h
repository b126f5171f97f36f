#pragma once
// A carriable item. One instance of each exists for the whole process (the catalogue makes
// it); its run state lives in the catalogue's record. The player takes it into the hand,
// drops or throws it, stores it in the van or uses it on a puzzle prop.
#include <string>
#include <string_view>

#include "World/InteractableItem.h"
#include "World/PuzleItemData.h"
#include "World/PuzleItemName.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace engine {
struct Collision;
}

namespace game {

class ItemHolderBehaviour;

class PuzleItemBehaviour : public InteractableItem {
    NIVALOR_COMPONENT(PuzleItemBehaviour, InteractableItem)
public:
    PuzleItemName itemName = PuzleItemName::NONE;
    std::string nameKey, interactionKey;
    engine::Ref<ItemHolderBehaviour> currentHolder;
    bool playerOwned = false;
    engine::Vec3 carryingRotationOffset, carryingPositionOffset;
    engine::AssetRef icon;
    float noiseDistance = 5.f;
    bool canRelease = false;  // scene data only; CanRelease decides
    engine::Ref<engine::GameObject> brillo;  // the "EfectoBrillo" child
    std::string collisionSound;
    float minSpeedForPlayCollisionSound = 0.5f;
    float forceMultiplier = 1.f;
    bool hasBrilloEnabledByDefault = true;
    bool needsLoadingAction = false;  // the horse's hold-to-act is due again (new run)

    static void Describe(engine::TypeDescriber<PuzleItemBehaviour>& f);

    // The catalogue's record of this item, or null (no catalogue, or no record).
    PuzleItemData* data() const;

    std::string localizedName() const override;
    std::string localizedInteractionName() const override;
    engine::AssetRef iconSprite() const override;
    void Interact() override;
    void Initialize() override;

    // The player's take: asks the hand to let go of what it holds, then takes.
    virtual void OnTakeItem();
    virtual void OnTakeItem(bool byPlayerInteraction);
    virtual void OnAddToVan();
    virtual void OnRemoveFromVan();
    virtual void OnDropItem();
    virtual void OnUse();
    virtual void SetLocation(const PuzleItemLocationData& location, ItemHolderBehaviour* holder);
    virtual void OnGamePlaySceneClosed();

    // A physics contact of the item: sound and noise by the other surface's tag when the
    // item moves faster than minSpeedForPlayCollisionSound; a crocodile is always told.
    void OnItemCollision(float speed, std::string_view otherTag);
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Editor tools: put the item at / store its carry pose.
    void SetOnPosition();
    void SavePosition();

    // Physics of the item's own object (no-ops without collider or body).
    void SetColliderEnabled(bool enabled);
    void SetKinematic(bool kinematic);
    bool HasRigidBody() const;
    float Speed() const;
    void AddImpulse(engine::Vec3 impulse);
};

}  // namespace game
