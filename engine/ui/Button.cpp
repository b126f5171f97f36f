#include "engine/ui/Button.h"

#include "engine/core/World.h"
#include "engine/ui/UiEvents.h"

namespace engine::ui {

NIVALOR_REGISTER_COMPONENT(Button)

void Button::Click() {
    World::Current().Service<UiEvents>().buttonClicked.Invoke(*this);
    onClick.Invoke();
}

}  // namespace engine::ui
