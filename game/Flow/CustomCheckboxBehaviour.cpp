/*
 * Keeps a check box, its button and a stored setting in step. Start gathers the other boxes with
 * the same checkBoxType, and whether that list is empty decides how later clicks behave. Refresh
 * reads the setting into isEnabled, while OnSelect and OnUnselect change isEnabled and may write
 * the setting. All three also rebind the click handler and update the graphic.
 */
#include "Flow/CustomCheckboxBehaviour.h"

#include "Flow/GameManager.h"
#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"

namespace game {

void CustomCheckboxBehaviour::Describe(engine::TypeDescriber<CustomCheckboxBehaviour>& f) {
    f.field("checkBoxType", &CustomCheckboxBehaviour::checkBoxType);
    f.field("enabledValue", &CustomCheckboxBehaviour::enabledValue);
    f.field("checkGraphic", &CustomCheckboxBehaviour::checkGraphic);
    f.method("OnSelect", &CustomCheckboxBehaviour::OnSelect);
    f.method("OnUnselect", &CustomCheckboxBehaviour::OnUnselect);
}

void CustomCheckboxBehaviour::Start() {
    btn = GetComponent<engine::ui::Button>();
    otherChecks.clear();
    for (auto* other : engine::World::Current().FindAll<CustomCheckboxBehaviour>(true))
        if (other != this && other->checkBoxType == checkBoxType) otherChecks.emplace_back(other);
    started_ = true;
    Refresh();
}

void CustomCheckboxBehaviour::OnEnable() {
    // Before Start has run, btn and otherChecks are still empty and a grouped box would pass for a
    // lone one, so the first refresh is left to Start.
    if (started_) Refresh();
}

void CustomCheckboxBehaviour::Refresh() {
    auto* gm = GameManager::instance.get();
    isEnabled = gm && gm->GetSettingsValue(checkBoxType) == enabledValue;
    UpdateEvents();
    UpdateGraphics();
}

void CustomCheckboxBehaviour::UpdateEvents() {
    auto* button = btn.get();
    if (!button) {
        engine::Log::Warning("Un checkbox de tipo " + std::string(engine::EnumName(checkBoxType)) + " no tiene Button");
        return;
    }
    button->onClick.Clear();
    button->onClickCalls.clear();
    engine::Ref<CustomCheckboxBehaviour> self(this);
    // The choice is fixed when the handler is bound, so a change of isEnabled needs a new binding.
    // A lone checked box binds OnUnselect; a grouped box binds OnSelect in either state.
    const bool select = !isEnabled || isMultipleCheck();
    click_ = button->onClick.Subscribe([self, select] {
        if (auto* box = self.get()) select ? box->OnSelect() : box->OnUnselect();
    });
}

void CustomCheckboxBehaviour::OnSelect() {
    if (isEnabled && isMultipleCheck()) return;
    isEnabled = true;
    if (auto* gm = GameManager::instance.get()) gm->SetSettingsValue(checkBoxType, enabledValue);
    UpdateEvents();
    UpdateGraphics();
    for (auto& other : otherChecks)
        if (auto* box = other.get()) box->OnUnselect();
    engine::World::Current().Service<engine::AudioService>().PlaySound("click_switch");
}

void CustomCheckboxBehaviour::OnUnselect() {
    isEnabled = false;
    UpdateEvents();
    UpdateGraphics();
    // In a group the newly selected box has already stored its value. With boxes for 1 and 2,
    // picking 2 stores 2 and then unselects the other; going on here would overwrite that 2 with
    // 0.
    if (isMultipleCheck()) return;
    if (auto* gm = GameManager::instance.get()) gm->SetSettingsValue(checkBoxType, 0);
    engine::World::Current().Service<engine::AudioService>().PlaySound("click_switch");
}

void CustomCheckboxBehaviour::UpdateGraphics() {
    if (auto* graphic = checkGraphic.get()) graphic->SetActive(isEnabled);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::CustomCheckboxBehaviour)
