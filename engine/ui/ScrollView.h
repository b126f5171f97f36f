#pragma once
// An eased scroll view. The object with the ScrollView is the viewport: its rectangle
// clips what its children draw and where a tap can reach them. `content` is the child
// that slides inside it, along Y (vertical) or X; rows are laid out under `content`.
//
// A FocusController (on any object) keeps a list of focus points, the rows it can
// scroll to, each marked by a ScrollPoint component. MoveTo eases the content so the
// point's centre comes to the viewport's centre, stopping where the content's end
// meets the viewport's edge; CenterOn puts it there at once. Both make the point the
// focused one: a SizeFocusEffect linked to a point grows its widget while the point is
// focused and shrinks it back when another one is. Scrolling and the size effect run on
// unscaled time, so a window shown while the game is paused scrolls too.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class SizeFocusEffect;

class ScrollView : public Component {
    NIVALOR_COMPONENT(ScrollView, engine::Component)
public:
    Ref<GameObject> content;
    bool vertical = true;

    static void Describe(TypeDescriber<ScrollView>& f) {
        f.field("content", &ScrollView::content);
        f.field("vertical", &ScrollView::vertical);
    }
};

class ScrollPoint : public Component {
    NIVALOR_COMPONENT(ScrollPoint, engine::Component)
public:
    Ref<SizeFocusEffect> focusEffect;  // null: focusing changes nothing on the row

    static void Describe(TypeDescriber<ScrollPoint>& f) { f.field("focusEffect", &ScrollPoint::focusEffect); }
};

class SizeFocusEffect : public Component {
    NIVALOR_COMPONENT(SizeFocusEffect, engine::Component)
public:
    float focusedScale = 1.15f;  // of the widget's size as the scene sets it
    float duration = 0.2f;       // seconds

    static void Describe(TypeDescriber<SizeFocusEffect>& f) {
        f.field("focusedScale", &SizeFocusEffect::focusedScale);
        f.field("duration", &SizeFocusEffect::duration);
    }
    void Awake() override;
    void SetFocused(bool focused);
    bool focused() const { return focused_; }

private:
    Vec2 baseSize_{};
    float scale_ = 1.f;
    bool focused_ = false;
    Tween tween_;
};

class FocusController : public Component {
    NIVALOR_COMPONENT(FocusController, engine::Component)
public:
    Ref<ScrollView> scrollView;
    std::vector<Ref<ScrollPoint>> focusPoints;
    float duration = 0.35f;  // seconds of a MoveTo
    Ease ease = Ease::OutCubic;

    static void Describe(TypeDescriber<FocusController>& f) {
        f.field("scrollView", &FocusController::scrollView);
        f.field("focusPoints", &FocusController::focusPoints);
        f.field("duration", &FocusController::duration);
        f.field("ease", &FocusController::ease);
    }
    // Both ignore (and log) a point that is not in `focusPoints` or a controller
    // without a scroll view and content.
    void MoveTo(ScrollPoint& point);
    void CenterOn(ScrollPoint& point);
    ScrollPoint* focused() const { return focused_.get(); }
    // True while a MoveTo is under way.
    bool moving() const { return move_.active(); }

private:
    // The content's local position along the scroll axis that brings `point` to the
    // viewport's centre within the content's ends; false when it cannot be worked out.
    bool TargetFor(ScrollPoint& point, float& target) const;
    void Focus(ScrollPoint& point);
    Ref<ScrollPoint> focused_;
    Tween move_;
};

}  // namespace engine::ui
