/*
 * Shows and hides the hints window and keeps one tab selected. The selected type is stored in
 * GameManager, not here: OnSelecthintType writes it, puts all tabs back to unselected, then
 * OnSelectNewHintType reads it back and raises the matching tab. Tab colours are copied from the
 * play window whenever that exists, so that tinting still works after it has gone.
 */
#include "World/HintsWindowController.h"

#include "Flow/GameManager.h"
#include "Flow/PlayWindowController.h"
#include "Flow/ScrollController.h"
#include "Flow/WindowTrace.h"
#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace game {

namespace {

constexpr const char* kWindowName = "HintsWindow";

void MoveFirstUnder(engine::GameObject* object, engine::GameObject* parent) {
    // Does nothing if either object is missing, so an unassigned tab button or content area is
    // tolerated.
    if (!object || !parent) return;
    object->transform().SetParent(&parent->transform(), false);
    object->transform().SetSiblingIndex(0);
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

bool InLevel() { return GameManager::CurrentScene() != GameScene::MENU; }

}  // namespace

void HintTypeButton::Describe(engine::RecordDescriber<HintTypeButton>& f) {
    f.field("button", &HintTypeButton::button);
    f.field("hintType", &HintTypeButton::hintType);
    f.field("content", &HintTypeButton::content);
    f.field("infoContent", &HintTypeButton::infoContent);
    f.field("scrollController", &HintTypeButton::scrollController);
}

void HintsWindowController::Describe(engine::TypeDescriber<HintsWindowController>& f) {
    f.instance(&HintsWindowController::instance, engine::InstancePolicy::LatestWins);
    f.field("window", &HintsWindowController::window);
    f.field("backgroundContent", &HintsWindowController::backgroundContent);
    f.field("foregroundContent", &HintsWindowController::foregroundContent);
    f.field("hintTypeButtons", &HintsWindowController::hintTypeButtons);
    f.method("ShowWindow", &HintsWindowController::ShowWindow);
    f.method("HideWindow", &HintsWindowController::HideWindow);
}

void HintsWindowController::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    // The callback holds a Ref instead of this, so it can tell when the component has gone and do
    // nothing.
    const engine::Ref<HintsWindowController> self(this);
    sceneLoaded_ = engine::World::Current().sceneLoaded.Subscribe([self](engine::SceneHandle) {
        if (auto* hints = self.get()) hints->RememberTabColours();
    });
}

void HintsWindowController::RememberTabColours() {
    // With no play window the colours already remembered are kept, not cleared.
    if (auto* play = PlayWindowController::instance.get())
        tabColours_ = TabColours{play->selectedGameModeColor, play->notSelectedGameModeColor};
}

bool HintsWindowController::windowShown() const {
    auto* w = window.get();
    return w && w->activeSelf();
}

void HintsWindowController::ShowWindow() {
    RememberTabColours();
    SetWindowShown(window.get(), kWindowName, true);
    // The type passed is the one already stored, so without forceSelect the call would return
    // early and the tabs would not be refreshed.
    if (auto* gm = GameManager::instance.get()) OnSelecthintType(gm->selectedHintType, true);
    if (InLevel()) {
        engine::Time::setTimeScale(0.f);
        engine::World::Current().Service<engine::AudioService>().PausePlaylist();
    }
}

void HintsWindowController::HideWindow() {
    SetWindowShown(window.get(), kWindowName, false);
    if (InLevel()) {
        // The scale goes back to 1, not to a value remembered from before the window opened.
        engine::Time::setTimeScale(1.f);
        engine::World::Current().Service<engine::AudioService>().ResumePlaylist();
    }
}

void HintsWindowController::Tint(const HintTypeButton& tab, bool selected) const {
    auto* button = tab.button.get();
    auto* image = button ? button->GetComponent<engine::ui::Image>() : nullptr;
    // Until colours have been remembered once, the image keeps its own.
    if (image && tabColours_) image->color = selected ? tabColours_->selected : tabColours_->notSelected;
}

void HintsWindowController::OnSelecthintType(HintType selectedHintType, bool forceSelect) {
    auto* gm = GameManager::instance.get();
    if (!gm) return;
    if (!forceSelect && selectedHintType == gm->selectedHintType) return;
    // Stored before the tabs are touched, because OnSelectNewHintType finds its tab through the
    // stored type.
    gm->OnChangeSelectedHintType(static_cast<int>(selectedHintType));
    for (auto& tab : hintTypeButtons) {
        // Each button goes in at index 0, so the background ends up in reverse list order: tabs A,
        // B, C become C, B, A, before the selected one is moved to the foreground.
        MoveFirstUnder(tab.button.get(), backgroundContent.get());
        Tint(tab, false);
        SetShown(tab.content.get(), false);
        SetShown(tab.infoContent.get(), false);
    }
    OnSelectNewHintType();
}

// Raises one tab and lowers none, so the others must have been reset first, as OnSelecthintType
// does.
void HintsWindowController::OnSelectNewHintType() {
    HintTypeButton* tab = GetCurrentGameModeButton();
    if (!tab) {
        engine::Log::Error("The hints window has no tab for the selected hint type");
        return;
    }
    MoveFirstUnder(tab->button.get(), foregroundContent.get());
    Tint(*tab, true);
    SetShown(tab->content.get(), true);
    SetShown(tab->infoContent.get(), true);
}

// Falls back to PUZLE when there is no GameManager. If two tabs share a type the first one wins.
// The pointer leads into hintTypeButtons and must not be kept across a change to that vector.
HintTypeButton* HintsWindowController::GetCurrentGameModeButton() {
    auto* gm = GameManager::instance.get();
    const HintType stored = gm ? gm->selectedHintType : HintType::PUZLE;
    for (auto& tab : hintTypeButtons)
        if (tab.hintType == stored) return &tab;
    return nullptr;
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::HintsWindowController)
