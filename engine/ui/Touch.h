#pragma once
// Would a player's tap reach this widget now? The headless driver's `click` and
// `press` commands act as taps, so they fail exactly where a tap would.
//
// A tap on a selectable fails, in this order of checks, when:
//   Destroyed       its destruction was requested;
//   Inactive        its object is inactive in the hierarchy;
//   Disabled        the component is disabled;
//   NotInteractable interactable is false;
//   NoCanvas        no Canvas on its object or an ancestor;
//   CanvasDisabled  a Canvas on that chain is disabled;
//   GroupNotInteractable / GroupBlocksNoRaycasts
//                   an enabled CanvasGroup at or above it says so;
//   NotStarted      the component has not had Start yet (it appeared this frame);
//   Blocked         an enabled touch blocker lies above it.
//
// A touch blocker is an Image with raycastTarget on, enabled, on an active object
// whose canvas chain is shown, not under a CanvasGroup with blocksRaycasts false, and
// not the widget's own object or one of its descendants (its own graphics). It lies
// above the widget when
//   - its canvas has a higher sortingOrder than the widget's canvas and its rectangle
//     (ui/Layout.h) holds the centre of the widget's, where a finger taps; or
//   - the sorting orders are equal, it is flagged fullScreen, and it is drawn later:
//     on the same canvas, its object comes after the widget's in lookup order; on
//     another canvas, that canvas comes after the widget's canvas in lookup order.
// A blocker on the widget's own sorting order that does not cover the screen never
// blocks.
#include <string>
#include <string_view>

namespace engine::ui {

class Selectable;
class Button;
class Slider;

enum class TapRefusal {
    None,
    Destroyed,
    Inactive,
    Disabled,
    NotInteractable,
    NoCanvas,
    CanvasDisabled,
    GroupNotInteractable,
    GroupBlocksNoRaycasts,
    NotStarted,
    Blocked,
};

// Why a tap on `target` would fail, or None. `detail`, when given, receives a
// one-line reason naming the objects involved ("blocked by 'Fade' on canvas
// 'Overlay' (sorting 10)").
TapRefusal CheckTap(const Selectable& target, std::string* detail = nullptr);

// True when a tap would reach `target`; otherwise false with the reason in `whyNot`.
bool CanTap(const Selectable& target, std::string* whyNot = nullptr);

// Taps `button` as a player would: clicks it when CanTap allows, else returns false
// with the reason.
bool Tap(Button& button, std::string* whyNot = nullptr);

// Result of a lookup for a tappable widget. `widget` is valid until the world next
// runs a frame; when null, `whyNot` says why (no such widget, or why none of those
// found can be tapped).
template <class T>
struct TapLookup {
    T* widget = nullptr;
    std::string whyNot;
    explicit operator bool() const { return widget != nullptr; }
};

// The first button in lookup order (including inactive objects, for the reason)
// whose uiEventKey is `key` and that can be tapped.
TapLookup<Button> FindButtonByKey(std::string_view key);
// The same for a button whose object is named `name`.
TapLookup<Button> FindButtonByName(std::string_view name);
// The same for a slider whose object is named `name` (the driver's `slide`).
TapLookup<Slider> FindSliderByName(std::string_view name);

std::string_view TapRefusalName(TapRefusal refusal);

}  // namespace engine::ui
