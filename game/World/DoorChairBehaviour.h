#pragma once
// The chair that blocks an emergency door: pushing it knocks it over (a falling body) and
// leaves the door an ordinary shut door.
#include "World/InteractableItem.h"
#include "engine/reflect/FieldTypes.h"

namespace game {

class EmergencyDoor;

class DoorChairBehaviour : public InteractableItem {
    NIVALOR_COMPONENT(DoorChairBehaviour, InteractableItem)
public:
    static constexpr float kPushImpulse = 7.5f;

    InteractableItemName itemName = InteractableItemName::NONE;
    std::string nameKey, interactionKey;
    engine::TransformRef closed_chair, opened_chair;
    engine::Ref<EmergencyDoor> door;
    InteractableItemData data;
    std::string navMeshCut;  // the chair's own object

    static void Describe(engine::TypeDescriber<DoorChairBehaviour>& f);
    void Initialize() override;
    std::string localizedName() const override;
    std::string localizedInteractionName() const override;
    void Interact() override;
};

}  // namespace game
