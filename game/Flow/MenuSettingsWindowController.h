#pragma once
// The settings window of the menu, with the privacy policy and the maker's outside
// pages. Addresses are scene data; the application opens only those on its configured
// list (engine/app/Application.h).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace engine {
class GameObject;
}

namespace game {

class MenuSettingsWindowController : public engine::Component {
    NIVALOR_COMPONENT(MenuSettingsWindowController, engine::Component)
public:
    static inline engine::Ref<MenuSettingsWindowController> instance;

    engine::Ref<engine::GameObject> window;
    std::string privacyURL, twitterURL, facebookURL, tiktokURL, instagramURL, discordURL, youtubeURL, merchURL,
        developerURL;

    static void Describe(engine::TypeDescriber<MenuSettingsWindowController>& f);

    void ShowWindow();
    void CloseWindow();
    void OpenPrivacyURL();
    void OpenTwitterURL();
    void OpenFacebookURL();
    void OpenTikTokURL();
    void OpenInstagramURL();
    void OpenDiscordURL();
    void OpenYoutubeURL();
    void OpenMerchandisingShop();
    void OpenVarnholtGames();
};

}  // namespace game
