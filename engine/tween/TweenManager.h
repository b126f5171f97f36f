#pragma once
// The world's tween service: owns the running tweens and updates them at the frame's
// tween phase (after LateUpdate). Game code uses the Tween makers; this is for the
// engine and for tests.
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

class World;

namespace detail {

enum class TweenProperty {
    ImageAlpha, CanvasGroupAlpha, LabelAlpha, Position, LocalPosition, LocalPositionAxis, Rotation, LocalRotation,
    Scale, Float, Shake
};

struct TweenState {
    enum class Status { Running, Completed, Killed };
    using Value = std::array<float, 4>;  // float, Vec3 or Quat

    TweenProperty property = TweenProperty::Float;
    Ref<Object> target;
    bool hasTarget = false;
    Value from{}, to{};
    bool fromSet = false;
    bool begun = false;  // the delay is over and `from` is known
    double duration = 0, delay = 0;
    Ease ease = Ease::Linear;
    std::shared_ptr<const AnimationCurve> curve;  // set: replaces `ease`
    int axis = 0;                                 // LocalPositionAxis
    std::vector<Vec3> shakePoints;                // Shake: offsets, the last one zero
    bool unscaled = false;
    int loops = 1;  // -1: for ever
    TweenLoop loopType = TweenLoop::Restart;
    double elapsed = 0;  // including the delay
    double last = 0;     // clock reading of the last update
    std::function<void(float)> setter;
    std::function<void()> onComplete;
    Status status = Status::Running;

    bool TargetGone() const;
    Value Read() const;
    void Write(const Value& v) const;
    void ApplyProgress(float eased) const;
    float Eased(float progress) const;
    Vec3 ShakeOffset(float eased) const;
    Value EndValue() const;
};

}  // namespace detail

class TweenManager {
public:
    explicit TweenManager(World& world);
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Adds a tween made by a Tween maker; its clock starts at the current reading.
    Tween Add(std::shared_ptr<detail::TweenState> state);
    // Kills every running tween whose target is `target`; returns how many.
    int Kill(const Object& target, bool complete);
    bool IsTweening(const Object& target) const;
    // Running tweens (including those waiting out a delay).
    size_t activeCount() const;

    // The frame's tween phase (hooked on Phase::Tweens).
    void Tick();

    // Clock the state is driven by, as read at the start of the frame.
    double Now(const detail::TweenState& s) const;

private:
    void Update(detail::TweenState& s);
    void Finish(detail::TweenState& s);

    World& world_;
    std::vector<std::shared_ptr<detail::TweenState>> tweens_;
};

}  // namespace engine
