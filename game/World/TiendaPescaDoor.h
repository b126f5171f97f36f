#pragma once
// The fishing shop's metal shutter: holding the interact ring raises it over 8 s; letting
// go drops it back in 0.5 s, and it cannot be tried again until it is down.
#include "World/HoldToActTarget.h"
#include "World/InteractableItem.h"

namespace game {

class TiendaPescaDoor : public InteractableItem, public HoldToActTarget {
    NIVALOR_COMPONENT(TiendaPescaDoor, InteractableItem)
public:
    static constexpr float kRaiseSeconds = 8.f;
    static constexpr float kDropSeconds = 0.5f;

    InteractableItemName itemName = InteractableItemName::NONE;
    std::string nameKey, interactionKey;
    std::string successMessage;
    std::string cut;  // the shutter's navigation cut; the object's own name when left empty
    InteractableItemData data;
    engine::AssetRef icon;
    float finishY = 0.f, startY = 0.f;  // local heights

    static void Describe(engine::TypeDescriber<TiendaPescaDoor>& f);
    void Initialize() override;
    std::string localizedName() const override;
    std::string localizedInteractionName() const override;
    engine::AssetRef iconSprite() const override;
    void Interact() override;
    void InteractionAfterLoading() override;
    void InteractActionCancelled() override;
};

}  // namespace game
