#include "engine/ui/Image.h"

namespace engine::ui {

NIVALOR_REGISTER_COMPONENT(Image)

void Image::setFillAmount(float amount) {
    if (amount != amount) return;  // NaN: keep the current fill
    fillAmount_ = Clamp01(amount);
}

}  // namespace engine::ui
