#pragma once
// A door that opens only from one side and closes by itself once nobody stands in its
// doorway trigger. The side is the sign of the tapped face's normal along the door's own
// right axis, compared with openDirection (+1 or -1).
#include "World/Door.h"

namespace game {

class OneDirectionDoor : public Door {
    NIVALOR_COMPONENT(OneDirectionDoor, Door)
public:
    static constexpr float kWrongSideMessageSeconds = 8.f;
    static constexpr float kCloseAfterPlayerSeconds = 0.1f;
    static constexpr float kCloseAfterOtherSeconds = 0.3f;

    engine::Ref<engine::Collider> automaticCloseTrigger;
    float openDirection = 1.f;
    bool bodyDetected = false;
    bool openedByPlayer = false;

    static void Describe(engine::TypeDescriber<OneDirectionDoor>& f);
    void Interact() override;
    void RodInteraction() override;
    // The antagonist passes from either side: the side rule is the player's.
    bool IsOneDirection() const override { return true; }
    void OnFinishAction() override;
    void Close(bool rod) override;
    void CheckAutomaticClose();
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void OneWayInteraction(bool rod);
};

}  // namespace game
