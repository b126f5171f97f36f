#pragma once
// A text widget. `text` may carry rich-text tags (<b>, <i>, <color=#rrggbb>, <size=n>);
// the renderer interprets them, game logic treats the string as opaque.
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Label : public Widget {
    NIVALOR_COMPONENT(Label, Widget)
public:
    std::string text;
    Color color;

    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }

    static void Describe(TypeDescriber<Label>& f) {
        f.field("text", &Label::text);
        f.field("color", &Label::color);
    }
};

}  // namespace engine::ui
