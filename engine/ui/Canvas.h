#pragma once
// Root of a UI tree. A canvas is drawn and hit-tested only while its component is
// enabled and its object active; canvases with a higher sortingOrder draw (and take
// touches) above lower ones. For a widget, "its canvas" is the nearest Canvas among
// its object and ancestors; every Canvas on that chain must be enabled.
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace engine::ui {

class Canvas : public Component {
    NIVALOR_COMPONENT(Canvas, engine::Component)
public:
    int sortingOrder = 0;

    static void Describe(TypeDescriber<Canvas>& f) { f.field("sortingOrder", &Canvas::sortingOrder); }

    // The nearest Canvas on `object` or an ancestor (enabled or not), or null.
    static Canvas* Of(const GameObject& object);
    // True when every Canvas on the chain from `object` up is enabled and there is
    // at least one.
    static bool ShownFor(const GameObject& object);
};

}  // namespace engine::ui
