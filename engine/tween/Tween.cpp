#include "engine/tween/Tween.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace engine {
namespace {

using detail::TweenProperty;
using detail::TweenState;

double NonNegative(float seconds) { return seconds > 0.f ? static_cast<double>(seconds) : 0.0; }

Tween Make(TweenProperty property, Object* target, TweenState::Value to, float duration) {
    auto s = std::make_shared<TweenState>();
    s->property = property;
    if (target) {
        s->target.Reset(target);
        s->hasTarget = true;
    }
    s->to = to;
    s->duration = NonNegative(duration);
    return World::Current().Service<TweenManager>().Add(std::move(s));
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
Tween Tween::Scale(Transform& transform, Vec3 to, float duration) {
    return Make(TweenProperty::Scale, &transform.gameObject(), {to.x, to.y, to.z}, duration);
}
Tween Tween::Float(float from, float to, float duration, std::function<void(float)> setter) {
    Tween t = Make(TweenProperty::Float, nullptr, {to}, duration);
    t.state_->setter = std::move(setter);
    t.state_->from = {from};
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

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (state_) state_->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    if (state_ && state_->unscaled != unscaled) {
        state_->unscaled = unscaled;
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
        state_->loops = loops < 0 ? -1 : std::max(loops, 1);
        state_->loopType = type;
    }
    return *this;
}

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
    if (!state_->TargetGone() && state_->property != TweenProperty::Float) state_->Write(state_->from);
    return *this;
}

bool Tween::active() const { return state_ && state_->status == TweenState::Status::Running; }

void Tween::Kill(bool complete) {
    if (!active()) return;
    state_->status = TweenState::Status::Killed;
    state_->onComplete = nullptr;
    if (complete && !state_->TargetGone()) {
        if (!state_->begun && !state_->fromSet) state_->from = state_->Read();  // a yoyo may end there
        state_->Write(state_->EndValue());
    }
}

int Tween::Kill(const Object& target, bool complete) {
    auto* m = World::Current().FindService<TweenManager>();
    return m ? m->Kill(target, complete) : 0;
}

bool Tween::IsTweening(const Object& target) {
    auto* m = World::Current().FindService<TweenManager>();
    return m && m->IsTweening(target);
}

}  // namespace engine
