// Subtitles: display times by language and length, the setting, raw terms, two
// independent rows, the title's sequence, and cut-scene drivers that signal too much.
#include <gtest/gtest.h>

#include "Flow/CutSceneSubtitlesBehaviour.h"
#include "Flow/GameManager.h"
#include "Flow/SubtitlesManager.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "support/GameRun.h"

using game::SubtitlesManager;
using testsupport::GameRun;

namespace {

// The manager is built by hand inside the running game: two panels with labels for the rows, and a
// label for the title. Tests read what was shown from the "subtitle" lines of the trace and from
// whether the objects are active.
class Subtitles : public ::testing::Test {
protected:
    GameRun run;
    SubtitlesManager* subs = nullptr;
    engine::GameObject *primary = nullptr, *secondary = nullptr, *title = nullptr;
    void SetUp() override {
        // The game must have reached scene 2 first, because the panels are created in its world
        // and gm() dereferences the GameManager instance without a check.
        ASSERT_TRUE(run.UntilScene(2));
        auto& w = run.world();
        auto panel = [&](const char* name) {
            auto& p = w.CreateGameObject(name);
            p.AddComponent<engine::ui::CanvasGroup>();
            return &p;
        };
        primary = panel("Primary");
        secondary = panel("Secondary");
        title = &w.CreateGameObject("Title");
        auto& host = w.CreateGameObject("Subtitles");
        subs = &host.AddComponent<SubtitlesManager>();
        subs->msgContent = primary;
        subs->messageText = &primary->AddComponent<engine::ui::Label>();
        subs->secondaryMsgContent = secondary;
        subs->secondaryMessageText = &secondary->AddComponent<engine::ui::Label>();
        subs->title = &title->AddComponent<engine::ui::Label>();
        // Awake is called by hand once the five references are set, so whatever it prepares from
        // them finds them filled.
        subs->Awake();
    }
    game::GameManager& gm() { return *game::GameManager::instance; }
    // The three rows share one kind of trace line, told apart by its "line" field. Order is kept,
    // so back() is the latest line of that row.
    std::vector<nlohmann::ordered_json> Lines(const std::string& row) {
        std::vector<nlohmann::ordered_json> out;
        for (auto& l : run.Lines("subtitle"))
            if (l["line"] == row) out.push_back(l);
        return out;
    }
};

// The rule is 0.1 s for each code point, times two for language 6. Four Chinese characters give 4
// * 0.1 * 2 = 0.8 s; counting their 12 bytes would give 2.4 s.
TEST_F(Subtitles, DisplayTimeIsPerCodePointAndDoubledForLanguageSix) {
    struct Case {
        int language;
        std::string text;
        float seconds;
    };
    const std::string forty(40, 'a');
    const Case cases[] = {
        {1, forty, 4.f},
        {6, forty, 8.f},
        {2, "¿Dónde?", 0.7f},             // 7 code points, 9 bytes
        {6, "我们回家", 0.8f},             // 4 code points, 12 bytes
        {3, "Привет", 0.6f},
        {1, "", 0.f},
    };
    for (const auto& c : cases) {
        // The language is changed between calls on the same manager, so DisplaySeconds has to read
        // the setting on each call.
        gm().selectedLanguage = c.language;
        EXPECT_NEAR(subs->DisplaySeconds(c.text), c.seconds, 1e-5) << c.text;
    }
}

TEST_F(Subtitles, ALineShowsItsTranslationAndHidesAfterItsTime) {
    gm().selectedLanguage = 1;
    subs->ShowLocalizedSubtitle("cutscene_1_line_2", false);  // "It could be a trap."
    ASSERT_EQ(Lines("primary").size(), 1u);
    EXPECT_EQ(Lines("primary")[0]["text"], "It could be a trap.");
    // The translation has 19 characters, hence 1.9 s. The term itself has 17, so a time taken from
    // the term would be 1.7 s and fail here.
    EXPECT_NEAR(Lines("primary")[0]["seconds"].get<double>(), 1.9, 1e-5);
    EXPECT_TRUE(primary->activeSelf());
    run.Seconds(1.8);
    EXPECT_TRUE(primary->activeSelf());
    // This brings the total to 2.3 s, just past the 2.15 s at which the fade has ended.
    run.Seconds(0.5);  // the hide at 1.9 s, then its 0.25-s fade
    EXPECT_FALSE(primary->activeSelf());
    // A term without a translation shows raw and its own length sets the time.
    subs->ShowLocalizedSubtitle("no_such_term", false);
    EXPECT_EQ(Lines("primary").back()["text"], "no_such_term");
    // "no_such_term" has 12 characters, which gives 1.2 s.
    EXPECT_NEAR(Lines("primary").back()["seconds"].get<double>(), 1.2, 1e-5);
}

TEST_F(Subtitles, TheRowsRunIndependently) {
    subs->ShowLocalizedSubtitle(std::string(10, 'x'), true);           // 1 s
    subs->ShowSecondaryLocalizedSubtitle(std::string(30, 'y'), true);  // 3 s
    // At 1.5 s the first row has passed its 1 s and its fade, while the second still has half of
    // its 3 s left. The later check at 3.5 s lies past 3.25 s, the end of the second row's fade.
    run.Seconds(1.5);
    EXPECT_FALSE(primary->activeSelf());
    EXPECT_TRUE(secondary->activeSelf());
    run.Seconds(2);
    EXPECT_FALSE(secondary->activeSelf());
}

TEST_F(Subtitles, WithTheSettingOffNoLineShowsButTitlesStillDo) {
    gm().subtitlesEnabled = false;
    subs->ShowLocalizedSubtitle("cutscene_0_line_1", false);
    subs->ShowSecondaryLocalizedMessageWithReplace("message_nextscene", "x");
    EXPECT_FALSE(primary->activeSelf());
    EXPECT_FALSE(secondary->activeSelf());
    subs->ShowTitle("cutscene_title_0");
    EXPECT_TRUE(title->activeSelf());
    EXPECT_EQ(Lines("title").back()["text"], "The van at night");
    // In 1 s, held 5 s, out in 1 s.
    run.Seconds(6.5);
    // At 6.5 s the title is halfway through its fade-out, which runs from 6 s to 7 s, so it is
    // still active. The next check, at 7.2 s, is past the end.
    EXPECT_TRUE(title->activeSelf());
    run.Seconds(0.7);
    EXPECT_FALSE(title->activeSelf());
}

TEST_F(Subtitles, ADriverThatSignalsPastItsListsLogsAndShowsNothingMore) {
    auto& driver = run.world().CreateGameObject("CutScene").AddComponent<game::CutSceneSubtitlesBehaviour>();
    driver.subtitles = {{"cutscene_0_line_1"}};
    driver.secondarySubtitles = {};
    driver.StartSubtitles();
    // The first signal shows entry 0. The second asks for entry 1 of a list of one, and the
    // secondary signal asks for entry 0 of an empty list, so both of those are refused.
    driver.ShowSubtitle();
    driver.ShowSubtitle();
    driver.ShowSecondarySubtitle();
    EXPECT_EQ(Lines("primary").size(), 1u);
    EXPECT_TRUE(Lines("secondary").empty());
    // Log lines may reach the trace only at the end of the frame, so one frame is run before they
    // are read.
    run.Frames(1);
    int logged = 0;
    for (auto& l : run.Lines("log"))
        if (l["text"].get<std::string>().find("subtitle 1 signalled, but the list holds 1") != std::string::npos ||
            l["text"].get<std::string>().find("subtitle 0 signalled, but the list holds 0") != std::string::npos)
            ++logged;
    // One message comes from the second primary signal and one from the secondary signal. The
    // numbers in the text are the index asked for and the size of the list.
    EXPECT_EQ(logged, 2);
}

}  // namespace
