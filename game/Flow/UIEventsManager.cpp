/*
 * Turns the text key of a clicked UI element into a call on the controller or window that handles
 * it. OnClickedUI plays the click sound, lower-cases the key, looks it up in a fixed table and
 * passes the resulting UIKey to Dispatch, whose switch makes the call. Receivers are found through
 * their static instances at the moment of the click, so a click whose receiver is absent has no
 * effect beyond its sound and, for some keys, a log line. Adding a key takes an enumerator, a
 * table row and a switch case.
 */
#include "Flow/UIEventsManager.h"

#include <array>
#include <cctype>
#include <utility>

#include "Flow/CompleteGameWindowController.h"
#include "Flow/CreditsWindowController.h"
#include "Flow/CutSceneBetweenScenesBehaviour.h"
#include "Flow/FirstMenuController.h"
#include "Flow/GameManager.h"
#include "Flow/GameOverWindowController.h"
#include "Flow/GamePlayController.h"
#include "Flow/LanguageWindowController.h"
#include "Flow/MenuSettingsWindowController.h"
#include "Flow/PlayWindowController.h"
#include "Flow/RodDiaryWindowController.h"
#include "World/HintsWindowController.h"
#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

namespace {

// Names must be written in lower case, since the lookup compares exact text after lower-casing the
// clicked key; a row with a capital letter could never match. The array size has to follow the
// number of rows: too many rows do not compile, while too few leave value-initialised entries at
// the end whose empty name would match an empty key. If a name appeared twice, the first row would
// win.
constexpr std::array<std::pair<std::string_view, UIKey>, 58> kKeys{{
    {"interact_clickbutton", UIKey::INTERACT},
    {"complete_interact_clickbutton", UIKey::COMPLETE_INTERACT},
    {"ride_clickbutton", UIKey::RIDE},
    {"leavemotorbike_clickbutton", UIKey::LEAVE_MOTORBIKE},
    {"crawl_clickbutton", UIKey::CRAWL},
    {"drop_clickbutton", UIKey::DROP},
    {"hide_clickbutton", UIKey::HIDE},
    {"shoot_clickbutton", UIKey::SHOOT},
    {"rechargeshoot_clickbutton", UIKey::RECHARGE_SHOOT},
    {"fishing_clickbutton", UIKey::FISHING},
    {"catchfish_clickbutton", UIKey::CATCH_FISH},
    {"driveforward_clickbutton", UIKey::DRIVE_FORWARD},
    {"drivebackward_clickbutton", UIKey::DRIVE_BACKWARD},
    {"driveleft_clickbutton", UIKey::DRIVE_LEFT},
    {"driveright_clickbutton", UIKey::DRIVE_RIGHT},
    {"skipcutscene_clickbutton", UIKey::SKIP_CUTSCENE},
    {"pause_clickbutton", UIKey::PAUSE},
    {"pause_continue", UIKey::PAUSE_CONTINUE},
    {"pause_backtomenu", UIKey::PAUSE_BACK_TO_MENU},
    {"mapselection_clickitem", UIKey::MAP_CLICK_ITEM},
    {"mapselection_back", UIKey::MAP_BACK},
    {"gameover_backtomenu", UIKey::GAMEOVER_BACK_TO_MENU},
    {"hints_clickopen", UIKey::HINTS_OPEN},
    {"hints_clickclose", UIKey::HINTS_CLOSE},
    {"hints_select_items", UIKey::HINTS_SELECT_ITEMS},
    {"hints_select_puzles", UIKey::HINTS_SELECT_PUZLES},
    {"answer1_clickevent", UIKey::ANSWER1},
    {"answer2_clickevent", UIKey::ANSWER2},
    {"answer3_clickevent", UIKey::ANSWER3},
    {"nextpage_clickevent", UIKey::DIARY_NEXT_PAGE},
    {"previouspage_clickevent", UIKey::DIARY_PREVIOUS_PAGE},
    {"closediary_clickevent", UIKey::DIARY_CLOSE},
    {"playsettings_clickopen", UIKey::PLAY_OPEN},
    {"playsettings_clickclose", UIKey::PLAY_CLOSE},
    {"playsettings_select_ghostmode", UIKey::PLAY_GHOST},
    {"playsettings_select_normalmode", UIKey::PLAY_NORMAL},
    {"playsettings_select_hardmode", UIKey::PLAY_HARD},
    {"playsettings_select_extrememode", UIKey::PLAY_EXTREME},
    {"playsettings_clickplay", UIKey::PLAY_START},
    {"menusettings_clickopen", UIKey::MENU_SETTINGS_OPEN},
    {"menusettings_clickclose", UIKey::MENU_SETTINGS_CLOSE},
    {"menusettings_clickprivacy", UIKey::MENU_SETTINGS_PRIVACY},
    {"languagesettings_clickopen", UIKey::LANGUAGE_OPEN},
    {"languagesettings_clickclose", UIKey::LANGUAGE_CLOSE},
    {"credits_clickopen", UIKey::CREDITS_OPEN},
    {"credits_clickclose", UIKey::CREDITS_CLOSE},
    {"close_completegame_clickevent", UIKey::COMPLETE_GAME_CLOSE},
    {"rate_clickevent", UIKey::RATE},
    {"chapter_one_clickbutton", UIKey::CHAPTER_ONE},
    {"chapter_two_clickbutton", UIKey::CHAPTER_TWO},
    {"click_facebook", UIKey::FACEBOOK},
    {"click_instagram", UIKey::INSTAGRAM},
    {"click_twitter", UIKey::TWITTER},
    {"click_youtube", UIKey::YOUTUBE},
    {"click_tiktok", UIKey::TIKTOK},
    {"click_discord", UIKey::DISCORD},
    {"click_merch", UIKey::MERCH},
    {"click_varnholt", UIKey::VARNHOLT},
}};

// A key whose handler (a window or a level script, named in brackets) is not in the game.
void MissingHandler(const std::string& key, const char* handler) {
    // The key is logged in its lower-cased form, which may differ in letter case from the
    // eventName set on the button.
    engine::Log::Error("UI key " + key + " has no handler (" + handler + ")");
}

// Shared by the settings window keys and the social and shop link keys, which all call methods of
// the same controller. The result may be null, so each use tests it first.
MenuSettingsWindowController* Settings() { return MenuSettingsWindowController::instance.get(); }

// Gives the four mode keys one path, so they differ only in the GameMode passed. Without a
// PlayWindowController the choice is dropped.
void SelectMode(GameMode mode) {
    if (auto* w = PlayWindowController::instance.get()) w->OnSelectGameMode(mode, false);
}

}  // namespace

void UIEventsManager::Awake() {
    // Keeps the dispatcher across scene loads, so buttons of a newly loaded scene find it through
    // the same instance.
    engine::DontDestroyOnLoad(gameObject());
}

// Works on a copy, byte by byte, so "Pause_ClickButton" becomes "pause_clickbutton". The cast to
// unsigned char is needed because std::tolower is undefined for negative values other than EOF,
// and a plain char holding a non-ASCII byte can be negative.
std::string UIEventsManager::ToLower(std::string_view key) {
    std::string out(key);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Scans the table from the top, which is cheap enough for one lookup per click. The caller must
// lower-case the key first: "pause_continue" is found, "Pause_Continue" is not.
std::optional<UIKey> UIEventsManager::FindKey(std::string_view lowerCaseKey) {
    for (const auto& [name, key] : kKeys)
        if (name == lowerCaseKey) return key;
    // An unknown key is reported as no value, not as a default UIKey, so it cannot set off another
    // key's action.
    return std::nullopt;
}

// The sound comes before the lookup, so it plays even for a key that is not in the table; such a
// key then does nothing and is not logged. An empty sound name means a silent click and skips the
// audio service.
void UIEventsManager::OnClickedUI(const std::string& key, engine::GameObject* item, const std::string& soundName) {
    if (!soundName.empty()) engine::World::Current().Service<engine::AudioService>().PlaySound(soundName);
    const std::string lower = ToLower(key);
    if (auto found = FindKey(lower)) Dispatch(*found, lower, item);
}

// Of the arguments, item matters only to MAP_CLICK_ITEM, and name only to the ANSWER keys, which
// put it in their log line. The level controller is fetched on each call and not stored, so after
// a scene change a click goes to the controller that is current then. The switch has no default,
// which lets compilers that warn about unhandled enumerators point out a UIKey added without a
// case.
void UIEventsManager::Dispatch(UIKey key, const std::string& name, engine::GameObject* item) {
    // The level-controller keys act on the current level's controller, if any.
    GamePlayController* level = GamePlayController::instance.get();
    switch (key) {
        case UIKey::INTERACT: if (level) level->OnClickInteract(); break;
        case UIKey::COMPLETE_INTERACT: if (level) level->OnClickCompleteInteract(); break;
        case UIKey::RIDE: if (level) level->OnClickRideMotorbike(); break;
        case UIKey::LEAVE_MOTORBIKE: if (level) level->OnClickLeaveMotorbike(); break;
        case UIKey::CRAWL: if (level) level->OnClickCrawl(); break;
        case UIKey::DROP: if (level) level->OnClickDrop(); break;
        case UIKey::HIDE: if (level) level->OnClickHide(); break;
        case UIKey::SHOOT: if (level) level->ClickShoot(); break;
        case UIKey::RECHARGE_SHOOT: if (level) level->OnClickRechargeWeapon(); break;
        case UIKey::FISHING: if (level) level->ClickFishingAction(); break;
        case UIKey::CATCH_FISH: if (level) level->ClickCatchFishAction(); break;
        case UIKey::DRIVE_FORWARD: engine::Log::Debug("pressing drive forward"); break;
        case UIKey::DRIVE_BACKWARD: engine::Log::Debug("pressing drive backward"); break;
        case UIKey::DRIVE_LEFT: engine::Log::Debug("pressing drive left"); break;
        case UIKey::DRIVE_RIGHT: engine::Log::Debug("pressing drive right"); break;
        case UIKey::SKIP_CUTSCENE:
            // The level comes first, but only while its controller is active and enabled. With no
            // level, or with one that is disabled, the else branch applies and the skip goes to
            // the between-levels cut-scene player. Testing the pointer alone would send the skip
            // to a disabled controller and never reach that player.
            if (level && level->isActiveAndEnabled()) level->SkipIntro();
            else if (auto* player = CutSceneBetweenScenesBehaviour::instance.get()) player->OnSkipIntro();
            break;
        case UIKey::PAUSE: if (level) level->OnClickPauseButton(); break;
        case UIKey::PAUSE_CONTINUE: if (level) level->OnContinueGameplay(); break;
        case UIKey::PAUSE_BACK_TO_MENU: if (level) level->OnBackToMenuFromPause(); break;
        // The clicked object travels from the button's itemRef through OnClickedUI to here, and
        // tells the level which map entry was chosen. It is passed on unchecked, so it is null
        // when the button carries no object.
        case UIKey::MAP_CLICK_ITEM: if (level) level->OnSelectMap(item); break;
        case UIKey::MAP_BACK: if (level) level->OnCloseMapSelectionUI(); break;
        // Handled by the game-over window instead of the level controller, unlike
        // PAUSE_BACK_TO_MENU, so it works without a current level.
        case UIKey::GAMEOVER_BACK_TO_MENU:
            if (auto* w = GameOverWindowController::instance.get()) w->OnBackToMenu();
            break;
        case UIKey::HINTS_OPEN: if (auto* h = HintsWindowController::instance.get()) h->ShowWindow(); break;
        case UIKey::HINTS_CLOSE: if (auto* h = HintsWindowController::instance.get()) h->HideWindow(); break;
        // The two hint tabs share one method and differ only in the HintType they pass.
        case UIKey::HINTS_SELECT_ITEMS:
            if (auto* h = HintsWindowController::instance.get()) h->OnSelecthintType(HintType::ITEM, false);
            break;
        case UIKey::HINTS_SELECT_PUZLES:
            if (auto* h = HintsWindowController::instance.get()) h->OnSelecthintType(HintType::PUZLE, false);
            break;
        case UIKey::ANSWER1: MissingHandler(name, "QAManager.OnClickQuestion(0)"); break;
        case UIKey::ANSWER2: MissingHandler(name, "QAManager.OnClickQuestion(1)"); break;
        case UIKey::ANSWER3: MissingHandler(name, "QAManager.OnClickQuestion(2)"); break;
        case UIKey::DIARY_NEXT_PAGE: if (auto* d = RodDiaryWindowController::instance.get()) d->OnClickNext(); break;
        case UIKey::DIARY_PREVIOUS_PAGE: if (auto* d = RodDiaryWindowController::instance.get()) d->OnClickPrevious(); break;
        case UIKey::DIARY_CLOSE: if (auto* d = RodDiaryWindowController::instance.get()) d->CloseWindow(); break;
        case UIKey::PLAY_OPEN: if (auto* w = PlayWindowController::instance.get()) w->ShowWindow(); break;
        case UIKey::PLAY_CLOSE: if (auto* w = PlayWindowController::instance.get()) w->CloseWindow(); break;
        case UIKey::PLAY_GHOST: SelectMode(GameMode::GHOST); break;
        case UIKey::PLAY_NORMAL: SelectMode(GameMode::NORMAL); break;
        case UIKey::PLAY_HARD: SelectMode(GameMode::HARD); break;
        case UIKey::PLAY_EXTREME: SelectMode(GameMode::EXTREME); break;
        case UIKey::PLAY_START:
            // Loading is requested before the window closes. The two receivers are tested
            // separately, so the window still closes when there is no menu controller, and the
            // game still loads when there is no window.
            if (auto* menu = FirstMenuController::instance.get()) menu->OnLoadGame();
            if (auto* w = PlayWindowController::instance.get()) w->CloseWindow();
            break;
        case UIKey::MENU_SETTINGS_OPEN: if (auto* w = Settings()) w->ShowWindow(); break;
        case UIKey::MENU_SETTINGS_CLOSE: if (auto* w = Settings()) w->CloseWindow(); break;
        case UIKey::MENU_SETTINGS_PRIVACY: if (auto* w = Settings()) w->OpenPrivacyURL(); break;
        case UIKey::LANGUAGE_OPEN: if (auto* w = LanguageWindowController::instance.get()) w->ShowWindow(); break;
        case UIKey::LANGUAGE_CLOSE: if (auto* w = LanguageWindowController::instance.get()) w->CloseWindow(); break;
        case UIKey::CREDITS_OPEN: if (auto* w = CreditsWindowController::instance.get()) w->ShowWindow(); break;
        case UIKey::CREDITS_CLOSE: if (auto* w = CreditsWindowController::instance.get()) w->CloseWindow(); break;
        case UIKey::COMPLETE_GAME_CLOSE: if (auto* w = CompleteGameWindowController::instance.get()) w->CloseWindow(); break;
        // The rating link and the two chapter keys go to GameManager, so they depend neither on a
        // level nor on an open window.
        case UIKey::RATE: if (auto* gm = GameManager::instance.get()) gm->OpenRateURL(); break;
        case UIKey::CHAPTER_ONE: if (auto* gm = GameManager::instance.get()) gm->OnClickChapterOne(); break;
        case UIKey::CHAPTER_TWO: if (auto* gm = GameManager::instance.get()) gm->OnClickChapterTwo(); break;
        // From here on the link keys need the settings controller to exist; without it the click
        // opens nothing.
        case UIKey::FACEBOOK: if (auto* w = Settings()) w->OpenFacebookURL(); break;
        case UIKey::INSTAGRAM: if (auto* w = Settings()) w->OpenInstagramURL(); break;
        case UIKey::TWITTER: if (auto* w = Settings()) w->OpenTwitterURL(); break;
        case UIKey::YOUTUBE: if (auto* w = Settings()) w->OpenYoutubeURL(); break;
        case UIKey::TIKTOK: if (auto* w = Settings()) w->OpenTikTokURL(); break;
        case UIKey::DISCORD: if (auto* w = Settings()) w->OpenDiscordURL(); break;
        case UIKey::MERCH: if (auto* w = Settings()) w->OpenMerchandisingShop(); break;
        case UIKey::VARNHOLT: if (auto* w = Settings()) w->OpenVarnholtGames(); break;
    }
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::UIEventsManager)
