#pragma once
// Where UI widgets are on the screen. Both the renderer and the pointer input use it,
// so a tap lands on the rectangle that is drawn.
//
// Canvas units: the UI is laid out for a 1920 × 1080 reference screen and scaled
// uniformly to fit the real one, so a canvas is 1920 units wide and at least 1080
// high on a wide screen (or 1080 high and at least 1920 wide on a tall one). Canvas
// coordinates have their origin at the lower-left corner, y up.
//
// Rectangles: an object's rectangle is set by its first Widget component. Its anchors
// pick a box in the parent's rectangle (0..1 on each axis). On an axis where the two
// anchors are equal, the rectangle has the widget's `size` and is centred on the
// anchor; where they differ, it runs from the lower anchor plus `offsetMin` to the
// upper anchor plus `offsetMax`. Either way the object's local position (x, y) moves
// it. An object with a Canvas, or with an Image flagged fullScreen, covers the whole
// canvas; an object without a widget takes its parent's rectangle, moved by its local
// position.
#include <optional>

#include "engine/app/Screen.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Widget;
class Selectable;

inline constexpr float kReferenceWidth = 1920.f;
inline constexpr float kReferenceHeight = 1080.f;

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;  // lower-left corner and size
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

// How canvas units map to the screen's pixels.
struct CanvasSpace {
    float scale = 1.f;  // pixels per canvas unit
    float width = kReferenceWidth, height = kReferenceHeight;  // the canvas, in units

    static CanvasSpace For(int screenWidth, int screenHeight);
    static CanvasSpace For(const Screen& screen) { return For(screen.width, screen.height); }
    // A pixel position (origin top-left, y down, as windows report them) in canvas units.
    Vec2 FromPixels(float px, float py, int screenHeight) const {
        return {px / scale, (static_cast<float>(screenHeight) - py) / scale};
    }
    UiRect full() const { return {0, 0, width, height}; }
};

// The rectangle of `object` inside `parent` (see the rules above).
UiRect ChildRect(const GameObject& object, const UiRect& parent, const CanvasSpace& space);
// The rectangle of `object`, walking up to its canvas (or the screen).
UiRect RectOf(const GameObject& object, const CanvasSpace& space);
// The widget that sets `object`'s rectangle, or null.
const Widget* RectWidget(const GameObject& object);

// The selectable a finger at `point` (canvas units) would touch: the topmost one, in
// drawing order (canvases by sorting order, then tree order), whose rectangle holds
// the point and that a tap would reach (ui/Touch.h), and that no scroll viewport
// (ui/ScrollView.h) around it clips away. Null when there is none. With
// `rect`, also its rectangle.
Selectable* SelectableAt(Vec2 point, const CanvasSpace& space, UiRect* rect = nullptr);

}  // namespace engine::ui
