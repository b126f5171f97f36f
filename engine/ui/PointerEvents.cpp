/*
 * Drives press, drag and release gestures, whose state lives in the receiver itself. PointerDown
 * asks CanTap once; Drag and PointerUp then only check through StillReceives that the receiver is
 * still pressed and enabled. State is updated before the callbacks run, and is checked again after
 * a callback that may have switched the receiver off.
 */
#include "engine/ui/PointerEvents.h"

#include "engine/core/World.h"

namespace engine::ui {

NIVALOR_REGISTER_COMPONENT(PointerReceiver)

namespace {

// Can a held gesture still reach `r`? Clears the gesture when not.
bool StillReceives(PointerReceiver& r, std::string* whyNot, bool& pressed, bool& dragging) {
    if (!pressed) {
        if (whyNot) *whyNot = "no pointer is down on it";
        return false;
    }
    // Ending the gesture here means a receiver that is enabled again later needs a new PointerDown
    // before it gets more events.
    if (r.destroyRequested() || r.gameObject().destroyRequested() || !r.isActiveAndEnabled()) {
        pressed = dragging = false;
        if (whyNot) *whyNot = r.gameObject().activeInHierarchy() ? "disabled or destroyed" : "inactive in the hierarchy";
        return false;
    }
    return true;
}

}  // namespace

bool PointerDown(PointerReceiver& target, Vec2 position, std::string* whyNot) {
    if (target.pressed_) {
        if (whyNot) *whyNot = "a pointer is already down on it";
        return false;
    }
    if (!CanTap(target, whyNot)) return false;
    target.pressed_ = true;
    target.dragging_ = false;
    target.position_ = target.pressPosition_ = position;
    target.OnPointerDown(PointerEventData{position, position, {}});
    return true;
}

bool Drag(PointerReceiver& target, Vec2 delta, std::string* whyNot) {
    if (!StillReceives(target, whyNot, target.pressed_, target.dragging_)) return false;
    // Moved before any callback, so OnBeginDrag already sees the new position. A press at (10, 10)
    // dragged by (5, 0) reports position (15, 10) and press position (10, 10).
    target.position_ = target.position_ + delta;
    const PointerEventData data{target.position_, target.pressPosition_, delta};
    if (!target.dragging_) {
        target.dragging_ = true;
        target.OnBeginDrag(data);
        // The begin-drag handler may have switched the receiver off.
        if (!StillReceives(target, nullptr, target.pressed_, target.dragging_)) return true;
    }
    target.OnDrag(data);
    return true;
}

bool PointerUp(PointerReceiver& target, std::string* whyNot) {
    if (!StillReceives(target, whyNot, target.pressed_, target.dragging_)) return false;
    // Remembered first, because the flags are cleared before OnPointerUp and the choice between
    // end of drag and click still needs it.
    const bool dragged = target.dragging_;
    target.pressed_ = target.dragging_ = false;
    const PointerEventData data{target.position_, target.pressPosition_, {}};
    target.OnPointerUp(data);
    // The up handler may have switched the receiver off: then it gets nothing more.
    if (!target.isActiveAndEnabled() || target.destroyRequested()) return true;
    if (dragged) target.OnEndDrag(data);
    else target.OnPointerClick(data);
    return true;
}

TapLookup<PointerReceiver> FindReceiverByName(std::string_view name) {
    TapLookup<PointerReceiver> out;
    std::string reasons;
    int candidates = 0;
    // A namesake that can be tapped ends the search at once and discards the reasons gathered so
    // far; otherwise the reasons of all namesakes are joined.
    for (PointerReceiver* r : World::Current().FindAll<PointerReceiver>(true)) {
        if (r->gameObject().name() != name) continue;
        ++candidates;
        std::string why;
        if (CanTap(*r, &why)) {
            out.widget = r;
            return out;
        }
        if (!reasons.empty()) reasons += "; ";
        reasons += "'" + r->gameObject().name() + "': " + why;
    }
    const std::string what = "pointer receiver named '" + std::string(name) + "'";
    out.whyNot = candidates == 0 ? "no " + what : what + " cannot be tapped (" + reasons + ")";
    return out;
}

}  // namespace engine::ui
