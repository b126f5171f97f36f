#pragma once
// Base of the retained UI widgets. A widget lives on a GameObject under a Canvas; its
// placement is the object's Transform, its rectangle size in canvas units, and its
// anchors in its parent's rectangle (0..1 on each axis) with offsets from them. The
// layout itself is left to the renderer: game logic only needs the tree, the flags,
// the size and the anchors.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Describe.h"

namespace engine::ui {

class Widget : public Component {
    NIVALOR_COMPONENT(Widget, engine::Component)
public:
    Vec2 size{100.f, 100.f};  // rectangle width and height, canvas units
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 offsetMin;  // from anchorMin to the rectangle's lower-left corner
    Vec2 offsetMax;  // from anchorMax to the rectangle's upper-right corner

    static void Describe(TypeDescriber<Widget>& f) {
        f.field("size", &Widget::size);
        f.field("anchorMin", &Widget::anchorMin);
        f.field("anchorMax", &Widget::anchorMax);
        f.field("offsetMin", &Widget::offsetMin);
        f.field("offsetMax", &Widget::offsetMax);
    }
};

}  // namespace engine::ui
