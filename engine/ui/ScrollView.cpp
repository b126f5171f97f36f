/*
 * Scrolls content so that a chosen row is centred, and resizes the focused row. MoveTo and
 * CenterOn both ask TargetFor for an absolute local position, then tween to it or set it directly,
 * and finally call Focus. Focus switches off the old row's effect before starting the new one.
 * Each effect scales from the size recorded in Awake, so repeated focusing does not accumulate.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/app/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

NIVALOR_REGISTER_COMPONENT(ScrollView)
NIVALOR_REGISTER_COMPONENT(ScrollPoint)
NIVALOR_REGISTER_COMPONENT(SizeFocusEffect)
NIVALOR_REGISTER_COMPONENT(FocusController)

namespace {

// The widget that sets the object's rectangle (its first one).
Widget* OwnWidget(GameObject& object) { return object.GetComponent<Widget>(); }

}  // namespace

void SizeFocusEffect::Awake() {
    if (auto* w = OwnWidget(gameObject())) baseSize_ = w->size;
}

void SizeFocusEffect::SetFocused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    // Stops the opposite tween, which would otherwise keep writing the same size.
    tween_.Kill();
    if (!OwnWidget(gameObject())) return;
    const Ref<SizeFocusEffect> self(this);
    // Starts from the current scale, so a reversal halfway continues without a jump.
    tween_ = Tween::Float(scale_, focused ? focusedScale : 1.f, duration, [self](float s) {
                 auto* effect = self.get();
                 if (!effect) return;
                 effect->scale_ = s;
                 if (auto* w = OwnWidget(effect->gameObject()))
                     w->size = {effect->baseSize_.x * s, effect->baseSize_.y * s};
             })
                 .SetTarget(*this)
                 .SetUpdate(true)
                 .SetEase(Ease::OutQuad);
}

bool FocusController::TargetFor(ScrollPoint& point, float& target) const {
    auto* view = scrollView.get();
    GameObject* content = view ? view->content.get() : nullptr;
    if (!content) {
        Log::Error("FocusController " + gameObject().name() + " has no scroll view with content");
        return false;
    }
    if (std::find(focusPoints.begin(), focusPoints.end(), Ref<ScrollPoint>(&point)) == focusPoints.end()) {
        Log::Error("FocusController " + gameObject().name() + ": " + point.gameObject().name() + " is no focus point");
        return false;
    }
    const CanvasSpace space = CanvasSpace::For(Screen::Current());
    const UiRect vp = RectOf(view->gameObject(), space);
    const UiRect c = RectOf(*content, space);
    const UiRect p = RectOf(point.gameObject(), space);
    const bool v = view->vertical;
    const float vpLo = v ? vp.y : vp.x, vpLen = v ? vp.height : vp.width;
    const float cLo = v ? c.y : c.x, cLen = v ? c.height : c.width;
    const float pMid = v ? p.center().y : p.center().x;
    // Take a vertical viewport from 0 to 400 and content from -600 to 400. A row centred at -100
    // gives delta 300, within the limits 0 and 600. A row centred at 350 gives -150, which is
    // clamped to 0, so the content's top stays at the viewport's top.
    float delta = (vpLo + vpLen * 0.5f) - pMid;
    if (cLen <= vpLen) {
        // Content shorter than the viewport rests at its start: the top, or the left.
        delta = v ? (vpLo + vpLen) - (cLo + cLen) : vpLo - cLo;
    } else {
        // Neither end of the content may come inside the viewport.
        const float least = (vpLo + vpLen) - (cLo + cLen), most = vpLo - cLo;
        // The content is longer than the viewport in this branch, so least is below most, as
        // std::clamp requires.
        delta = std::clamp(delta, least, most);
    }
    // The rectangles reflect the content's present position, so adding delta to it gives a correct
    // target even during a running move.
    const Vec3 at = content->transform().localPosition;
    target = (v ? at.y : at.x) + delta;
    return true;
}

void FocusController::Focus(ScrollPoint& point) {
    if (focused_.get() == &point) return;
    if (auto* old = focused_.get())
        if (auto* effect = old->focusEffect.get()) effect->SetFocused(false);
    focused_ = &point;
    if (auto* effect = point.focusEffect.get()) effect->SetFocused(true);
}

void FocusController::MoveTo(ScrollPoint& point) {
    float target = 0.f;
    if (!TargetFor(point, target)) return;
    // Killed only once a target is known, so a rejected point leaves the current move running.
    move_.Kill();
    auto& content = *scrollView->content;
    move_ = Tween::MoveLocalAxis(content.transform(), scrollView->vertical ? 1 : 0, target, duration)
                .SetEase(ease)
                .SetUpdate(true);
    Focus(point);
}

void FocusController::CenterOn(ScrollPoint& point) {
    float target = 0.f;
    if (!TargetFor(point, target)) return;
    // A move still running would overwrite the position set below.
    move_.Kill();
    Vec3& at = scrollView->content->transform().localPosition;
    (scrollView->vertical ? at.y : at.x) = target;
    Focus(point);
}

}  // namespace engine::ui
