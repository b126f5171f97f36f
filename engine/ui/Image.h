#pragma once
// A coloured, optionally sprite-textured rectangle. With raycastTarget on, an active,
// enabled image takes touches, so it blocks taps meant for what lies beneath it (see
// ui/Touch.h for the rules). fullScreen marks an image that covers the whole screen
// (fades, modal backdrops) whatever its rectangle says.
//
// Without a sprite the image draws as a flat shape: a rectangle, a rectangle with
// rounded corners, a disc or a ring, each inside its rectangle. The fill cuts it from
// the left (Horizontal), from the bottom (Vertical) or clockwise from the top (Radial).
//
// `material` holds the image's shader parameters (ui/UiMaterial.h: the outline); code
// sets them, scene data does not.
#include "engine/core/Math.h"
#include "engine/reflect/Enum.h"
#include "engine/reflect/FieldTypes.h"
#include "engine/ui/UiMaterial.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

enum class ImageShape { Rectangle, Rounded, Circle, Ring };
NIVALOR_ENUM(ImageShape, Rectangle, Rounded, Circle, Ring)

enum class FillMethod { Horizontal, Vertical, Radial };
NIVALOR_ENUM(FillMethod, Horizontal, Vertical, Radial)

class Image : public Widget {
    NIVALOR_COMPONENT(Image, Widget)
public:
    Color color;
    bool raycastTarget = true;
    bool fullScreen = false;
    AssetRef sprite;  // empty: plain colour
    ImageShape shape = ImageShape::Rectangle;
    FillMethod fillMethod = FillMethod::Horizontal;
    UiMaterial material;

    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }

    // Filled portion, 0..1 (timers, progress bars); out-of-range values are clamped.
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);

    static void Describe(TypeDescriber<Image>& f) {
        f.field("color", &Image::color);
        f.field("raycastTarget", &Image::raycastTarget);
        f.field("fullScreen", &Image::fullScreen);
        f.field("fillAmount", &Image::fillAmount_);
        f.field("sprite", &Image::sprite);
        f.field("shape", &Image::shape);
        f.field("fillMethod", &Image::fillMethod);
    }
    // Scene data sets the fill directly; Awake brings it into range.
    void Awake() override { setFillAmount(fillAmount_); }

private:
    float fillAmount_ = 1.f;
};

}  // namespace engine::ui
