// The menu's settings widgets over the real menu: radio groups and lone boxes, sliders
// that move the volume live and store on release, the language boxes, and the game's
// own preference entries.
#include <gtest/gtest.h>

#include "Flow/CustomCheckboxBehaviour.h"
#include "Flow/CustomSlider.h"
#include "Flow/GameManager.h"
#include "Flow/MenuSettingsWindowController.h"
#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Touch.h"
#include "support/GameRun.h"

using engine::PlayerPrefs;
using game::CustomCheckboxBehaviour;
using testsupport::GameRun;

namespace {

// A player who has passed the age gate already.
app::Script AgeGiven() {
    app::Script script;
    script.commands.push_back({1, app::Pref{"Age", 18}});
    return script;
}

// Opens the settings window over the running menu, with a script that has already stored the age.
// Boxes are worked by real taps on named buttons, and the results are read from the widgets, the
// stored preferences and the traced sounds.
class SettingsWidgets : public ::testing::Test {
protected:
    GameRun run{AgeGiven()};
    void SetUp() override {
        ASSERT_TRUE(run.UntilScene(2));
        game::MenuSettingsWindowController::instance->ShowWindow();
        run.Frames(2);  // the boxes start
    }
    // An unknown name records a failure and then returns the first box found, because a reference
    // has to refer to something. This relies on the menu having at least one box.
    CustomCheckboxBehaviour& Box(const std::string& name) {
        for (auto* b : run.world().FindAll<CustomCheckboxBehaviour>(true))
            if (b->gameObject().name() == name) return *b;
        ADD_FAILURE() << "no box " << name;
        return *run.world().FindAll<CustomCheckboxBehaviour>(true).front();
    }
    // Looks the button up and taps it as a player would, and passes on the reason when either step
    // fails. The assertions leave only this helper, so the calling test continues.
    void Press(const std::string& name) {
        auto found = engine::ui::FindButtonByName(name);
        ASSERT_TRUE(found) << found.whyNot;
        std::string why;
        ASSERT_TRUE(engine::ui::Tap(*found.widget, &why)) << why;
    }
    // Counts the switch sounds of the whole run, so callers take the number before a press and
    // compare the difference.
    size_t Switches() {
        size_t n = 0;
        for (auto& l : run.Lines("sound"))
            if (l["group"] == "click_switch") ++n;
        return n;
    }
    int Selected(std::initializer_list<const char*> names) {
        int n = 0;
        for (const char* name : names) n += Box(name).isEnabled ? 1 : 0;
        return n;
    }
};

TEST_F(SettingsWidgets, ARadioGroupKeepsExactlyOneSelectedAndItsSelectedBoxIsSilent) {
    const auto group = {"GraphicsLow", "GraphicsMedium", "GraphicsHigh"};
    EXPECT_TRUE(Box("GraphicsHigh").isEnabled);  // the default, 2
    EXPECT_EQ(Box("GraphicsHigh").otherChecks.size(), 2u);
    struct Case {
        const char* press;
        int stored;
        size_t sounds;
    };
    // The rows run in order on the state left by the one before: High to Low sounds once, Low
    // again is silent but keeps its stored 0, and Low to Medium sounds again and stores 1.
    for (const Case c : {Case{"GraphicsLow", 0, 1}, Case{"GraphicsLow", 0, 0}, Case{"GraphicsMedium", 1, 1}}) {
        const size_t before = Switches();
        Press(c.press);
        run.Frames(1);
        EXPECT_EQ(Selected(group), 1) << c.press;
        EXPECT_TRUE(Box(c.press).isEnabled);
        EXPECT_TRUE(Box(c.press).checkGraphic->activeSelf());
        EXPECT_EQ(PlayerPrefs::GetInt("graphics_quality", -1), c.stored);
        EXPECT_EQ(Switches() - before, c.sounds) << c.press;
    }
}

TEST_F(SettingsWidgets, ALoneBoxTogglesBetweenItsValueAndZeroWithASoundEachTime) {
    EXPECT_TRUE(Box("BloodCheckBox").isEnabled);
    // The box starts enabled, so three presses give 0, 1 and 0.
    for (int expected : {0, 1, 0}) {
        const size_t before = Switches();
        Press("BloodCheckBox");
        run.Frames(1);
        EXPECT_EQ(PlayerPrefs::GetInt("blood_enabled", -1), expected);
        // The manager's own flag must follow at once, not only the stored preference.
        EXPECT_EQ(game::GameManager::instance->bloodEnabled, expected == 1);
        EXPECT_EQ(Switches() - before, 1u);
    }
}

TEST_F(SettingsWidgets, ASliderMovesTheVolumeLiveAndStoresOnlyOnRelease) {
    game::CustomSlider* music = nullptr;
    for (auto* s : run.world().FindAll<game::CustomSlider>(true))
        if (s->sliderType == game::SliderType::MUSIC) music = s;
    ASSERT_NE(music, nullptr);
    EXPECT_FLOAT_EQ(music->value(), 0.5f);
    music->SetValue(0.2f);
    // The audio service already has the new volume while the slider is still held.
    EXPECT_FLOAT_EQ(run.world().Service<engine::AudioService>().playlistMasterVolume(), 0.2f);
    // Dragging must not write the preference. The key appears only after Release, which also
    // updates the manager's value.
    EXPECT_FALSE(PlayerPrefs::HasKey("music_volume"));
    music->Release();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("music_volume", -1), 0.2f);
    EXPECT_FLOAT_EQ(game::GameManager::instance->musicVolume, 0.2f);
}

TEST_F(SettingsWidgets, DeletePrefsRemovesOnlyTheGamesOwnEntries) {
    // Two of the game's own entries and two others are stored, so the deletion has something to
    // remove and something it must leave.
    PlayerPrefs::SetInt("blood_enabled", 0);
    PlayerPrefs::SetString("fridge_channel", "someone");
    PlayerPrefs::SetString("SaveModule", "{}");  // a save-data module kept as a preference
    PlayerPrefs::SetInt("DontCheckLegacyData", 1);
    game::GameManager::instance->DeletePrefs();
    EXPECT_FALSE(PlayerPrefs::HasKey("blood_enabled"));
    EXPECT_FALSE(PlayerPrefs::HasKey("fridge_channel"));
    // Reading the values back, and not just the keys, shows that the other entries are untouched.
    EXPECT_EQ(PlayerPrefs::GetString("SaveModule"), "{}");
    EXPECT_EQ(PlayerPrefs::GetInt("DontCheckLegacyData"), 1);
}

TEST(StoredSettings, OutOfRangeLanguageAndHintTypeAreIgnored) {
    app::Script script;
    // The range checked below is 1 to 7, so 42 is no valid language. The 9 that follows is the
    // same case for the hint type.
    script.commands.push_back({1, app::Pref{"language", 42}});
    script.commands.push_back({2, app::Pref{"selected_hinttype", 9}});
    GameRun run(script);
    ASSERT_TRUE(run.UntilScene(2));
    auto& gm = *game::GameManager::instance;
    // Only the range is checked, because the language used instead is not fixed by this test.
    EXPECT_GE(gm.selectedLanguage, 1);
    EXPECT_LE(gm.selectedLanguage, 7);
    // With the stored 9 ignored, the hint type is expected to be PUZLE.
    EXPECT_EQ(gm.selectedHintType, game::HintType::PUZLE);
}

}  // namespace
