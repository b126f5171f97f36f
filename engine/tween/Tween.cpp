/*
 * Creates tweens, registers them with the current world's TweenManager and returns handles whose
 * setters can be chained. Every factory goes through Make, which fills a shared state with the
 * property, target, end value and duration; some factories then add details through the handle.
 * The setters edit that same state in place and do nothing on an empty handle. Killing a tween
 * changes its status, after which active() is false and SetFrom is ignored.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace engine {
namespace {

using detail::TweenProperty;
using detail::TweenState;

// NaN fails the comparison too, so it becomes 0 like a negative time.
double NonNegative(float seconds) { return seconds > 0.f ? static_cast<double>(seconds) : 0.0; }

Tween Make(TweenProperty property, Object* target, TweenState::Value to, float duration) {
    auto s = std::make_shared<TweenState>();
    s->property = property;
    // Tween::Float passes null, which leaves hasTarget false until SetTarget supplies an object.
    if (target) {
        s->target.Reset(target);
        s->hasTarget = true;
    }
    s->to = to;
    s->duration = NonNegative(duration);
    return World::Current().Service<TweenManager>().Add(std::move(s));
}

Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Normalized(Vec3 v) {
    const float m = v.magnitude();
    // Vectors too short to normalize become the x axis, so callers always get a usable direction,
    // even from the cross product of two parallel vectors.
    return m > 1e-6f ? v * (1.f / m) : Vec3{1.f, 0.f, 0.f};
}
Vec3 RandomDirection(Random& random) {
    // Uniform on the sphere: a height and an angle round the vertical.
    const float y = random.Range(-1.f, 1.f);
    const float angle = random.Range(0.f, 6.2831853f);
    // Rounding could push 1 - y * y just below zero near the poles; the clamp keeps the root from
    // becoming NaN.
    const float r = std::sqrt(std::max(0.f, 1.f - y * y));
    return {r * std::cos(angle), y, r * std::sin(angle)};
}
// `v` turned by `degrees` round the unit `axis` (Rodrigues' formula).
Vec3 Turn(Vec3 v, Vec3 axis, float degrees) {
    const float a = degrees * 0.017453293f;
    const float c = std::cos(a), s = std::sin(a);
    return v * c + Cross(axis, v) * s + axis * (Dot(axis, v) * (1.f - c));
}

// Offsets of a shake: each point swings back past the centre, turned from the opposite of
// the last direction by up to `randomness` degrees; the last point is the centre itself.
std::vector<Vec3> ShakePoints(float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    Random& random = Random::Stream("tween");
    // `vibrato` is points per second: 10 over 0.5 s gives 5 points. At least two are made, one
    // offset and the final centre, so 10 over 0.1 s gives 2 rather than 1.
    const int count = std::max(2, static_cast<int>(std::lround(std::max(vibrato, 1) * duration)));
    randomness = Clamp(randomness, 0.f, 180.f);
    std::vector<Vec3> points;
    points.reserve(static_cast<size_t>(count));
    Vec3 direction = RandomDirection(random);
    for (int i = 0; i < count - 1; ++i) {
        if (i > 0) {
            const Vec3 back = direction * -1.f;
            // The axis is perpendicular to `back`, so the turn tilts the direction by the full
            // random angle. With a randomness of 0 the shake swings back and forth along one line.
            const Vec3 axis = Normalized(Cross(back, RandomDirection(random)));
            direction = Normalized(Turn(back, axis, random.Range(-randomness, randomness)));
        }
        // With 5 points the four offsets scale by 1, 0.8, 0.6 and 0.4 before the centre ends the
        // shake.
        const float fade = fadeOut ? 1.f - static_cast<float>(i) / static_cast<float>(count) : 1.f;
        points.push_back(direction * strength * fade);
    }
    points.push_back({});
    return points;
}

}  // namespace

Tween Tween::Alpha(ui::Image& image, float to, float duration) {
    return Make(TweenProperty::ImageAlpha, &image, {to}, duration);
}
Tween Tween::Alpha(ui::CanvasGroup& group, float to, float duration) {
    return Make(TweenProperty::CanvasGroupAlpha, &group, {to}, duration);
}
Tween Tween::Alpha(ui::Label& label, float to, float duration) {
    return Make(TweenProperty::LabelAlpha, &label, {to}, duration);
}
Tween Tween::Move(Transform& transform, Vec3 to, float duration) {
    // The recorded target is the GameObject that owns the transform, as in the other transform
    // tweens below.
    return Make(TweenProperty::Position, &transform.gameObject(), {to.x, to.y, to.z}, duration);
}
Tween Tween::MoveLocal(Transform& transform, Vec3 to, float duration) {
    return Make(TweenProperty::LocalPosition, &transform.gameObject(), {to.x, to.y, to.z}, duration);
}
Tween Tween::Rotate(Transform& transform, Quat to, float duration) {
    return Make(TweenProperty::Rotation, &transform.gameObject(), {to.x, to.y, to.z, to.w}, duration);
}
Tween Tween::RotateLocal(Transform& transform, Quat to, float duration) {
    return Make(TweenProperty::LocalRotation, &transform.gameObject(), {to.x, to.y, to.z, to.w}, duration);
}
Tween Tween::RotateLocal(Transform& transform, Vec3 euler, float duration) {
    return RotateLocal(transform, Quat::Euler(euler), duration);
}
Tween Tween::MoveLocalAxis(Transform& transform, int axis, float to, float duration) {
    Tween t = Make(TweenProperty::LocalPositionAxis, &transform.gameObject(), {to}, duration);
    // An axis outside 0..2 is clamped to the nearest valid one, so 5 acts as 2.
    t.state_->axis = std::clamp(axis, 0, 2);
    return t;
}
Tween Tween::ShakePosition(Transform& transform, float duration, Vec3 strength, int vibrato, float randomness,
                           bool fadeOut) {
    Tween t = Make(TweenProperty::Shake, &transform.gameObject(), {}, duration);
    // Uses the duration stored by Make, not the argument, so a negative or NaN duration counts as
    // 0 and yields the minimum of two points.
    t.state_->shakePoints = ShakePoints(static_cast<float>(t.state_->duration), strength, vibrato, randomness, fadeOut);
    return t;
}
Tween Tween::Scale(Transform& transform, Vec3 to, float duration) {
    return Make(TweenProperty::Scale, &transform.gameObject(), {to.x, to.y, to.z}, duration);
}
Tween Tween::Float(float from, float to, float duration, std::function<void(float)> setter) {
    Tween t = Make(TweenProperty::Float, nullptr, {to}, duration);
    t.state_->setter = std::move(setter);
    t.state_->from = {from};
    // The caller gives the start value, so it is marked as set rather than left to be read from a
    // target.
    t.state_->fromSet = true;
    return t;
}

Tween& Tween::SetDelay(float seconds) {
    if (state_) state_->delay = NonNegative(seconds);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (state_) state_->ease = ease;
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    // The curve is copied, so later edits by the caller do not reach the tween. An empty curve
    // removes one set earlier.
    if (state_) state_->curve = curve.empty() ? nullptr : std::make_shared<const AnimationCurve>(curve);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (state_) state_->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    if (state_ && state_->unscaled != unscaled) {
        state_->unscaled = unscaled;
        // `last` is a reading of the clock used so far. It is taken again after the switch,
        // because a difference between two clocks would not be elapsed time.
        if (auto* m = World::Current().FindService<TweenManager>()) state_->last = m->Now(*state_);
    }
    return *this;
}

Tween& Tween::SetTarget(Object& target) {
    if (state_) {
        // A float tween only; the others animate their target and keep it.
        if (state_->property == TweenProperty::Float) {
            state_->target.Reset(&target);
            state_->hasTarget = true;
        }
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, TweenLoop type) {
    if (state_) {
        // Any negative count is stored as -1, and 0 is raised to 1, so the stored value is either
        // -1 or at least 1.
        state_->loops = loops < 0 ? -1 : std::max(loops, 1);
        state_->loopType = type;
    }
    return *this;
}

// The overloads all end in the Quat one, used here as four plain slots; a single float goes in the
// first. Only a Vec3 given to a rotation tween is converted, as Euler angles.
Tween& Tween::SetFrom(float value) { return SetFrom(Quat{value, 0.f, 0.f, 0.f}); }
Tween& Tween::SetFrom(Vec3 value) {
    if (state_ && (state_->property == TweenProperty::Rotation || state_->property == TweenProperty::LocalRotation))
        return SetFrom(Quat::Euler(value));
    return SetFrom(Quat{value.x, value.y, value.z, 0.f});
}
Tween& Tween::SetFrom(Quat value) {
    if (!state_ || state_->status != TweenState::Status::Running) return *this;
    state_->from = {value.x, value.y, value.z, value.w};
    state_->fromSet = true;
    // Applied at once, so the target shows the start value without waiting for the tween's next
    // step. A float tween only records it.
    if (!state_->TargetGone() && state_->property != TweenProperty::Float) state_->Write(state_->from);
    return *this;
}

bool Tween::active() const { return state_ && state_->status == TweenState::Status::Running; }

void Tween::Kill(bool complete) {
    if (!active()) return;
    state_->status = TweenState::Status::Killed;
    // Dropped even when `complete` is true: a killed tween jumps to its end value without
    // reporting completion.
    state_->onComplete = nullptr;
    if (complete && !state_->TargetGone()) {
        // A tween that has not begun has no start value yet. It must be read before the write
        // below, which would otherwise overwrite the value a yoyo returns to.
        if (!state_->begun && !state_->fromSet) state_->from = state_->Read();  // a yoyo may end there
        state_->Write(state_->EndValue());
    }
}

int Tween::Kill(const Object& target, bool complete) {
    auto* m = World::Current().FindService<TweenManager>();
    // Without a manager in the current world nothing can be running, so the count is 0.
    return m ? m->Kill(target, complete) : 0;
}

bool Tween::IsTweening(const Object& target) {
    auto* m = World::Current().FindService<TweenManager>();
    return m && m->IsTweening(target);
}

}  // namespace engine
