#pragma once
// The walking stick of the HUD. This component sits on the knob: a drag moves the knob
// inside a square of ±MovementRange pixels around where it started, a release brings it
// back. The player reads the knob's local position as the walking input.
#include "engine/core/Math.h"
#include "engine/reflect/Describe.h"
#include "engine/reflect/Enum.h"
#include "engine/ui/PointerEvents.h"

namespace game {

class Joystick : public engine::ui::PointerReceiver {
    NIVALOR_COMPONENT(Joystick, engine::ui::PointerReceiver)
public:
    enum class AxisOption { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };

    static inline engine::Ref<Joystick> instance;  // latest wins

    int MovementRange = 100;  // pixels
    AxisOption axesToUse = AxisOption::Both;  // kept for scene data; both axes always move
    float extraSpeed = 0.f;
    bool isMoving = false;

    static void Describe(engine::TypeDescriber<Joystick>& f);
    void Start() override;

    // Pointer handlers; positions in screen pixels, the same space as the knob's
    // world position.
    void OnPointerDown(const engine::ui::PointerEventData& data) override;
    void OnDrag(const engine::ui::PointerEventData& data) override;
    void OnPointerUp(const engine::ui::PointerEventData& data) override;
    // Knob to the centre of its frame (local position 0).
    void Reset();

    engine::Vec3 startPosition() const { return startPos_; }
    // The knob's offset from its start for a pointer at `position`: each axis cut to
    // whole pixels toward zero, then limited to ±range.
    static engine::Vec3 KnobOffset(engine::Vec3 start, engine::Vec2 position, int range);

private:
    engine::Vec3 startPos_;
};
NIVALOR_ENUM(Joystick::AxisOption, Both, OnlyHorizontal, OnlyVertical)

}  // namespace game
