// The hints window's route through the UI keys: open and close (pausing the game and
// the music in a level only), and its tabs, whose choice is stored.
#include <gtest/gtest.h>

#include "Flow/GameManager.h"
#include "Flow/TransitionManager.h"
#include "Flow/UIEventsManager.h"
#include "World/HintsWindowController.h"
#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "support/GameRun.h"

using game::HintsWindowController;
using game::HintType;
using testsupport::GameRun;

namespace {

class HintsWindow : public ::testing::Test {
protected:
    GameRun run;
    void SetUp() override {
        ASSERT_TRUE(run.UntilScene(2));
        ASSERT_NE(HintsWindowController::instance.get(), nullptr);
    }
    HintsWindowController& hints() { return *HintsWindowController::instance; }
    void Click(const char* key) { game::UIEventsManager::instance->OnClickedUI(key, nullptr, ""); }
    engine::AudioService& audio() { return run.world().Service<engine::AudioService>(); }
    const game::HintTypeButton& Tab(HintType type) {
        for (auto& tab : hints().hintTypeButtons)
            if (tab.hintType == type) return tab;
        throw std::runtime_error("no tab");
    }
    // The tab is shown as the selected one: its button first in the foreground, its
    // areas shown, the other tab's hidden.
    void ExpectSelected(HintType type) {
        const auto& on = Tab(type);
        const auto& off = Tab(type == HintType::ITEM ? HintType::PUZLE : HintType::ITEM);
        EXPECT_EQ(on.button->transform().parent(), &hints().foregroundContent->transform());
        EXPECT_EQ(on.button->transform().GetSiblingIndex(), 0);
        EXPECT_EQ(off.button->transform().parent(), &hints().backgroundContent->transform());
        EXPECT_TRUE(on.content->activeSelf() && on.infoContent->activeSelf());
        EXPECT_FALSE(off.content->activeSelf() || off.infoContent->activeSelf());
        EXPECT_EQ(game::GameManager::instance->selectedHintType, type);
    }
};

TEST_F(HintsWindow, InALevelTheWindowPausesTheGameAndTheMusicUntilItCloses) {
    game::TransitionManager::instance->FadeOut(4, 0.1f);
    ASSERT_TRUE(run.UntilScene(4, 20));
    audio().StartPlaylist("Chase");
    Click("hints_clickopen");
    EXPECT_TRUE(hints().windowShown());
    EXPECT_EQ(run.Lines("window").back()["name"], "HintsWindow");
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_TRUE(audio().playlist().paused);
    ExpectSelected(HintType::PUZLE);  // the stored type, PUZLE on a first start
    // The menu's play window is gone; the tabs keep the colours it showed them in.
    auto colour = [&](HintType t) { return Tab(t).button->GetComponent<engine::ui::Image>()->color; };
    EXPECT_EQ(colour(HintType::PUZLE), (engine::Color{1, 0.85f, 0.2f, 1}));
    EXPECT_EQ(colour(HintType::ITEM), (engine::Color{0.45f, 0.45f, 0.45f, 1}));

    Click("hints_clickclose");
    EXPECT_FALSE(hints().windowShown());
    EXPECT_EQ(run.Lines("window").back()["shown"], false);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(audio().playlist().paused);
}

TEST_F(HintsWindow, TabsSwitchAndAreStoredAndTheMenuIsNotPaused) {
    Click("hints_clickopen");
    EXPECT_TRUE(hints().windowShown());
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    Click("hints_select_items");
    ExpectSelected(HintType::ITEM);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("selected_hinttype", -1), 0);
    // Choosing the tab already chosen changes nothing.
    const size_t prefs = run.Lines("pref").size();
    Click("hints_select_items");
    EXPECT_EQ(run.Lines("pref").size(), prefs);
    Click("hints_select_puzles");
    ExpectSelected(HintType::PUZLE);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("selected_hinttype", -1), 1);
    // Reopened, the window shows the stored tab.
    Click("hints_select_items");
    Click("hints_clickclose");
    Click("hints_clickopen");
    ExpectSelected(HintType::ITEM);
}

}  // namespace
