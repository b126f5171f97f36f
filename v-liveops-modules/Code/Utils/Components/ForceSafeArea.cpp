/*
 * Caches the object's widget in Awake and turns the screen's safe area into anchor fractions.
 * Nothing here watches the screen, so a later change needs another UpdateSafeArea call.
 */
#include "v-liveops-modules/Code/Utils/Components/ForceSafeArea.h"

#include "engine/core/Log.h"
#include "engine/ui/Widget.h"

namespace liveops {

void ForceSafeArea::Awake() {
    _rectTransform = GetComponent<engine::ui::Widget>();
    UpdateSafeArea();
}

void ForceSafeArea::UpdateSafeArea() {
    auto* rect = _rectTransform.get();
    const engine::Screen& screen = engine::Screen::Current();
    if (!rect || screen.width <= 0 || screen.height <= 0) {
        engine::Log::Warning("ForceSafeArea: no UI rectangle or no screen size on " + gameObject().name());
        return;
    }
    _safeArea = screen.safeArea;
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    // On a 1000 by 2000 screen, a safe area at (0, 100) sized 1000 by 1800 gives anchors (0, 0.05)
    // and (1, 0.95).
    rect->anchorMin = {_safeArea.x / w, _safeArea.y / h};
    rect->anchorMax = {(_safeArea.x + _safeArea.width) / w, (_safeArea.y + _safeArea.height) / h};
    rect->offsetMin = {};
    rect->offsetMax = {};
}

}  // namespace liveops

NIVALOR_REGISTER_COMPONENT(liveops::ForceSafeArea)
