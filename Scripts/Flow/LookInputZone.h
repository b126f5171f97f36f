#pragma once
// The touch area of the HUD that turns the view: its drags go to the look control
// (through the HUD's links, set by the look control).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Describe.h"

namespace game {

class LookInputZone : public engine::Component {
    NIVALOR_COMPONENT(LookInputZone, engine::Component)
public:
    static void Describe(engine::TypeDescriber<LookInputZone>& f);
    // Drag handlers: the pointer's screen position at the start, then its movement
    // since the last event, in pixels.
    void OnBeginDrag(engine::Vec2 position);
    void OnDrag(engine::Vec2 delta);
    void OnEndDrag(engine::Vec2 delta);
};

}  // namespace game
