#pragma once
// Walks the player through a door: from the nearer of its two sides to the farther, with
// the door opened on the way and closed behind him.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"
#include "engine/reflect/FieldTypes.h"
#include "engine/routine/Routine.h"

namespace game {

class ContainerBehaviour;

class DoorAction : public engine::Component {
    NIVALOR_COMPONENT(DoorAction, engine::Component)
public:
    static constexpr float kApproachDistance = 0.5f;
    static constexpr float kApproachSeconds = 0.25f;

    engine::Ref<ContainerBehaviour> door;
    engine::TransformRef p1, p2;
    float actionDuration = 1.f;
    bool fixHeightToPlayer = false;
    float distanceForAutoMove = 0.5f;
    bool interacting = false;

    static void Describe(engine::TypeDescriber<DoorAction>& f);
    void Interact();

private:
    engine::Routine WalkThrough();
};

}  // namespace game
