#pragma once
// A tween set up in scene data rather than in code: it plays from `from` to `to` on
// its own object when the component starts (if autoPlay), and can be restarted from
// the beginning by RestartDesignTimeTweens or Restart().
//
// kind   Alpha: fromValue → toValue on the object's CanvasGroup, else Image, else
//        Label (the first found, in that order).
//        Move / LocalMove: fromVector → toVector, world / local position.
//        Rotate / LocalRotate: fromVector → toVector as Euler angles in degrees.
//        Scale: fromVector → toVector, local scale.
// loop   None plays once; Restart and Yoyo repeat for ever.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Describe.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenAnimation : public Component {
    NIVALOR_COMPONENT(TweenAnimation, engine::Component)
public:
    enum class Kind { Alpha, Move, LocalMove, Rotate, LocalRotate, Scale };
    enum class Loop { None, Restart, Yoyo };

    Kind kind = Kind::Alpha;
    float fromValue = 0.f, toValue = 1.f;
    Vec3 fromVector, toVector;
    float duration = 1.f;  // seconds
    float delay = 0.f;     // seconds
    Ease ease = Ease::OutQuad;
    Loop loop = Loop::None;
    bool autoPlay = true;

    // Kills the running tween (no completion) and plays again from `from`, delay
    // included. Does nothing (with a warning) for an Alpha with nothing to fade.
    void Restart();
    // The tween now playing, if any.
    const Tween& tween() const { return tween_; }

    void Start() override;
    void OnDestroy() override;

    static void Describe(TypeDescriber<TweenAnimation>& f) {
        f.field("kind", &TweenAnimation::kind);
        f.field("fromValue", &TweenAnimation::fromValue);
        f.field("toValue", &TweenAnimation::toValue);
        f.field("fromVector", &TweenAnimation::fromVector);
        f.field("toVector", &TweenAnimation::toVector);
        f.field("duration", &TweenAnimation::duration);
        f.field("delay", &TweenAnimation::delay);
        f.field("ease", &TweenAnimation::ease);
        f.field("loop", &TweenAnimation::loop);
        f.field("autoPlay", &TweenAnimation::autoPlay);
        f.method("Restart", &TweenAnimation::Restart);
    }

private:
    Tween tween_;
};
NIVALOR_ENUM(TweenAnimation::Kind, Alpha, Move, LocalMove, Rotate, LocalRotate, Scale)
NIVALOR_ENUM(TweenAnimation::Loop, None, Restart, Yoyo)

// Restarts every TweenAnimation on `object` from the beginning. Returns how many.
int RestartDesignTimeTweens(GameObject& object);

}  // namespace engine
