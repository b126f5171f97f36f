#pragma once
// A door held shut by a chair wedged under its handle: while the chair is in place the
// door only shows its blocked message; once the chair is pushed away it is a shut door.
#include "World/Door.h"

namespace game {

class DoorChairBehaviour;

class EmergencyDoor : public Door {
    NIVALOR_COMPONENT(EmergencyDoor, Door)
public:
    static constexpr float kBlockedMessageSeconds = 10.f;

    engine::Ref<DoorChairBehaviour> doorChairBehaviour;
    std::string blockedMessage;

    static void Describe(engine::TypeDescriber<EmergencyDoor>& f);
    void Interact() override;
};

}  // namespace game
