// UI event routing: letter case, click sounds, the keys that reach the level
// controller, the menu windows and links, keys whose handlers are missing, and keys with
// no level or window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Actors/HiddingPlaceBehaviour.h"
#include "Actors/PlayerController.h"
#include "Flow/GameManager.h"
#include "Flow/GamePlayController.h"
#include "Flow/GameplayPauseController.h"
#include "Flow/PlayWindowController.h"
#include "Flow/TransitionManager.h"
#include "Flow/UIButtonBehaviour.h"
#include "Flow/UIEventsManager.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Time.h"
#include "engine/core/Log.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/ui/Button.h"
#include "support/GameRun.h"

using game::UIEventsManager;
using testsupport::GameRun;

namespace {

// Tests send key strings to OnClickedUI as a button would, then look at the game's state or at the
// trace. The game starts in scene 2, the menu, where no level controller exists; tests that need
// one travel to a level first.
class UiRouting : public ::testing::Test {
protected:
    GameRun run;
    void SetUp() override {
        ASSERT_TRUE(run.UntilScene(2));
        ASSERT_NE(UIEventsManager::instance.get(), nullptr);
    }
    UIEventsManager& events() { return *UIEventsManager::instance; }
    // The sound is empty by default, so a click adds no sound of its own unless the test asks for
    // one.
    void Click(const std::string& key, const std::string& sound = "") { events().OnClickedUI(key, nullptr, sound); }
    size_t Sounds(const std::string& group) {
        size_t n = 0;
        for (auto& l : run.Lines("sound"))
            if (l["group"] == group) ++n;
        return n;
    }
    // The search covers the whole log since the start of the run, so the text must be one that
    // nothing earlier could have written. Each call also advances the game by one frame.
    bool Logged(const std::string& part) {
        run.Frames(1);  // log lines reach the trace at the end of the frame at the latest
        for (auto& l : run.Lines("log"))
            if (l["text"].get<std::string>().find(part) != std::string::npos) return true;
        return false;
    }
    void GoToLevel(int scene) {
        game::TransitionManager::instance->FadeOut(scene, 0.1f);
        ASSERT_TRUE(run.UntilScene(scene, 20));
    }
};

TEST_F(UiRouting, LevelKeysInAnyLetterCaseReachTheLevelController) {
    auto& w = run.world();
    auto& body = w.CreateGameObject("Player");
    // The player and the wardrobe are made while the menu is loaded and would go with it.
    // DontDestroyOnLoad carries them into level 5, where the keys act on them.
    w.DontDestroyOnLoad(body);
    auto& player = body.AddComponent<game::PlayerController>();
    auto& place = w.CreateGameObject("Wardrobe").AddComponent<game::HiddingPlaceBehaviour>();
    w.DontDestroyOnLoad(place.gameObject());
    // The hide key acts on the player's current hiding place, so one is set before the click.
    player.currentHiddingPlace = &place;
    GoToLevel(5);
    // The reference is taken only after the level has loaded, since the instance is null in the
    // menu.
    auto& level = *game::GamePlayController::instance;

    struct Case {
        const char* key;
        std::function<bool()> done;
    };
    // The order counts: Pause_Continue needs the pause made by the entry before it, and the
    // remaining keys are then sent with time running again. The spelling varies from entry to
    // entry, so a lookup that minded letter case would fail.
    const Case cases[] = {
        {"PAUSE_ClickButton", [] { return engine::Time::timeScale() == 0.f && game::GameplayPauseController::instance->isPaused(); }},
        {"Pause_Continue", [] { return engine::Time::timeScale() == 1.f && !game::GameplayPauseController::instance->isPaused(); }},
        {"Crawl_ClickButton", [&] { return !player.standup; }},
        {"HIDE_CLICKBUTTON", [&] { return place.isHiddenHere; }},
        {"mapselection_back", [&] { return player.canMove; }},
        {"SkipCutScene_ClickButton", [&] { return level.skipIntro; }},
        {"driveForward_clickbutton", [&] { return Logged("pressing drive forward"); }},
    };
    for (const auto& c : cases) {
        Click(c.key);
        EXPECT_TRUE(c.done()) << c.key;
    }
}

TEST_F(UiRouting, ClickSoundPlaysUnlessEmptyAndUnknownKeysDoNothingMore) {
    const size_t before = Sounds("click_button");
    Click("no_such_key", "click_button");
    Click("", "click_button");
    // Both clicks count, the unknown key and the empty one, so the sound is played whether or not
    // the key leads anywhere.
    EXPECT_EQ(Sounds("click_button"), before + 2);
    const size_t all = run.Lines("sound").size();
    Click("rate_clickevent", "");
    // Here the count covers every sound group, so a default sound played in place of the empty
    // name would be noticed.
    EXPECT_EQ(run.Lines("sound").size(), all);
    EXPECT_EQ(UIEventsManager::FindKey("no_such_key"), std::nullopt);
    // FindKey is given text that has already been lowered. Turning a key to lower case is a
    // separate step, done by ToLower before the lookup.
    EXPECT_EQ(UIEventsManager::FindKey(UIEventsManager::ToLower("Click_Varnholt")), game::UIKey::VARNHOLT);
}

TEST_F(UiRouting, KeysWithoutAHandlerLogAnErrorNamingTheKeyAndDoNothing) {
    // The question-and-answer dialogues are not in the game.
    const size_t windowsBefore = run.Lines("window").size();  // the menu's own pop-ups
    for (const char* key : {"answer1_clickevent", "answer2_clickevent", "answer3_clickevent"}) {
        Click(key);
        // The match stops at the opening bracket, so the detail that follows in the message can
        // change without breaking the test.
        EXPECT_TRUE(Logged("UI key " + std::string(key) + " has no handler (")) << key;
    }
    // The count is compared with the one taken before the clicks, so windows the menu opened by
    // itself do not matter.
    EXPECT_EQ(run.Lines("window").size(), windowsBefore);
}

TEST_F(UiRouting, MenuWindowKeysOpenAndCloseTheirWindowsAndLinksOpenOnlyListedAddresses) {
    struct Case {
        const char* open;
        const char* close;
        const char* window;
    };
    // For each pair the newest "window" line is read straight after the click. It must name the
    // window and say whether it is now shown, so opening and closing each write a line within the
    // call.
    for (const Case c : {Case{"menusettings_clickopen", "menusettings_clickclose", "MenuSettingsWindow"},
                         Case{"languagesettings_clickopen", "languagesettings_clickclose", "LanguageWindow"},
                         Case{"credits_clickopen", "credits_clickclose", "CreditsWindow"}}) {
        Click(c.open);
        ASSERT_FALSE(run.Lines("window").empty());
        EXPECT_EQ(run.Lines("window").back()["name"], c.window);
        EXPECT_EQ(run.Lines("window").back()["shown"], true);
        Click(c.close);
        EXPECT_EQ(run.Lines("window").back()["shown"], false) << c.close;
    }
    for (const char* key : {"menusettings_clickprivacy", "click_discord", "click_merch", "click_varnholt"}) Click(key);
    auto links = run.Lines("link");
    // The links are traced in the order of the clicks, so the first is the privacy page.
    ASSERT_EQ(links.size(), 4u);
    EXPECT_EQ(links[0]["url"], "https://nivalor.example/privacy");
    // Neither an unlisted nor a non-web address opens, and neither reaches the trace.
    auto& app = engine::Application::Current();
    EXPECT_FALSE(app.OpenURL("https://elsewhere.example/"));
    EXPECT_FALSE(app.OpenURL("file:///etc/passwd"));
    // Both refused calls must leave the count at the four links opened by keys, so a false result
    // alone is not enough.
    EXPECT_EQ(run.Lines("link").size(), 4u);
}

TEST_F(UiRouting, KeysOfWindowsOfOtherScenesDoNothingHere) {
    // The diary, the game-over and the end-of-game windows live in other scenes.
    const size_t fades = run.Lines("fade").size();
    const size_t windows = run.Lines("window").size();  // the menu's own age gate may be open
    for (const char* key : {"gameover_backtomenu", "nextpage_clickevent", "closediary_clickevent",
                            "close_completegame_clickevent", "skipcutscene_clickbutton"})
        Click(key);
    // Two frames give a window or a fade that starts late the time to appear in the trace before
    // the counts are compared.
    run.Frames(2);
    EXPECT_EQ(run.Lines("window").size(), windows);
    EXPECT_EQ(run.Lines("fade").size(), fades);
}

TEST_F(UiRouting, PlayWindowKeysOpenChooseAModeAndStartTheRun) {
    auto& window = *game::PlayWindowController::instance;
    Click("playsettings_clickopen");
    EXPECT_TRUE(window.window->activeSelf());
    // The mode is chosen while the window is open and must be stored at once, before play is
    // pressed.
    Click("PlaySettings_Select_HardMode");
    EXPECT_EQ(game::GameManager::instance->selectedGameMode, game::GameMode::HARD);
    // Play does two things within the click: it closes the window and marks the game as started.
    // The close key, tried last, is checked for the closing alone.
    Click("playsettings_clickplay");
    EXPECT_FALSE(window.window->activeSelf());
    EXPECT_TRUE(game::GameManager::instance->gameStarted);
    Click("playsettings_clickopen");
    Click("playsettings_clickclose");
    EXPECT_FALSE(window.window->activeSelf());
}

TEST_F(UiRouting, LevelKeysWithNoLevelControllerAreDropped) {
    // The test rests on this: in the menu there is no level controller. Without the check, the
    // keys might reach a real one and the test would prove nothing.
    ASSERT_EQ(game::GamePlayController::instance.get(), nullptr);
    for (const char* key : {"interact_clickbutton", "complete_interact_clickbutton", "pause_clickbutton",
                            "pause_backtomenu", "mapselection_clickitem", "skipcutscene_clickbutton",
                            "rechargeshoot_clickbutton", "hide_clickbutton"})
        Click(key);
    // The pause key is among those sent, so a time scale still at 1 shows that it did not stop the
    // game from the menu.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    run.Frames(2);
}

TEST_F(UiRouting, ButtonBehaviourReplacesTheButtonsOtherListeners) {
    auto& w = run.world();
    auto& object = w.CreateGameObject("RateButton");
    auto& button = object.AddComponent<engine::ui::Button>();
    int direct = 0;
    // The subscription is held in `keep` until the end of the test, so a count of 0 cannot come
    // from its having gone out of scope.
    auto keep = button.onClick.Subscribe([&] { ++direct; });
    auto& binding = object.AddComponent<game::UIButtonBehaviour>();
    binding.eventName = "Drive_Left_Nothing";
    binding.soundName = "tap";
    run.Frames(1);  // Start binds the button
    EXPECT_EQ(binding.btn.get(), &button);
    // The key is passed on as written, capitals included; it is not lowered on the button.
    EXPECT_EQ(button.uiEventKey, "Drive_Left_Nothing");  // the binding's key is the button's
    button.Click();
    // The listener added earlier is silent while the sound named on the binding plays once, so the
    // click went through the binding alone.
    EXPECT_EQ(direct, 0);
    EXPECT_EQ(Sounds("tap"), 1u);

    // Without a Button on the object there is nothing to bind. Start must then log an error with
    // the event name instead of failing, so the scene's author can find the object.
    auto& bare = w.CreateGameObject("NoButton").AddComponent<game::UIButtonBehaviour>();
    bare.eventName = "pause_clickbutton";
    run.Frames(1);
    EXPECT_TRUE(Logged("El botón pause_clickbutton no tiene Button"));
}

// A button carries its key once: scene files give it on the binding, and the checker
// refuses an object whose button names another.
TEST(ButtonKeys, CheckScenesRefusesAButtonWhoseTwoKeysDiffer) {
    const auto dir = std::filesystem::path(testing::TempDir()) / "button_keys";
    // The folder is emptied before use as well as at the end, so scene files left by a run that
    // stopped early are not checked along with this one.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    // Each call writes the same file anew, so the second check sees only the new key. The stream
    // is a temporary that closes at the end of the statement, which puts the text on disk before
    // CheckScenes reads it.
    auto scene = [&](const std::string& buttonKey) {
        std::ofstream(dir / "scenes" / "00-Keys.json")
            << R"({"format": 1, "index": 0, "name": "Keys", "objects": [{"id": "hud", "children": [{"id": "pause",)"
            << R"( "components": [{"type": "Button", "fields": {"uiEventKey": ")" << buttonKey << R"("}},)"
            << R"( {"type": "UIButtonBehaviour", "fields": {"eventName": "pause_clickbutton"}}]}]}]})";
    };
    std::vector<std::string> errors;
    // The sink keeps error lines only and holds a reference to `errors`, so it must be removed
    // before that vector goes out of scope.
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    scene("pause_clickbutton");
    const int same = engine::CheckScenes(dir);
    scene("pause_button");
    const int differ = engine::CheckScenes(dir);
    // The sink goes before the first check, because a failed ASSERT leaves the test at once and
    // would otherwise skip the removal.
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(same, 0);
    // CheckScenes returns the number of problems it found: 0 when both keys are equal, 1 when
    // "pause_button" stands against "pause_clickbutton".
    EXPECT_EQ(differ, 1);
    // The test must stop here if the count is wrong, since errors[0] is read next and an empty
    // vector has no such element.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("00-Keys.json: object 'pause': Button.uiEventKey \"pause_button\" differs from "
                             "UIButtonBehaviour.eventName \"pause_clickbutton\""),
              std::string::npos)
        << errors[0];
    std::filesystem::remove_all(dir);
}

}  // namespace
