#pragma once
// The key the homeless man holds: it can be taken once it has been moved in this run or
// its puzzle is solved; before that a tap is refused and the key is out of reach for 2 s.
#include "World/PuzleItemBehaviour.h"

namespace game {

class LlavePayasoBehaviour : public PuzleItemBehaviour {
    NIVALOR_COMPONENT(LlavePayasoBehaviour, PuzleItemBehaviour)
public:
    static constexpr float kRefusedSeconds = 2.f;
    static void Describe(engine::TypeDescriber<LlavePayasoBehaviour>& f) {
        f.method("EnableInteractionAvailable", &LlavePayasoBehaviour::EnableInteractionAvailable);
    }
    using PuzleItemBehaviour::OnTakeItem;
    void OnTakeItem() override;
    void EnableInteractionAvailable() { interactionAvailable = true; }
};

}  // namespace game
