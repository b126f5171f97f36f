#pragma once
// Base of the retained UI widgets. A widget lives on a GameObject under a Canvas; its
// placement is the object's Transform and its rectangle size in canvas units. Layout
// (anchors, pivots) is left to the renderer: game logic only needs the tree, the
// flags and the size.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Describe.h"

namespace engine::ui {

class Widget : public Component {
    NIVALOR_COMPONENT(Widget, engine::Component)
public:
    Vec2 size{100.f, 100.f};  // rectangle width and height, canvas units

    static void Describe(TypeDescriber<Widget>& f) { f.field("size", &Widget::size); }
};

}  // namespace engine::ui
