// The review prompt (a failed preparation never opens the store by itself; the
// player's request does when the prompt cannot show) and the diary's pages.
#include <gtest/gtest.h>

#include "Flow/AppRating.h"
#include "Flow/RodDiaryWindowController.h"
#include "Flow/ScoreBehaviour.h"
#include "engine/ui/Image.h"
#include "engine/app/Application.h"
#include "engine/app/ReviewService.h"
#include "engine/core/Time.h"
#include "engine/trace/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "support/GameRun.h"
#include "support/WorldFixture.h"

using testsupport::GameRun;

namespace {

// Exercises three separate pieces of game flow: the rating prompt with its store-page fallback,
// the diary window's paging, and the images that spell a score. The rating cases share this
// fixture's world: Make scripts the review service's two outcomes and starts the component, and
// StorePages reads the result back from the trace. The diary needs a whole game run for its texts
// and time scale, while the score test builds a bare world of its own.
class Rating : public testsupport::WorldTest {
protected:
    // The outcomes have to be set before the component exists, because its Start already uses them
    // in the frame stepped at the end. The one allowed link equals storeDetailsURL and
    // applicationId joined.
    game::AppRating& Make(bool prepares, bool launches) {
        world.Service<engine::ReviewService>().SetOutcomes(prepares, launches);
        world.Service<engine::Application>().SetAllowedLinks({"https://store.example/app?id=nv"});
        auto& r = world.CreateGameObject("Rating").AddComponent<game::AppRating>();
        r.storeDetailsURL = "https://store.example/app?id=";
        r.applicationId = "nv";
        Frames(1);  // Start prepares
        return r;
    }
    // Counts the link lines traced since the world began, so callers compare against an earlier
    // count, not against zero.
    int StorePages() {
        int n = 0;
        for (const auto& l : world.Service<engine::Trace>().lines()) n += l["ev"] == "link" ? 1 : 0;
        return n;
    }
};

TEST_F(Rating, TheStorePageOpensOnlyForARequestThePromptCannotServe) {
    struct Case {
        bool prepares, launches;
        int storePagesAtStart, storePagesAfterRequest, prompts;
    };
    for (const Case c : {Case{true, true, 0, 0, 1}, Case{false, true, 0, 1, 0}, Case{true, false, 0, 1, 0}}) {
        // Taken before Make, so a page opened by the preparation itself would show in the first
        // check.
        const int before = StorePages();
        auto& r = Make(c.prepares, c.launches);
        EXPECT_EQ(StorePages() - before, c.storePagesAtStart);
        const int prompts = world.Service<engine::ReviewService>().launches();
        r.RateAndReview();
        Frames(2);
        EXPECT_EQ(StorePages() - before, c.storePagesAfterRequest) << c.prepares << c.launches;
        EXPECT_EQ(world.Service<engine::ReviewService>().launches() - prompts, c.prompts);
        // The extra frame lets the destruction take effect before the next row builds its own
        // component.
        world.Destroy(r.gameObject());
        Frames(1);
    }
}

TEST(Diary, PagesStepWithinTheirRangeAndReadingStopsTheGame) {
    GameRun run;
    ASSERT_TRUE(run.UntilScene(2));
    auto& w = run.world();
    auto& diary = w.CreateGameObject("Diary").AddComponent<game::RodDiaryWindowController>();
    diary.window = &w.CreateGameObject("Window");
    auto& prev = w.CreateGameObject("Prev");
    auto& next = w.CreateGameObject("Next");
    prev.AddComponent<engine::ui::Button>();
    next.AddComponent<engine::ui::Button>();
    diary.previousButton = &prev;
    diary.nextButton = &next;
    diary.title = &w.CreateGameObject("Title").AddComponent<engine::ui::Label>();
    diary.pageNumber = &w.CreateGameObject("Page").AddComponent<engine::ui::Label>();
    // A single page is both the first and the last, so both buttons start disabled.
    diary.pages = {{"diary_page_1_title", "diary_page_1_text"}};
    diary.ShowWindow();
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_EQ(diary.pageNumber->text, "1/1");
    EXPECT_EQ(diary.title->text, "Day one");
    EXPECT_FALSE(prev.GetComponent<engine::ui::Button>()->interactable);
    EXPECT_FALSE(next.GetComponent<engine::ui::Button>()->interactable);
    // The page is added while the window is open, so stepping must go by the current size of the
    // list.
    diary.pages.push_back({"diary_page_2_title", "diary_page_2_text"});
    for (int i = 0; i < 3; ++i) diary.OnClickNext();  // past the last page stays on it
    EXPECT_EQ(diary.pageNumber->text, "2/2");
    EXPECT_TRUE(prev.GetComponent<engine::ui::Button>()->interactable);
    EXPECT_FALSE(next.GetComponent<engine::ui::Button>()->interactable);
    diary.CloseWindow();
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

}  // namespace

namespace {

TEST(Score, PaddedToThreeDigitsAndCutToItsRenderers) {
    engine::World w;
    auto& score = w.CreateGameObject("Score").AddComponent<game::ScoreBehaviour>();
    // Sprites are stored from 1 to 9 with 0 last, so digit 7 is at index 6 and digit 0 at index 9.
    for (const char* d : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}) score.numbers.push_back({std::string("d") + d});
    for (int i = 0; i < 3; ++i) score.digits.emplace_back(&w.CreateGameObject("Digit").AddComponent<engine::ui::Image>());
    struct Case {
        int score;
        const char* shown;
    };
    // 7 is padded to "007", while 1234 keeps its leading digits and loses the 4.
    for (const Case c : {Case{7, "007"}, Case{1234, "123"}, Case{530, "530"}, Case{0, "000"}}) {
        score.SetScore(c.score);
        std::string shown;
        // Paths are "d" plus the digit, so dropping the first character leaves the digit shown.
        for (auto& d : score.digits) shown += d->sprite.path.substr(1);
        EXPECT_EQ(shown, c.shown) << c.score;
    }
    EXPECT_EQ(game::ScoreBehaviour::Padded(45), "045");
}

}  // namespace
