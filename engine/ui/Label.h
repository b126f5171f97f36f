#pragma once
// A text widget. `text` may carry rich-text tags (<b>, <i>, <color=#rrggbb>, <size=n>);
// the renderer interprets them, game logic treats the string as opaque. The text is
// drawn centred in the label's rectangle and wrapped to its width; `fontSize` is in
// canvas units (a <size=n> tag sets it for its span).
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Label : public Widget {
    NIVALOR_COMPONENT(Label, Widget)
public:
    std::string text;
    Color color;
    float fontSize = 36.f;

    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }

    static void Describe(TypeDescriber<Label>& f) {
        f.field("text", &Label::text);
        f.field("color", &Label::color);
        f.field("fontSize", &Label::fontSize);
    }
};

}  // namespace engine::ui
