/*
 * Prepares the menu from Awake through a task that resets the time scale, fills in the version and
 * may wait for the age popup, while OnLoadGame, registered by name, passes the Play request to the
 * GameManager, which survives scene loads.
 */
#include "Flow/FirstMenuController.h"

#include "v-liveops-modules/Code/Data/Cloud/Analytics/ICloudAnalytics.h"
#include "Flow/AgePopup.h"
#include "Flow/GameManager.h"
#include "engine/core/Instance.h"
#include "engine/app/Application.h"
#include "engine/core/Time.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/ui/Label.h"

namespace game {

void FirstMenuController::Describe(engine::TypeDescriber<FirstMenuController>& f) {
    f.instance(&FirstMenuController::instance, engine::InstancePolicy::LatestWins);
    f.field("versionText", &FirstMenuController::versionText);
    f.inject("cloudAnalytics", &FirstMenuController::cloudAnalytics, engine::InjectMode::Required);
    f.method("OnLoadGame", &FirstMenuController::OnLoadGame);
}

void FirstMenuController::Awake() {
    MenuStart();
}

engine::Task<void> FirstMenuController::MenuStart() {
    co_await engine::BindOwner(*this);
    engine::Time::setTimeScale(1.f);
    if (versionText) versionText->text = "V " + engine::Application::Current().version();
    // A result of -1 means no age is stored, so the popup appears until another value is saved
    // under "Age"; GameManager::DeletePrefs removes that entry and so brings the question back.
    if (engine::PlayerPrefs::GetInt("Age", -1) == -1) {
        if (auto* gate = AgePopup::instance.get()) co_await gate->Show();
    }
}

void FirstMenuController::OnLoadGame() {
    if (cloudAnalytics) cloudAnalytics->LogEvent("Screen_Gameplay");
    engine::Time::setTimeScale(1.f);
    if (auto* gm = GameManager::instance.get()) gm->LoadGameScene();
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::FirstMenuController)
