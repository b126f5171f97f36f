#pragma once
// The touch area of the HUD that turns the view: its drags go to the look control
// (through the HUD's links, set by the look control).
#include "engine/core/Math.h"
#include "engine/reflect/Describe.h"
#include "engine/ui/PointerEvents.h"

namespace game {

class LookInputZone : public engine::ui::PointerReceiver {
    NIVALOR_COMPONENT(LookInputZone, engine::ui::PointerReceiver)
public:
    static void Describe(engine::TypeDescriber<LookInputZone>& f);
    // Drag handlers: the look control gets the pointer at the start, then its movement
    // of each event, in pixels.
    void OnBeginDrag(const engine::ui::PointerEventData& data) override;
    void OnDrag(const engine::ui::PointerEventData& data) override;
    void OnEndDrag(const engine::ui::PointerEventData& data) override;
};

}  // namespace game
