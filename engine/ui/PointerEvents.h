#pragma once
// Touch gestures on UI widgets: pointer down, up and click, and drags. A widget that
// wants them derives from PointerReceiver and overrides the callbacks it needs (the
// HUD's joystick, its look zone, hold-to-act buttons).
//
// A gesture starts with PointerDown, which reaches a receiver only when a tap would
// (ui/Touch.h: active, enabled, interactable, under a shown canvas, started, not
// blocked). From then on the gesture belongs to that receiver, as a finger held on
// it would: Drag and PointerUp reach it while it stays active and enabled, whatever
// covers it meanwhile. A receiver that became inactive, disabled or destroyed gets
// nothing more and its gesture ends.
//
// Order of callbacks:
//   PointerDown → OnPointerDown
//   Drag        → OnBeginDrag (first Drag of the gesture), then OnDrag
//   PointerUp   → OnPointerUp, then OnPointerClick when there was no drag,
//                 then OnEndDrag when there was one
// OnPointerEnter / OnPointerExit come from a device layer (ui/Layout.h hit tests): a
// held pointer arrives on or leaves the receiver's rectangle, pressing or lifting
// included, whichever receiver holds the gesture (the drive buttons of the HUD).
// Positions and deltas are screen units; `delta` is the movement of this call (zero
// for down and up). Several receivers may hold gestures at once (one finger each).
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Touch.h"

namespace engine::ui {

struct PointerEventData {
    Vec2 position;       // where the pointer is now
    Vec2 pressPosition;  // where it went down
    Vec2 delta;          // movement of this event
};

class PointerReceiver : public Selectable {
    NIVALOR_COMPONENT(PointerReceiver, Selectable)
public:
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}

    // A gesture holds this receiver.
    bool pressed() const { return pressed_; }
    bool dragging() const { return dragging_; }
    Vec2 pointerPosition() const { return position_; }

private:
    friend bool PointerDown(PointerReceiver&, Vec2, std::string*);
    friend bool Drag(PointerReceiver&, Vec2, std::string*);
    friend bool PointerUp(PointerReceiver&, std::string*);
    bool pressed_ = false;
    bool dragging_ = false;
    Vec2 position_, pressPosition_;
};

// Puts a pointer down on `target` at `position`. False, with the reason in `whyNot`,
// when a tap would not reach it or a gesture already holds it.
[[nodiscard]] bool PointerDown(PointerReceiver& target, Vec2 position, std::string* whyNot = nullptr);
// Moves the pointer of `target`'s gesture by `delta`. False when no gesture holds it
// or it can no longer receive (its gesture then ends).
[[nodiscard]] bool Drag(PointerReceiver& target, Vec2 delta, std::string* whyNot = nullptr);
// Lifts the pointer of `target`'s gesture. False when no gesture holds it or it can
// no longer receive (its gesture ends either way).
[[nodiscard]] bool PointerUp(PointerReceiver& target, std::string* whyNot = nullptr);

// The first receiver in lookup order (including inactive objects, for the reason)
// whose object is named `name` and that a tap would reach.
TapLookup<PointerReceiver> FindReceiverByName(std::string_view name);

}  // namespace engine::ui
