/*
 * Passes a click to the world's UiEvents, then to listeners in code, then to the scene's stored
 * calls, looked up by method name.
 */
#include "engine/ui/Button.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/UiEvents.h"

namespace engine::ui {

NIVALOR_REGISTER_COMPONENT(Button)

void Button::Click() {
    World::Current().Service<UiEvents>().buttonClicked.Invoke(*this);
    onClick.Invoke();
    const auto calls = onClickCalls;  // a call may change the list
    for (const auto& call : calls) {
        Component* target = call.target.get();
        // The null test must come first; a failed call does not stop later ones.
        if (!target || !InvokeMethod(*target, call.method))
            Log::Warning("button " + gameObject().name() + ": cannot call " + call.method);
    }
}

}  // namespace engine::ui
