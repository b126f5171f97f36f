#include "Flow/UIButtonBehaviour.h"

#include "Flow/UIEventsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace game {

void UIButtonBehaviour::Describe(engine::TypeDescriber<UIButtonBehaviour>& f) {
    f.field("eventName", &UIButtonBehaviour::eventName);
    f.field("itemRef", &UIButtonBehaviour::itemRef);
    f.field("soundName", &UIButtonBehaviour::soundName);
    f.method("OnClickUIButton", &UIButtonBehaviour::OnClickUIButton);
}

void UIButtonBehaviour::Start() {
    btn = GetComponent<engine::ui::Button>();
    auto* button = btn.get();
    if (!button) {
        engine::Log::Warning("El botón " + eventName + " no tiene Button");
        return;
    }
    // This behaviour is the button's only click listener.
    button->onClick.Clear();
    button->onClickCalls.clear();
    engine::Ref<UIButtonBehaviour> self(this);
    clickSubscription_ = button->onClick.Subscribe([self] {
        if (auto* b = self.get()) b->OnClickUIButton();
    });
}

void UIButtonBehaviour::OnClickUIButton() {
    if (auto* events = UIEventsManager::instance.get()) events->OnClickedUI(eventName, itemRef.get(), soundName);
    else engine::Log::Warning("UI key " + eventName + " clicked with no UIEventsManager");
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::UIButtonBehaviour)
