#pragma once
// Tweens: values driven from a start to an end over time, with a delay, an ease, a
// completion callback and scaled or unscaled time.
//
//   Tween::Alpha(image, 1.f, 0.5f).SetDelay(1.f).SetEase(Ease::OutQuad).OnComplete(fn);
//   Tween::Move(door.transform(), openPos, 1.2f).SetEase(Ease::InOutSine);
//   Tween::Float(0.f, 1.f, 2.f, [&](float v) { ... }).SetTarget(*this);
//
// Rules:
//   - A tween starts from the target's value when its delay ends (or from SetFrom).
//   - Time is counted from the frame clock read at the start of the frame the tween
//     was made in; it advances at each frame's tween phase. A tween of d seconds made
//     before frame 0 ends at the tween phase of the frame whose clock reads d.
//   - No completion runs inside the call that makes a tween; a tween of 0 seconds
//     completes at the next tween phase. A tween made during the tween phase (in
//     another's completion) is first updated at the next frame's.
//   - A killed tween never runs its completion (Kill with complete=true snaps the
//     value to its end, still without the callback).
//   - Scaled tweens (the default) hold at time scale 0; SetUpdate(true) tweens run on
//     unscaled time and go on.
//   - The target is the Object animated: the widget component for alphas, the
//     GameObject for transforms, the object given to SetTarget for floats. A tween
//     whose target is destroyed (or being destroyed) ends silently.
//
// Tween is a cheap, copyable handle; a default-constructed one is inactive. Main
// thread only.
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"


namespace engine {

struct AnimationCurve;
class Object;
class Transform;
namespace ui {
class Image;
class CanvasGroup;
class Label;
}  // namespace ui

enum class TweenLoop { Restart, Yoyo };

namespace detail {
struct TweenState;
}

class Tween {
public:
    Tween() = default;

    // ---- Makers (in the current world). Durations and delays in seconds; negative
    // values count as 0.
    static Tween Alpha(ui::Image& image, float to, float duration);
    static Tween Alpha(ui::CanvasGroup& group, float to, float duration);
    static Tween Alpha(ui::Label& label, float to, float duration);
    // World position / local position of a transform (target: its GameObject).
    static Tween Move(Transform& transform, Vec3 to, float duration);
    static Tween MoveLocal(Transform& transform, Vec3 to, float duration);
    // World / local rotation, by the shortest arc.
    static Tween Rotate(Transform& transform, Quat to, float duration);
    static Tween RotateLocal(Transform& transform, Quat to, float duration);
    // Local rotation to Euler angles (degrees), by the shortest arc.
    static Tween RotateLocal(Transform& transform, Vec3 euler, float duration);
    // One axis (0 x, 1 y, 2 z) of the local position; the other two are left as they are
    // at every update, so two slides on different axes can run together.
    static Tween MoveLocalAxis(Transform& transform, int axis, float to, float duration);
    static Tween MoveLocalX(Transform& t, float to, float duration) { return MoveLocalAxis(t, 0, to, duration); }
    static Tween MoveLocalY(Transform& t, float to, float duration) { return MoveLocalAxis(t, 1, to, duration); }
    static Tween MoveLocalZ(Transform& t, float to, float duration) { return MoveLocalAxis(t, 2, to, duration); }
    // Shakes the local position around where it stands when the shake begins, and ends
    // there: `vibrato` shakes per second, each direction turned away from the last by up
    // to `randomness` degrees (0..180), offsets up to `strength` per axis, shrinking to
    // nothing over the shake when `fadeOut`. Directions come from the world's "tween"
    // random stream, so one seed gives one shake.
    static Tween ShakePosition(Transform& transform, float duration, Vec3 strength, int vibrato = 10,
                               float randomness = 90.f, bool fadeOut = true);
    // Local scale.
    static Tween Scale(Transform& transform, Vec3 to, float duration);
    // Any float: `setter` receives the eased value each update. No target unless
    // SetTarget gives one.
    static Tween Float(float from, float to, float duration, std::function<void(float)> setter);

    // ---- Settings (fluent; meant right after the maker)
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // A custom ease: progress t in [0, 1] becomes curve.Evaluate(t). An empty curve is linear.
    Tween& SetEase(const AnimationCurve& curve);
    Tween& OnComplete(std::function<void()> callback);
    // unscaled=true: driven by unscaled time (goes on at time scale 0).
    Tween& SetUpdate(bool unscaled);
    // Ties the tween to `target` (Kill/IsTweening by target; ends silently when the
    // target is destroyed).
    Tween& SetTarget(Object& target);
    // loops: number of plays, -1 for ever (0 counts as 1). Restart jumps back to the
    // start value; Yoyo plays every other loop backwards. The delay comes once.
    Tween& SetLoops(int loops, TweenLoop type = TweenLoop::Restart);
    // Starts from `value` instead of the target's value, and shows it at once. For a
    // rotation a Vec3 is read as Euler angles in degrees.
    Tween& SetFrom(float value);
    Tween& SetFrom(Vec3 value);
    Tween& SetFrom(Quat value);

    // True until the tween completes or is killed (while waiting out its delay too).
    // Routines wait with `co_await WaitWhile([t] { return t.active(); })`.
    bool active() const;
    // Stops the tween. complete=true first sets the end value. The completion never runs.
    void Kill(bool complete = false);

    // Kills every tween of `target` in the current world; returns how many.
    static int Kill(const Object& target, bool complete = false);
    static bool IsTweening(const Object& target);

private:
    friend class TweenManager;
    explicit Tween(std::shared_ptr<detail::TweenState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::TweenState> state_;
};

}  // namespace engine
