#pragma once
// Easing functions for tweens: each maps linear progress t in [0, 1] to eased
// progress, with Evaluate(e, 0) == 0 and Evaluate(e, 1) == 1. "In" eases start
// slowly, "Out" eases end slowly, "InOut" do both. The Back eases overshoot.
#include "engine/reflect/Enum.h"

namespace engine {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InCirc, OutCirc, InOutCirc,
};

// The ease a tween gets when its maker's caller names none in the design's terms ("the
// library's default ease"): a quadratic ease-out. Tween makers themselves start linear.
inline constexpr Ease kLibraryDefaultEase = Ease::OutQuad;

// Eased progress for linear progress `t` (clamped to [0, 1]).
float EaseValue(Ease ease, float t);

NIVALOR_ENUM(Ease, Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InQuart, OutQuart, InOutQuart,
             InSine, OutSine, InOutSine, InExpo, OutExpo, InOutExpo, InBack, OutBack, InOutBack, InCirc, OutCirc,
             InOutCirc)

}  // namespace engine
