/*
 * Keeps a value within a range whose ends may come in either order, and raises an event when a set
 * value differs after clamping.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

namespace engine::ui {

NIVALOR_REGISTER_COMPONENT(Slider)

float Slider::Clamped(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    return Clamp(v, lo, hi);
}

void Slider::SetValue(float v) {
    if (v != v) return;
    const float c = Clamped(v);
    if (c == value_) return;
    value_ = c;
    onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    if (v != v) return;
    value_ = Clamped(v);
}

void Slider::SetRange(float min, float max) {
    if (min != min || max != max) return;
    minValue = min;
    maxValue = max;
    SetValue(value_);
}

float Slider::normalizedValue() const {
    const float span = maxValue - minValue;
    // Works for a backwards range too: from 10 to 0, value 7.5 gives -2.5 / -10 = 0.25.
    return span == 0.f ? 0.f : Clamp01((value_ - minValue) / span);
}

void Slider::Awake() {
    if (value_ != value_) value_ = std::min(minValue, maxValue);
    value_ = Clamped(value_);
}

}  // namespace engine::ui
