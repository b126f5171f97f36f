/*
 * Shows and hides the settings window and turns its link entries into requests to open a page.
 * Each opener hands its own address field to the shared Open helper, which passes it on to the
 * application. The fields have no defaults in code and are filled through the names listed in
 * Describe.
 */
#include "Flow/MenuSettingsWindowController.h"

#include "Flow/WindowTrace.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"

namespace game {

namespace {
// The result of OpenURL is dropped, so the openers behave the same whether or not a page opens.
void Open(const std::string& url) { (void)engine::Application::Current().OpenURL(url); }
}  // namespace

void MenuSettingsWindowController::Describe(engine::TypeDescriber<MenuSettingsWindowController>& f) {
    f.instance(&MenuSettingsWindowController::instance, engine::InstancePolicy::LatestWins);
    f.field("window", &MenuSettingsWindowController::window);
    // These names tie the scene data to the address fields; a renamed key would no longer match
    // the value stored under the old one.
    f.field("privacyURL", &MenuSettingsWindowController::privacyURL);
    f.field("twitterURL", &MenuSettingsWindowController::twitterURL);
    f.field("facebookURL", &MenuSettingsWindowController::facebookURL);
    f.field("tiktokURL", &MenuSettingsWindowController::tiktokURL);
    f.field("instagramURL", &MenuSettingsWindowController::instagramURL);
    f.field("discordURL", &MenuSettingsWindowController::discordURL);
    f.field("youtubeURL", &MenuSettingsWindowController::youtubeURL);
    f.field("merchURL", &MenuSettingsWindowController::merchURL);
    f.field("developerURL", &MenuSettingsWindowController::developerURL);
    f.method("ShowWindow", &MenuSettingsWindowController::ShowWindow);
    f.method("CloseWindow", &MenuSettingsWindowController::CloseWindow);
}

void MenuSettingsWindowController::ShowWindow() { SetWindowShown(window.get(), "MenuSettingsWindow", true); }
void MenuSettingsWindowController::CloseWindow() { SetWindowShown(window.get(), "MenuSettingsWindow", false); }
// The openers read their field at the moment of the call and leave the window as it is; hiding it
// takes CloseWindow.
void MenuSettingsWindowController::OpenPrivacyURL() { Open(privacyURL); }
void MenuSettingsWindowController::OpenTwitterURL() { Open(twitterURL); }
void MenuSettingsWindowController::OpenFacebookURL() { Open(facebookURL); }
void MenuSettingsWindowController::OpenTikTokURL() { Open(tiktokURL); }
void MenuSettingsWindowController::OpenInstagramURL() { Open(instagramURL); }
void MenuSettingsWindowController::OpenDiscordURL() { Open(discordURL); }
void MenuSettingsWindowController::OpenYoutubeURL() { Open(youtubeURL); }
// The address here comes from merchURL, whose name differs from the method's.
void MenuSettingsWindowController::OpenMerchandisingShop() { Open(merchURL); }
void MenuSettingsWindowController::OpenVarnholtGames() { Open(developerURL); }

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::MenuSettingsWindowController)
