#pragma once
// A boundary volume at the edge of a level: the player (or the motorbike he rides)
// entering it is told he has reached the limits of the playable area.
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace game {

class TriggerOutsideScene : public engine::Component {
    NIVALOR_COMPONENT(TriggerOutsideScene, engine::Component)
public:
    static constexpr float kMessageSeconds = 10.f;
    static void Describe(engine::TypeDescriber<TriggerOutsideScene>&) {}
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
