/*
 * Shows the play window and keeps its buttons and rule lines in step with the mode selected in
 * GameManager. A choice goes through OnSelectGameMode, which stores the mode and returns buttons
 * and rule lines to their unselected state, then through OnSelectNewGameMode, which raises the
 * chosen button and fills the rules. The mode is not kept here but read back from GameManager, so
 * it must be stored before the window is redrawn.
 */
#include "Flow/PlayWindowController.h"

#include <algorithm>
#include <string>

#include "Flow/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace game {

namespace {
// Falls back to GHOST without a GameManager, so the window can still mark a button.
GameMode SelectedMode() {
    auto* gm = GameManager::instance.get();
    return gm ? gm->selectedGameMode : GameMode::GHOST;
}
void Paint(engine::GameObject* button, engine::Color color) {
    if (!button) return;
    if (auto* image = button->GetComponent<engine::ui::Image>()) image->color = color;
}
}  // namespace

void GameModeButton::Describe(engine::RecordDescriber<GameModeButton>& f) {
    f.field("button", &GameModeButton::button);
    f.field("gameMode", &GameModeButton::gameMode);
}

void GameModeRuleUI::Describe(engine::RecordDescriber<GameModeRuleUI>& f) {
    f.field("content", &GameModeRuleUI::content);
    f.field("ruleText", &GameModeRuleUI::ruleText);
}

void PlayWindowController::Describe(engine::TypeDescriber<PlayWindowController>& f) {
    f.instance(&PlayWindowController::instance, engine::InstancePolicy::LatestWins);
    f.field("window", &PlayWindowController::window);
    f.field("gameModeButtons", &PlayWindowController::gameModeButtons);
    f.field("backgroundContent", &PlayWindowController::backgroundContent);
    f.field("foregroundContent", &PlayWindowController::foregroundContent);
    f.field("gameModeRules", &PlayWindowController::gameModeRules);
    f.field("selectedGameModeColor", &PlayWindowController::selectedGameModeColor);
    f.field("notSelectedGameModeColor", &PlayWindowController::notSelectedGameModeColor);
    f.method("ShowWindow", &PlayWindowController::ShowWindow);
    f.method("CloseWindow", &PlayWindowController::CloseWindow);
}

void PlayWindowController::ShowWindow() {
    if (auto* w = window.get()) w->SetActive(true);
    // The mode passed is the one already selected, so without the forced select the early return
    // would leave the buttons and rules undrawn.
    OnSelectGameMode(SelectedMode(), true);
}

void PlayWindowController::CloseWindow() {
    if (auto* w = window.get()) w->SetActive(false);
}

void PlayWindowController::OnSelectGameMode(GameMode mode, bool forceSelect) {
    if (!forceSelect && mode == SelectedMode()) return;
    if (auto* gm = GameManager::instance.get()) gm->OnChangeSelectedGameMode(static_cast<int>(mode));
    // The engine keeps children in attachment order; the window's layout is data, so
    // moving a button keeps its place on screen.
    for (auto& entry : gameModeButtons) {
        // The buttons all go to the back first, so the previous choice loses its front place
        // without having to be remembered.
        auto* button = entry.button.get();
        if (!button) continue;
        if (auto* back = backgroundContent.get()) button->transform().SetParent(back, true);
        Paint(button, notSelectedGameModeColor);
    }
    // Lines are switched off before the new rules are filled in; otherwise a change from four
    // rules to two would leave the third and fourth line of the old mode on screen.
    for (auto& line : gameModeRules)
        if (auto* content = line.content.get()) content->SetActive(false);
    OnSelectNewGameMode();
}

// The pointer leads into gameModeButtons and holds only as long as that vector is not changed.
const GameModeButton* PlayWindowController::GetCurrentGameModeButton() const {
    const GameMode mode = SelectedMode();
    for (const auto& entry : gameModeButtons)
        if (entry.gameMode == mode) return &entry;
    return nullptr;
}

void PlayWindowController::OnSelectNewGameMode() {
    if (const auto* current = GetCurrentGameModeButton()) {
        if (auto* button = current->button.get()) {
            if (auto* front = foregroundContent.get()) button->transform().SetParent(front, true);
            Paint(button, selectedGameModeColor);
        }
    }
    // The button is marked even without a GameManager, but the rules come from its mode data. When
    // either is absent, the rule lines stay hidden.
    auto* gm = GameManager::instance.get();
    if (!gm) return;
    const GameMode mode = gm->selectedGameMode;
    const GameModeData* data = gm->GetGameModeData(mode);
    if (!data) return;
    const auto& rules = data->rules;
    if (rules.size() > gameModeRules.size()) {
        engine::Log::Error("PlayWindowController: mode " + std::string(engine::EnumName(mode)) + " has " +
                           std::to_string(rules.size()) + " rules but the window has " +
                           std::to_string(gameModeRules.size()) + " rule lines; the extra rules are not shown");
    }
    auto& i18n = engine::Localization::Current();
    // Five rules on three lines show the first three; two rules on three lines leave the third
    // hidden.
    const size_t shown = std::min(rules.size(), gameModeRules.size());
    for (size_t i = 0; i < shown; ++i) {
        auto& line = gameModeRules[i];
        if (auto* content = line.content.get()) content->SetActive(true);
        // Counting from zero, i == 1 is the second line. The fixed term stands in for rules[1], so
        // the mode's data needs a second entry for this line to be reached.
        const std::string term = (mode == GameMode::GHOST && i == 1) ? kGhostNoAdsRule : rules[i];
        if (auto* label = line.ruleText.get()) label->text = i18n.GetTranslation(term);
    }
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::PlayWindowController)
