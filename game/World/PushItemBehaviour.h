#pragma once
// An object pushed by holding the interact ring: while the player keeps looking at it, it is
// shoved along his forward direction at the ray's hit point, harder the longer he pushes;
// when the ring fills the item rule of the use action applies.
#include <string_view>

#include "World/HoldToActTarget.h"
#include "World/UsePuzleItemAction.h"
#include "engine/routine/Routine.h"

namespace game {

class PushItemBehaviour : public UsePuzleItemAction, public HoldToActTarget {
    NIVALOR_COMPONENT(PushItemBehaviour, UsePuzleItemAction)
public:
    static constexpr std::string_view kPushingRoutine = "Pushing";
    static constexpr float kRampSeconds = 5.f;  // time to reach the full push
    static constexpr float kMaxFactor = 1.5f;   // full push, × force

    float force = 1.f;

    static void Describe(engine::TypeDescriber<PushItemBehaviour>& f);
    void InteractAction() override;
    void InteractionAfterLoading() override;
    void InteractActionCancelled() override;
    void InteractionCancelCompleted() {}

    // The velocity change applied after `seconds` of pushing.
    float PushForce(float seconds) const;

private:
    engine::Routine Pushing();
    void StopDead();
};

}  // namespace game
