/*
 * Computes eased progress with one closed formula per ease and keeps no state. Both ends are
 * answered before the formulas run, so they only see t strictly between 0 and 1.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;  // about 10% overshoot
constexpr float kBackInOut = kBack * 1.525f;

}  // namespace

float EaseValue(Ease ease, float t) {
    // The ends are fixed here because not every formula reaches them: InExpo at t = 0 would give
    // 2^-10, about 0.001.
    if (!(t > 0.f)) return 0.f;  // also NaN
    if (t >= 1.f) return 1.f;
    // Progress still to go. An Out ease is its In ease mirrored, 1 - f(u); the InOut power eases
    // join the two at 0.5, as in 2 * 0.5 * 0.5 = 0.5.
    const float u = 1.f - t;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.f - u * u;
        case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - 2.f * u * u;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1.f - u * u * u;
        case Ease::InOutCubic: return t < 0.5f ? 4.f * t * t * t : 1.f - 4.f * u * u * u;
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1.f - u * u * u * u;
        case Ease::InOutQuart: return t < 0.5f ? 8.f * t * t * t * t : 1.f - 8.f * u * u * u * u;
        case Ease::InSine: return 1.f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine: return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine: return 0.5f * (1.f - std::cos(kPi * t));
        case Ease::InExpo: return std::pow(2.f, 10.f * (t - 1.f));
        case Ease::OutExpo: return 1.f - std::pow(2.f, -10.f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? 0.5f * std::pow(2.f, 20.f * t - 10.f) : 1.f - 0.5f * std::pow(2.f, -20.f * t + 10.f);
        // Negative until t passes kBack / (kBack + 1), about 0.63, so the value first moves
        // backwards.
        case Ease::InBack: return t * t * ((kBack + 1.f) * t - kBack);
        case Ease::OutBack: return 1.f - u * u * ((kBack + 1.f) * u - kBack);
        case Ease::InOutBack: {
            if (t < 0.5f) {
                // Stretches this half to 0..1 for the InBack shape, then halves the result.
                const float s = 2.f * t;
                return 0.5f * s * s * ((kBackInOut + 1.f) * s - kBackInOut);
            }
            const float s = 2.f * u;
            return 1.f - 0.5f * s * s * ((kBackInOut + 1.f) * s - kBackInOut);
        }
        case Ease::InCirc: return 1.f - std::sqrt(1.f - t * t);
        case Ease::OutCirc: return std::sqrt(1.f - u * u);
        case Ease::InOutCirc:
            return t < 0.5f ? 0.5f * (1.f - std::sqrt(1.f - 4.f * t * t)) : 0.5f * (1.f + std::sqrt(1.f - 4.f * u * u));
    }
    return t;
}

}  // namespace engine
