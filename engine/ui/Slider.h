#pragma once
// A slider over [minValue, maxValue]. The value is always kept inside the range (a
// range given backwards is read as the same interval). onValueChanged is raised only
// when the value actually changes; `released` when the pointer that dragged it lets go.
#include "engine/event/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Slider : public Selectable {
    NIVALOR_COMPONENT(Slider, Selectable)
public:
    float minValue = 0.f;
    float maxValue = 1.f;
    Event<float> onValueChanged;
    Event<float> released;

    float value() const { return value_; }
    // Clamps `v` into the range, stores it and raises onValueChanged if it changed.
    // NaN is ignored.
    void SetValue(float v);
    // The same without raising onValueChanged (for code that syncs the slider to a
    // setting it owns).
    void SetValueWithoutNotify(float v);
    // The dragging pointer lets go: raises `released` with the value.
    void Release() { released.Invoke(value_); }
    // Changes the range and re-clamps the value (raising onValueChanged if the
    // value moved).
    void SetRange(float min, float max);
    // Value as a fraction of the range, 0..1 (0 for an empty range).
    float normalizedValue() const;

    // Scene data sets the fields directly; Awake brings the value into range.
    void Awake() override;

    static void Describe(TypeDescriber<Slider>& f) {
        f.field("minValue", &Slider::minValue);
        f.field("maxValue", &Slider::maxValue);
        f.field("value", &Slider::value_);
        f.method("SetValue", &Slider::SetValue);
    }

private:
    float Clamped(float v) const;
    float value_ = 0.f;
};

}  // namespace engine::ui
