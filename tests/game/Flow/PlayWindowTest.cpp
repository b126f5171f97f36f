// The play window over a hand-built window: redraw on open, the mode already selected,
// rule lines for modes with fewer or more rules than lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Flow/GameManager.h"
#include "Flow/PlayWindowController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "support/WorldFixture.h"

using engine::GameObject;
using game::GameManager;
using game::GameMode;
using game::PlayWindowController;

namespace {

// Wires a play window by hand, with four mode buttons, four rule lines and a GameManager that
// never boots, and then opens it and picks modes. A selected mode shows in three places: its
// button's parent, its button's colour and the rule lines. The choice is also stored in the
// manager and in the preferences. Errors logged along the way are collected so that the tests can
// count them.
const engine::Color kSelected{1, 1, 0, 1};
const engine::Color kOther{0.5f, 0.5f, 0.5f, 1};

class PlayWindowTest : public testsupport::WorldTest {
protected:
    GameManager* gm = nullptr;
    PlayWindowController* pw = nullptr;
    GameObject* background = nullptr;
    GameObject* foreground = nullptr;
    std::vector<GameObject*> buttons;
    std::vector<std::string> errors;
    int sink = 0;

    GameObject& Child(GameObject& parent, const std::string& name) {
        auto& go = GameObject::Create(name);
        go.transform().SetParent(&parent.transform(), false);
        return go;
    }
    void SetUp() override {
        // The sink captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) errors.emplace_back(text);
        });
        auto& gmObject = GameObject::Create("GameManager");
        gmObject.SetActive(false);  // not booting the game
        gm = &gmObject.AddComponent<GameManager>();
        // The manager's object is inactive, so the singleton is set by hand for the window to
        // find.
        GameManager::instance = gm;
        // Against four lines, the records hold three rules, one rule and five rules. EXTREME has
        // no record at all, which gives the case of a mode without rules.
        gm->gameModes = {{GameMode::GHOST, {"rules_ghost_1", "rules_ghost_2", "rules_ghost_3"}},
                         {GameMode::NORMAL, {"rules_normal_1"}},
                         {GameMode::HARD, {"rules_hard_1", "rules_hard_2", "rules_hard_3", "rules_hard_1",
                                           "rules_hard_2"}}};
        gm->selectedGameMode = GameMode::NORMAL;

        auto& root = GameObject::Create("PlayWindow");
        // The window is kept inactive until its fields are filled in. It is activated at the end
        // of SetUp, when nothing is missing.
        root.SetActive(false);
        pw = &root.AddComponent<PlayWindowController>();
        auto& window = Child(root, "Window");
        window.SetActive(false);
        pw->window = &window;
        background = &Child(window, "Background");
        foreground = &Child(window, "Foreground");
        pw->backgroundContent = &background->transform();
        pw->foregroundContent = &foreground->transform();
        // The order matters: Button() uses the mode's enum value as an index into the list filled
        // here.
        for (GameMode m : {GameMode::GHOST, GameMode::NORMAL, GameMode::HARD, GameMode::EXTREME}) {
            auto& b = Child(*background, std::string(engine::EnumName(m)));
            b.AddComponent<engine::ui::Image>();
            buttons.push_back(&b);
            pw->gameModeButtons.push_back({&b, m});
        }
        for (int i = 0; i < 4; ++i) {
            auto& line = Child(window, "Rule" + std::to_string(i));
            line.SetActive(false);
            // The line object and its label are stored as a pair, since visibility is read from
            // the first and text from the second.
            pw->gameModeRules.push_back({&line, &line.AddComponent<engine::ui::Label>()});
        }
        pw->selectedGameModeColor = kSelected;
        pw->notSelectedGameModeColor = kOther;
        root.SetActive(true);
    }
    void TearDown() override {
        engine::Log::RemoveSink(sink);
        engine::PlayerPrefs::DeleteKey("selected_gamemode");  // the data folder is shared by the tests
    }

    GameObject* Button(GameMode m) { return buttons[static_cast<int>(m)]; }
    engine::Color ColorOf(GameMode m) { return Button(m)->GetComponent<engine::ui::Image>()->color; }
    // Counts the lines' own active flags, so the result does not depend on whether the window
    // around them is open.
    int ShownLines() {
        int n = 0;
        for (auto& l : pw->gameModeRules) n += l.content->activeSelf() ? 1 : 0;
        return n;
    }
    std::string Line(int i) { return pw->gameModeRules[i].ruleText->text; }
    // Expected texts come from the current localization, which keeps the tests independent of the
    // wording and language.
    static std::string T(const char* term) { return engine::Localization::Current().GetTranslation(term); }
};

TEST_F(PlayWindowTest, OpeningDrawsTheSelectedModeInFrontWithItsRules) {
    pw->ShowWindow();
    EXPECT_TRUE(pw->window->activeSelf());
    EXPECT_EQ(Button(GameMode::NORMAL)->transform().parent(), &foreground->transform());
    EXPECT_EQ(ColorOf(GameMode::NORMAL), kSelected);
    // The other three are checked as well, because exactly one button may stand in front in the
    // selected colour.
    for (GameMode m : {GameMode::GHOST, GameMode::HARD, GameMode::EXTREME}) {
        EXPECT_EQ(Button(m)->transform().parent(), &background->transform());
        EXPECT_EQ(ColorOf(m), kOther);
    }
    // A mode with fewer rules than lines leaves the others hidden.
    EXPECT_EQ(ShownLines(), 1);
    EXPECT_EQ(Line(0), T("rules_normal_1"));
    pw->CloseWindow();
    EXPECT_FALSE(pw->window->activeSelf());
}

TEST_F(PlayWindowTest, ChoosingAModeStoresItAndGhostShowsTheNoAdsLine) {
    // Removing the key first proves that the value read later was written by this choice. The
    // fallback of -1 is needed because GHOST itself is stored as 0.
    engine::PlayerPrefs::DeleteKey("selected_gamemode");
    pw->ShowWindow();
    pw->OnSelectGameMode(GameMode::GHOST, false);
    EXPECT_EQ(gm->selectedGameMode, GameMode::GHOST);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("selected_gamemode", -1), 0);
    EXPECT_EQ(Button(GameMode::GHOST)->transform().parent(), &foreground->transform());
    EXPECT_EQ(Button(GameMode::NORMAL)->transform().parent(), &background->transform());
    EXPECT_EQ(ShownLines(), 3);
    EXPECT_EQ(Line(0), T("rules_ghost_1"));
    // The record's second term is rules_ghost_2, but the second line shows the no-ads term in its
    // place. The first and third keep their own terms.
    EXPECT_EQ(Line(1), T("ghost_rule3_noads"));
    EXPECT_EQ(Line(2), T("rules_ghost_3"));
    EXPECT_NE(T("ghost_rule3_noads"), "ghost_rule3_noads");  // the term has an English text
}

TEST_F(PlayWindowTest, PressingTheSelectedModeChangesNothingButOpeningRedraws) {
    pw->ShowWindow();
    // The wrong colour acts as a marker: a redraw would paint the button yellow again, so a colour
    // left alone shows that the press did nothing.
    Button(GameMode::NORMAL)->GetComponent<engine::ui::Image>()->color = kOther;
    pw->OnSelectGameMode(GameMode::NORMAL, false);
    EXPECT_EQ(ColorOf(GameMode::NORMAL), kOther);
    pw->ShowWindow();
    EXPECT_EQ(ColorOf(GameMode::NORMAL), kSelected);
}

TEST_F(PlayWindowTest, MoreRulesThanLinesLogsAnErrorAndFillsOnlyTheLines) {
    // The window is never opened here, so the lines are filled by the choice itself.
    pw->OnSelectGameMode(GameMode::HARD, false);
    EXPECT_EQ(ShownLines(), 4);
    // HARD has five rules for four lines. The fourth rule repeats rules_hard_1 and fills the last
    // line, and the fifth has nowhere to go.
    EXPECT_EQ(Line(3), T("rules_hard_1"));
    // One error for the whole mode, naming it, and not one for each surplus rule.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("HARD"), std::string::npos);
    // A mode with no rules record shows no line and logs nothing more.
    pw->OnSelectGameMode(GameMode::EXTREME, false);
    EXPECT_EQ(ShownLines(), 0);
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
