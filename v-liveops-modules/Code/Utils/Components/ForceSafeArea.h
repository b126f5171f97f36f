#pragma once
// Fits its own UI rectangle to the screen's safe area: anchors at the safe area's
// corners (as fractions of the screen) and no offsets, so the rectangle covers exactly
// the safe part of its full-screen parent.
#include "engine/app/Screen.h"
#include "engine/reflect/Describe.h"

namespace engine::ui {
class Widget;
}

namespace liveops {

class ForceSafeArea : public engine::Component {
    NIVALOR_COMPONENT(ForceSafeArea, engine::Component)
public:
    static void Describe(engine::TypeDescriber<ForceSafeArea>& f) { f.method("UpdateSafeArea", &ForceSafeArea::UpdateSafeArea); }
    void Awake() override;
    void UpdateSafeArea();
    const engine::ScreenRect& safeArea() const { return _safeArea; }

private:
    engine::ScreenRect _safeArea;
    engine::Ref<engine::ui::Widget> _rectTransform;
};

}  // namespace liveops
