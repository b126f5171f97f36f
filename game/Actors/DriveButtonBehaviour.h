#pragma once
// An on-screen steering button of the motorbike: while the finger is on it, its direction
// is added to the player's motorbike input. A touch screen has no hover, so the finger
// coming down on the button is its enter and lifting it its leave.
#include "engine/core/Math.h"
#include "engine/reflect/Describe.h"
#include "engine/ui/PointerEvents.h"

namespace game {

class DriveButtonBehaviour : public engine::ui::PointerReceiver {
    NIVALOR_COMPONENT(DriveButtonBehaviour, engine::ui::PointerReceiver)
public:
    engine::Vec2 direction;
    static void Describe(engine::TypeDescriber<DriveButtonBehaviour>& f) {
        f.field("direction", &DriveButtonBehaviour::direction);
    }
    void OnPointerDown(const engine::ui::PointerEventData& data) override;
    void OnPointerUp(const engine::ui::PointerEventData& data) override;
};

}  // namespace game
