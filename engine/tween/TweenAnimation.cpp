/*
 * Turns the scene fields into one live tween held in tween_. Start, a direct call and
 * RestartDesignTimeTweens all lead to Restart, which kills the old tween, picks a maker by kind,
 * then applies the start value, delay, ease and loops.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace engine {

NIVALOR_REGISTER_COMPONENT(TweenAnimation)

void TweenAnimation::Start() {
    if (autoPlay) Restart();
}

void TweenAnimation::OnDestroy() { tween_.Kill(); }

void TweenAnimation::Restart() {
    // Dropping the handle would not stop the old tween, since the manager shares its state; both
    // would then write the same property.
    tween_.Kill();
    tween_ = Tween();
    Transform& t = transform();
    switch (kind) {
        case Kind::Alpha:
            if (auto* g = GetComponent<ui::CanvasGroup>()) tween_ = Tween::Alpha(*g, toValue, duration);
            else if (auto* i = GetComponent<ui::Image>()) tween_ = Tween::Alpha(*i, toValue, duration);
            else if (auto* l = GetComponent<ui::Label>()) tween_ = Tween::Alpha(*l, toValue, duration);
            else {
                Log::Warning("TweenAnimation on '" + gameObject().name() + "': nothing to fade");
                return;
            }
            tween_.SetFrom(fromValue);
            break;
        case Kind::Move: tween_ = Tween::Move(t, toVector, duration).SetFrom(fromVector); break;
        case Kind::LocalMove: tween_ = Tween::MoveLocal(t, toVector, duration).SetFrom(fromVector); break;
        // Both ends are Euler degrees, but the turn takes the shortest arc: 0 to 270 on one axis
        // goes 90 the other way.
        case Kind::Rotate: tween_ = Tween::Rotate(t, Quat::Euler(toVector), duration).SetFrom(fromVector); break;
        case Kind::LocalRotate:
            tween_ = Tween::RotateLocal(t, Quat::Euler(toVector), duration).SetFrom(fromVector);
            break;
        case Kind::Scale: tween_ = Tween::Scale(t, toVector, duration).SetFrom(fromVector); break;
    }
    tween_.SetDelay(delay).SetEase(ease);
    if (loop != Loop::None) tween_.SetLoops(-1, loop == Loop::Yoyo ? TweenLoop::Yoyo : TweenLoop::Restart);
}

int RestartDesignTimeTweens(GameObject& object) {
    int n = 0;
    // A component whose Restart only warns is still counted.
    for (TweenAnimation* a : object.GetComponents<TweenAnimation>()) {
        a->Restart();
        ++n;
    }
    return n;
}

}  // namespace engine
