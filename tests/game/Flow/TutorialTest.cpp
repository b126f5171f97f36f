// The tutorial's steps: their start timings, the walk through the list, a refused
// out-of-order end, the end of the tutorial and the reset of the run.
#include <gtest/gtest.h>

#include "Flow/GameManager.h"
#include "Flow/MessagesManager.h"
#include "Flow/TutorialController.h"
#include "engine/data/PlayerPrefs.h"
#include "support/GameRun.h"

using game::TutorialController;
using game::TutorialStepName;
using testsupport::GameRun;
using S = game::TutorialStepName;

namespace {

// Steps are ended by calling OnEndStep directly, with no play involved. Progress is read from
// currentStepID, the steps' completed flags and the "message" lines of the trace.
class Tutorial : public ::testing::Test {
protected:
    GameRun run;
    void SetUp() override {
        ASSERT_TRUE(run.UntilScene(2));
        // The run is started through the GameManager from the menu, and scene 3 must have arrived
        // before a test calls tutorial(), which dereferences the instance unchecked.
        game::GameManager::instance->LoadGameScene();
        ASSERT_TRUE(run.UntilScene(3, 20));
    }
    TutorialController& tutorial() { return *TutorialController::instance; }
    std::vector<nlohmann::ordered_json> Messages() { return run.Lines("message"); }
};

// StartTiming is static and needs no running game, so this is a plain TEST. In the table PLACE_MAP
// alone has a duration of 10, and FIRST_TRAVEL alone shows no message.
TEST(TutorialTiming, EachStepShowsItsInstructionWithItsDelayAndDuration) {
    struct Case {
        S step;
        float delay, duration;
        bool message;
    };
    const Case cases[] = {
        {S::LOOK_AROUND, 0.f, -1.f, true}, {S::OPEN_DOOR, 1.f, -1.f, true},   {S::FIND_KEY, 0.f, -1.f, true},
        {S::USE_KEY, 0.5f, -1.f, true},    {S::SEARCH_HIDING_PLACE, 0.5f, -1.f, true},
        {S::HIDE, 1.f, -1.f, true},        {S::UNHIDE, 1.f, -1.f, true},      {S::TAKE_RIFLE, 1.f, -1.f, true},
        {S::USE_RIFLE, 1.f, -1.f, true},   {S::TAKE_MAP, 1.f, -1.f, true},    {S::PLACE_MAP, 1.f, 10.f, true},
        {S::FIRST_TRAVEL, 0.f, -1.f, false},
    };
    for (const auto& c : cases) {
        const auto t = TutorialController::StartTiming(c.step);
        EXPECT_EQ(t.delay, c.delay) << engine::EnumName(c.step);
        EXPECT_EQ(t.duration, c.duration) << engine::EnumName(c.step);
        EXPECT_EQ(t.message, c.message) << engine::EnumName(c.step);
    }
}

TEST_F(Tutorial, ANewRunShowsTheLookInstructionAndAnOutOfOrderEndChangesNothing) {
    ASSERT_EQ(tutorial().steps.size(), 12u);
    tutorial().OnStartTutorial();
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back()["term"], "tutorial_message_1");
    auto* banner = game::MessagesManager::instance->msgContent.get();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->activeSelf());
    // LOOK_AROUND, at index 0, is current, and OPEN_DOOR is at index 1. The half second after the
    // call gives any wrong effect time to show.
    tutorial().OnEndStep(S::OPEN_DOOR);  // not the current step
    run.Seconds(0.5);
    EXPECT_EQ(tutorial().currentStepID, 0);
    EXPECT_FALSE(tutorial().steps[1].completed);
    EXPECT_TRUE(banner->activeSelf());  // the look instruction is still shown
    bool refused = false;
    // The Spanish text says that a tutorial step ended out of turn. One matching line anywhere in
    // the log is enough.
    for (auto& l : run.Lines("log")) refused = refused || l["text"] == "Ha terminado un paso del tutorial que no tocaba";
    EXPECT_TRUE(refused);
}

TEST_F(Tutorial, WalkingEveryStepInOrderEndsTheTutorialOnce) {
    tutorial().OnStartTutorial();
    tutorial().OnEndStep(S::LOOK_AROUND);
    // OPEN_DOOR starts with a delay of 1 s, so its message is out by 1.1 s.
    run.Seconds(1.1);
    EXPECT_EQ(Messages().back()["term"], "tutorial_message_2");  // the door, 1 s later
    // Values 1 to 10 run from OPEN_DOOR to PLACE_MAP, each ended while it is current. No time
    // passes in the loop, so the message checked after it cannot have waited for a delay.
    for (int s = 1; s <= 10; ++s) tutorial().OnEndStep(static_cast<S>(s));
    // FIRST_TRAVEL does not start itself: it waits for the first arrival.
    EXPECT_TRUE(tutorial().IsCurrentStep(S::FIRST_TRAVEL));
    EXPECT_EQ(Messages().back()["term"], "tutorial_message_11_2");
    EXPECT_EQ(Messages().back()["seconds"], 10);
    tutorial().OnEndStep(S::FIRST_TRAVEL);
    EXPECT_EQ(tutorial().currentStep(), nullptr);
    // Each default is the opposite of the expected value, so a preference that was never written
    // fails the check.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("tutorial_completed", 0), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("tutorial_enabled", 1), 0);
    run.Seconds(5.1);
    EXPECT_EQ(Messages().back()["term"], "tutorial_message_13");
    // A late report past the last step is refused too.
    tutorial().OnEndStep(S::FIRST_TRAVEL);
    // 12 is one past the last index of the twelve steps. There currentStep() gives null, and a
    // further OnEndStep leaves the number as it is.
    EXPECT_EQ(tutorial().currentStepID, 12);
    tutorial().ResetData();
    EXPECT_EQ(tutorial().currentStepID, 0);
    for (auto& s : tutorial().steps) EXPECT_FALSE(s.completed);
}

}  // namespace
