#include "Flow/UIButtonBehaviour.h"

#include <nlohmann/json.hpp>

#include "Flow/UIEventsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/ui/Button.h"

namespace game {

void UIButtonBehaviour::Describe(engine::TypeDescriber<UIButtonBehaviour>& f) {
    f.field("eventName", &UIButtonBehaviour::eventName);
    f.field("itemRef", &UIButtonBehaviour::itemRef);
    f.field("soundName", &UIButtonBehaviour::soundName);
    f.method("OnClickUIButton", &UIButtonBehaviour::OnClickUIButton);
}

namespace {

// An object whose button names a key of its own beside this behaviour's eventName.
std::string TwoKeys(const nlohmann::json& object) {
    const auto components = object.find("components");
    if (components == object.end() || !components->is_array()) return {};
    const nlohmann::json *buttonKey = nullptr, *eventName = nullptr;
    for (const nlohmann::json& c : *components) {
        if (!c.is_object() || !c.contains("fields") || !c["fields"].is_object()) continue;
        const nlohmann::json& fields = c["fields"];
        if (c.value("type", "") == "Button" && fields.contains("uiEventKey")) buttonKey = &fields["uiEventKey"];
        if (c.value("type", "") == "UIButtonBehaviour" && fields.contains("eventName")) eventName = &fields["eventName"];
    }
    if (!buttonKey || !eventName || *buttonKey == *eventName) return {};
    return "Button.uiEventKey " + buttonKey->dump() + " differs from UIButtonBehaviour.eventName " + eventName->dump() +
           " (the button's key is its eventName; leave uiEventKey out)";
}
[[maybe_unused]] const bool twoKeysCheck = engine::AddObjectCheck(TwoKeys);

}  // namespace

void UIButtonBehaviour::Awake() {
    // Scene data is set before Awake, so the key is the button's before anything reads it.
    if (auto* button = GetComponent<engine::ui::Button>()) button->uiEventKey = eventName;
}

void UIButtonBehaviour::Start() {
    btn = GetComponent<engine::ui::Button>();
    auto* button = btn.get();
    if (!button) {
        engine::Log::Warning("El botón " + eventName + " no tiene Button");
        return;
    }
    button->uiEventKey = eventName;  // again, for a binding whose key was set after it woke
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
