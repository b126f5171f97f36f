/*
 * Decides whether a tap would reach a widget, and finds or clicks widgets by that rule. CheckTap
 * tests the target's own state, canvas and groups first and walks the world for a blocker last.
 * CanTap reduces its answer to a bool, which Tap needs before it clicks and which FindTappable
 * asks of each candidate for the three lookups. Nothing is remembered between calls: an answer
 * holds for the World and screen as they were at the call.
 */
#include "engine/ui/Touch.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace engine::ui {
namespace {

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// Climbs the parent chain starting at the object itself, so an object counts as its own
// descendant.
bool IsSelfOrDescendant(const GameObject& object, const GameObject& ancestor) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}

// Finds the first enabled blocker above `target` (on canvas `canvas`), walking the
// world once in lookup order. An image on a higher canvas blocks where it is drawn: when
// its rectangle holds the target's centre, where a finger taps.
const Image* FindBlocker(const Selectable& target, const Canvas& canvas, const Canvas** blockerCanvas) {
    const GameObject& own = target.gameObject();
    const GameObject& canvasObject = canvas.gameObject();
    // The target's centre and the blockers' rectangles are computed in this one space, so they can
    // be compared across canvases.
    const CanvasSpace space = CanvasSpace::For(Screen::Current());
    const Vec2 tapAt = RectOf(own, space).center();
    bool seenTarget = false, seenCanvas = false;  // met so far in lookup order
    const Image* found = nullptr;
    World::Current().VisitObjects(false, [&](GameObject& go) {
        if (&go == &canvasObject) seenCanvas = true;
        // Both flags must be set before the skip below: the target itself is skipped there, so
        // seenTarget would otherwise stay false and no image on the same canvas could block.
        if (&go == &own) seenTarget = true;
        if (IsSelfOrDescendant(go, own)) return true;
        for (Image* image : go.GetComponents<Image>()) {
            if (!image->enabled() || !image->raycastTarget) continue;
            const Canvas* c = Canvas::Of(go);
            if (!c || !Canvas::ShownFor(go) || CanvasGroup::NonBlockingAbove(go)) continue;
            bool above = false;
            // A canvas with a lower sortingOrder matches neither branch, so its images do not
            // block: for a target on order 5, an image on order 3 is passed over even when it is
            // full screen. On a higher order the rectangle alone decides, and fullScreen is not
            // looked at.
            if (c->sortingOrder > canvas.sortingOrder) {
                above = RectOf(go, space).Contains(tapAt);
            } else if (c->sortingOrder == canvas.sortingOrder && image->fullScreen) {
                // Same canvas: the blocker is drawn after the target. Another canvas:
                // that canvas comes after the target's in lookup order, which is so
                // when the target's canvas was already met and is not nested inside
                // the blocker's (pre-order: an ancestor comes first).
                if (c == &canvas) above = seenTarget;
                else above = seenCanvas && !IsSelfOrDescendant(canvasObject, c->gameObject());
            }
            // blockerCanvas is written only together with a found image, so the caller may read it
            // only after a non-null result.
            if (above) {
                found = image;
                *blockerCanvas = c;
                return false;
            }
        }
        return true;
    });
    return found;
}

// Returns at the first match that CanTap accepts, with whyNot empty and the reasons of earlier
// matches dropped. Otherwise widget stays null and whyNot tells the two failures apart: no match
// gives "no button named 'Ok'", while two refused matches give "button named 'Ok' cannot be tapped
// ('Ok': disabled; 'Ok': not started yet)".
template <class T, class Match>
TapLookup<T> FindTappable(std::string_view what, Match match) {
    TapLookup<T> out;
    std::string reasons;
    int candidates = 0;
    for (T* w : World::Current().FindAll<T>(true)) {
        if (!match(*w)) continue;
        ++candidates;
        std::string why;
        if (CanTap(*w, &why)) {
            out.widget = w;
            return out;
        }
        if (!reasons.empty()) reasons += "; ";
        reasons += Quoted(w->gameObject().name()) + ": " + why;
    }
    out.whyNot = candidates == 0 ? "no " + std::string(what) : std::string(what) + " cannot be tapped (" + reasons + ")";
    return out;
}

}  // namespace

// The first failing check is the one reported, so a disabled button on a hidden canvas gives
// Disabled. Changing the order changes the reasons callers see. The null check on the canvas must
// also stay ahead of FindBlocker, which takes it by reference.
TapRefusal CheckTap(const Selectable& target, std::string* detail) {
    auto refuse = [&](TapRefusal r, std::string text) {
        if (detail) *detail = std::move(text);
        return r;
    };
    const GameObject& go = target.gameObject();
    // Destruction may have been requested for the component alone or for its whole object; either
    // one refuses the tap.
    if (target.destroyRequested() || go.destroyRequested()) return refuse(TapRefusal::Destroyed, "destroyed");
    if (!go.activeInHierarchy()) return refuse(TapRefusal::Inactive, "inactive in the hierarchy");
    if (!target.enabled()) return refuse(TapRefusal::Disabled, "disabled");
    if (!target.interactable) return refuse(TapRefusal::NotInteractable, "not interactable");
    const Canvas* canvas = Canvas::Of(go);
    if (!canvas) return refuse(TapRefusal::NoCanvas, "not under a canvas");
    if (!Canvas::ShownFor(go)) return refuse(TapRefusal::CanvasDisabled, "its canvas is disabled");
    if (const CanvasGroup* g = CanvasGroup::NonInteractableAbove(go))
        return refuse(TapRefusal::GroupNotInteractable, "canvas group " + Quoted(g->gameObject().name()) + " is not interactable");
    if (const CanvasGroup* g = CanvasGroup::NonBlockingAbove(go))
        return refuse(TapRefusal::GroupBlocksNoRaycasts,
                      "canvas group " + Quoted(g->gameObject().name()) + " does not block raycasts");
    if (!target.started()) return refuse(TapRefusal::NotStarted, "not started yet");
    const Canvas* blockerCanvas = nullptr;
    if (const Image* blocker = FindBlocker(target, *canvas, &blockerCanvas))
        return refuse(TapRefusal::Blocked, "blocked by " + Quoted(blocker->gameObject().name()) + " on canvas " +
                                               Quoted(blockerCanvas->gameObject().name()) + " (sorting " +
                                               std::to_string(blockerCanvas->sortingOrder) + ")");
    // Clears text left in the caller's string by an earlier call, so None goes with an empty
    // detail.
    if (detail) detail->clear();
    return TapRefusal::None;
}

bool CanTap(const Selectable& target, std::string* whyNot) { return CheckTap(target, whyNot) == TapRefusal::None; }

// On refusal the button is not clicked; on success whyNot has already been cleared when Click
// runs.
bool Tap(Button& button, std::string* whyNot) {
    if (!CanTap(button, whyNot)) return false;
    button.Click();
    return true;
}

// The key is compared whole, and an empty key is not rejected: it matches buttons whose uiEventKey
// is empty.
TapLookup<Button> FindButtonByKey(std::string_view key) {
    return FindTappable<Button>("button with UI event key " + Quoted(key),
                                [&](const Button& b) { return b.uiEventKey == key; });
}

TapLookup<Button> FindButtonByName(std::string_view name) {
    return FindTappable<Button>("button named " + Quoted(name),
                                [&](const Button& b) { return b.gameObject().name() == name; });
}

TapLookup<Slider> FindSliderByName(std::string_view name) {
    return FindTappable<Slider>("slider named " + Quoted(name),
                                [&](const Slider& s) { return s.gameObject().name() == name; });
}

// The switch has no default case, so a compiler that checks switches over enums can report a
// missing enumerator. The "?" is for values outside the enum.
std::string_view TapRefusalName(TapRefusal refusal) {
    switch (refusal) {
        case TapRefusal::None: return "None";
        case TapRefusal::Destroyed: return "Destroyed";
        case TapRefusal::Inactive: return "Inactive";
        case TapRefusal::Disabled: return "Disabled";
        case TapRefusal::NotInteractable: return "NotInteractable";
        case TapRefusal::NoCanvas: return "NoCanvas";
        case TapRefusal::CanvasDisabled: return "CanvasDisabled";
        case TapRefusal::GroupNotInteractable: return "GroupNotInteractable";
        case TapRefusal::GroupBlocksNoRaycasts: return "GroupBlocksNoRaycasts";
        case TapRefusal::NotStarted: return "NotStarted";
        case TapRefusal::Blocked: return "Blocked";
    }
    return "?";
}

}  // namespace engine::ui
