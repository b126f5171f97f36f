/*
 * Advances the tweens once per frame and writes their values into their targets. Add stamps the
 * clock and stores the state; Tick then passes each running state to Update, which adds the
 * clock's advance to elapsed, waits out the delay, fixes the start value once and writes the eased
 * progress. The property decides both the cast of the target and the meaning of the four floats,
 * so target and property must agree. Ended states stay in the list until the close of Tick.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace engine {
namespace detail {
namespace {

using Value = TweenState::Value;

Value FromVec(Vec3 v) { return {v.x, v.y, v.z, 0.f}; }
Value FromQuat(Quat q) { return {q.x, q.y, q.z, q.w}; }
Vec3 ToVec(const Value& v) { return {v[0], v[1], v[2]}; }
Quat ToQuat(const Value& v) { return {v[0], v[1], v[2], v[3]}; }

Vec3 LerpVec(const Value& a, const Value& b, float t) { return Vec3::Lerp(ToVec(a), ToVec(b), t); }

}  // namespace

bool TweenState::TargetGone() const {
    // A tween without a target never counts as gone, so a plain float runs on its own.
    if (!hasTarget) return false;
    Object* o = target.get();
    return !o || o->destroyRequested();
}

// Callers have checked TargetGone(); the property tells the target's type.
Value TweenState::Read() const {
    // May be null for a float tween, whose case does not touch it.
    Object* o = target.get();
    switch (property) {
        case TweenProperty::ImageAlpha: return {static_cast<ui::Image*>(o)->alpha()};
        case TweenProperty::CanvasGroupAlpha: return {static_cast<ui::CanvasGroup*>(o)->alpha};
        case TweenProperty::LabelAlpha: return {static_cast<ui::Label*>(o)->alpha()};
        case TweenProperty::Position: return FromVec(static_cast<GameObject*>(o)->transform().position());
        case TweenProperty::LocalPosition:
        case TweenProperty::Shake: return FromVec(static_cast<GameObject*>(o)->transform().localPosition);
        case TweenProperty::LocalPositionAxis: {
            const Vec3 p = static_cast<GameObject*>(o)->transform().localPosition;
            return {axis == 0 ? p.x : axis == 1 ? p.y : p.z};
        }
        case TweenProperty::Rotation: return FromQuat(static_cast<GameObject*>(o)->transform().rotation());
        case TweenProperty::LocalRotation: return FromQuat(static_cast<GameObject*>(o)->transform().localRotation);
        case TweenProperty::Scale: return FromVec(static_cast<GameObject*>(o)->transform().localScale);
        case TweenProperty::Float: return from;
    }
    return from;
}

void TweenState::Write(const Value& v) const {
    Object* o = target.get();
    switch (property) {
        case TweenProperty::ImageAlpha: static_cast<ui::Image*>(o)->setAlpha(v[0]); break;
        case TweenProperty::CanvasGroupAlpha: static_cast<ui::CanvasGroup*>(o)->alpha = v[0]; break;
        case TweenProperty::LabelAlpha: static_cast<ui::Label*>(o)->setAlpha(v[0]); break;
        case TweenProperty::Position: static_cast<GameObject*>(o)->transform().setPosition(ToVec(v)); break;
        case TweenProperty::LocalPosition:
        case TweenProperty::Shake: static_cast<GameObject*>(o)->transform().localPosition = ToVec(v); break;
        case TweenProperty::LocalPositionAxis: {
            Vec3& p = static_cast<GameObject*>(o)->transform().localPosition;
            (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v[0];
            break;
        }
        case TweenProperty::Rotation: static_cast<GameObject*>(o)->transform().setRotation(ToQuat(v)); break;
        case TweenProperty::LocalRotation: static_cast<GameObject*>(o)->transform().localRotation = ToQuat(v); break;
        case TweenProperty::Scale: static_cast<GameObject*>(o)->transform().localScale = ToVec(v); break;
        case TweenProperty::Float:
            if (setter) setter(v[0]);
            break;
    }
}

void TweenState::ApplyProgress(float e) const {
    switch (property) {
        case TweenProperty::ImageAlpha:
        case TweenProperty::CanvasGroupAlpha:
        case TweenProperty::LabelAlpha:
        case TweenProperty::LocalPositionAxis:
        case TweenProperty::Float: Write({Lerp(from[0], to[0], e)}); break;
        case TweenProperty::Shake: Write(FromVec(ToVec(from) + ShakeOffset(e))); break;
        case TweenProperty::Position:
        case TweenProperty::LocalPosition:
        case TweenProperty::Scale: Write(FromVec(LerpVec(from, to, e))); break;
        case TweenProperty::Rotation:
        case TweenProperty::LocalRotation: Write(FromQuat(Quat::Slerp(ToQuat(from), ToQuat(to), e))); break;
    }
}

// The offset at progress `e` along the shake's points, from zero through each in turn.
Vec3 TweenState::ShakeOffset(float e) const {
    if (shakePoints.empty()) return {};
    // With 4 points and e = 0.625, at is 2.5 and i is 2: halfway from point 1 to point 2. At e =
    // 1, at is 4 and the min holds i at 3 with a blend of 1, the last point itself. The clamp
    // matters because a custom curve can leave 0..1, and a negative index must not reach the cast.
    const float at = Clamp01(e) * static_cast<float>(shakePoints.size());
    const size_t i = std::min(static_cast<size_t>(at), shakePoints.size() - 1);
    const Vec3 a = i == 0 ? Vec3{} : shakePoints[i - 1];
    return Vec3::Lerp(a, shakePoints[i], at - static_cast<float>(i));
}

float TweenState::Eased(float progress) const { return curve ? curve->Evaluate(progress) : EaseValue(ease, progress); }

// A yoyo with an even number of plays ends where it began; a shake ends where it began.
Value TweenState::EndValue() const {
    if (property == TweenProperty::Shake) return from;
    // Two yoyo plays go out and back, so they end on from; three end on to. An endless yoyo has no
    // last play and gives to.
    const bool backwards = loopType == TweenLoop::Yoyo && loops > 0 && loops % 2 == 0;
    return backwards ? from : to;
}

}  // namespace detail

using detail::TweenState;

TweenManager::TweenManager(World& world) : world_(world) {
    // The hook holds a bare this, so the manager must live as long as the world can run this
    // phase.
    world.AddPhaseHook(Phase::Tweens, [this] { Tick(); });
}

double TweenManager::Now(const TweenState& s) const {
    const TimeState& t = world_.time();
    return s.unscaled ? t.unscaledTime : t.time;
}

Tween TweenManager::Add(std::shared_ptr<TweenState> state) {
    // Elapsed starts at zero and grows by clock differences, so this stamp keeps time from before
    // the add out of the first step. It belongs to the clock chosen by unscaled; switching clocks
    // needs a new stamp.
    state->last = Now(*state);
    tweens_.push_back(state);
    return Tween(std::move(state));
}

int TweenManager::Kill(const Object& target, bool complete) {
    int n = 0;
    // By index over the tweens present now: a float setter run by complete=true may
    // add tweens.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // Holds its own reference, because a setter that adds tweens can reallocate the vector.
        std::shared_ptr<TweenState> s = tweens_[i];
        if (s->status != TweenState::Status::Running || !s->hasTarget || s->target.get() != &target) continue;
        Tween(std::move(s)).Kill(complete);
        ++n;
    }
    return n;
}

bool TweenManager::IsTweening(const Object& target) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& s) {
        // A tween whose target is being destroyed keeps the Running status until the next Tick,
        // hence the extra TargetGone test.
        return s->status == TweenState::Status::Running && s->hasTarget && s->target.get() == &target &&
               !s->TargetGone();
    });
}

size_t TweenManager::activeCount() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& s) {
        return s->status == TweenState::Status::Running;
    }));
}

void TweenManager::Tick() {
    // Tweens added from here on (by completions) wait for the next frame.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenState* s = tweens_[i].get();  // stays alive: nothing is erased during the pass
        // A completion or setter earlier in this pass may have killed this one.
        if (s->status != TweenState::Status::Running) continue;
        try {
            Update(*s);
        } catch (const std::exception& e) {
            // Only the tween that threw is dropped; the rest of the pass goes on. If its
            // completion threw, the status changes here from Completed to Killed.
            s->status = TweenState::Status::Killed;
            Log::Error(std::string("tween failed: ") + e.what());
        } catch (...) {
            s->status = TweenState::Status::Killed;
            Log::Error("tween failed with an unknown exception");
        }
    }
    std::erase_if(tweens_, [](const auto& s) { return s->status != TweenState::Status::Running; });
}

void TweenManager::Update(TweenState& s) {
    if (s.TargetGone()) {
        s.status = TweenState::Status::Killed;
        return;
    }
    const double now = Now(s);
    s.elapsed += now - s.last;
    s.last = now;
    // The tolerance absorbs rounding in the summed steps; without it a sum just short of the delay
    // would start the tween a frame late.
    if (s.elapsed < s.delay - kWaitEpsilon) return;
    if (!s.begun) {
        s.begun = true;
        // Read after the delay, so changes made to the target while waiting are taken into
        // account.
        if (!s.fromSet) s.from = s.Read();
    }
    // The tolerance above can let elapsed through slightly below the delay, which would give a
    // negative run.
    const double run = std::max(0.0, s.elapsed - s.delay);
    // The duration test comes first and also protects the divisions below; a zero duration
    // finishes at once even with endless loops. With a duration of 2 and 3 loops, the end is at
    // run = 6.
    if (s.duration <= 0 || (s.loops > 0 && run >= s.duration * s.loops - kWaitEpsilon)) {
        Finish(s);
        return;
    }
    // With a duration of 2, run = 3.5 gives loopIndex 1 and progress 0.75, which a yoyo flips to
    // 0.25. The flip comes before the ease, so the way back retraces the same curve.
    const double loopIndex = std::floor(run / s.duration);
    float progress = static_cast<float>((run - loopIndex * s.duration) / s.duration);
    if (s.loopType == TweenLoop::Yoyo && std::fmod(loopIndex, 2.0) == 1.0) progress = 1.f - progress;
    s.ApplyProgress(s.Eased(progress));
}

void TweenManager::Finish(TweenState& s) {
    // Writes the exact end value, so neither rounding nor a custom curve that ends away from 1
    // leaves the target short of it.
    s.Write(s.EndValue());
    // Set before the callback, so the callback sees this tween as inactive and a Kill on the same
    // target passes it by.
    s.status = TweenState::Status::Completed;
    if (s.onComplete) {
        // Moved to a local so the captures are released when the callback returns, even if they
        // include a handle to this tween. A moved-from function has an unspecified state, so it is
        // cleared explicitly.
        auto callback = std::move(s.onComplete);
        s.onComplete = nullptr;
        callback();
    }
}

}  // namespace engine
