#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimProbe.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/WorldFixture.h"

using engine::PlayState;
using engine::TimelinePlayer;

namespace {

// A 1-s timeline with signals listed out of order: B at 0.5, A at 0.1, C at 0.1
// (after A: equal times keep list order) and A again at the very end.
class TimelineTest : public testsupport::WorldTest {
protected:
    std::vector<std::string> journal;
    animtest::AnimProbe* probe = nullptr;
    TimelinePlayer* timeline = nullptr;
    int stops = 0;
    engine::Subscription onStop;
    int64_t start = 0;

    void SetUp() override {
        Frames(1);
        probe = &world.CreateGameObject("Probe").AddComponent<animtest::AnimProbe>();
        probe->journal = &journal;
        timeline = &world.CreateGameObject("Cutscene").AddComponent<TimelinePlayer>();
        timeline->duration = 1.f;
        timeline->signals = {{0.5f, probe, "B"}, {0.1f, probe, "A"}, {0.1f, probe, "C"}, {1.f, probe, "A"}};
        onStop = timeline->stopped.Subscribe([this](TimelinePlayer&) { ++stops; });
        Frames(1);
        start = engine::Time::frameCount();
    }
    std::string At(const char* what, int64_t framesAfterStart) {
        return std::string(what) + "@" + std::to_string(start + framesAfterStart);
    }
};

TEST_F(TimelineTest, SignalsFireOnceInTimeOrderAndTheEndStops) {
    timeline->Play();
    Frames(59);
    EXPECT_EQ(journal, (std::vector<std::string>{At("A", 6), At("C", 6), At("B", 30)}));
    EXPECT_TRUE(timeline->playing());
    EXPECT_EQ(stops, 0);
    Frames(1);  // 60 frames = 1 s
    EXPECT_EQ(journal.back(), At("A", 60));
    EXPECT_EQ(timeline->state(), PlayState::Stopped);
    EXPECT_DOUBLE_EQ(timeline->time(), 1.0);  // the last pose holds
    EXPECT_EQ(stops, 1);
    Frames(30);
    EXPECT_EQ(journal.size(), 4u);
    EXPECT_EQ(stops, 1);

    // Played again after its end, it starts over and its signals fire again.
    timeline->Play();
    Frames(6);
    EXPECT_EQ(journal.size(), 6u);
}

TEST_F(TimelineTest, PauseHoldsTheClockAndResumeFiresEachSignalOnce) {
    timeline->Play();
    Frames(20);  // A, C fired; t = 1/3
    timeline->Pause();
    EXPECT_EQ(timeline->state(), PlayState::Paused);
    const double held = timeline->time();
    Frames(40);
    EXPECT_DOUBLE_EQ(timeline->time(), held);
    EXPECT_EQ(journal.size(), 2u);
    timeline->Play();  // from paused: resumes
    EXPECT_EQ(timeline->state(), PlayState::Playing);
    Frames(10);  // t = 0.5
    EXPECT_EQ(journal, (std::vector<std::string>{At("A", 6), At("C", 6), At("B", 70)}));
    timeline->Pause();
    timeline->Resume();
    Frames(30);
    EXPECT_EQ(journal.size(), 4u);
    EXPECT_EQ(journal.back(), At("A", 100));
    EXPECT_EQ(stops, 1);
}

TEST_F(TimelineTest, ClockFollowsItsUpdateMode) {
    struct Case {
        engine::TimelineUpdateMode mode;
        bool advancesAtScaleZero;
    };
    for (Case c : {Case{engine::TimelineUpdateMode::GameTime, false},
                   Case{engine::TimelineUpdateMode::UnscaledGameTime, true}}) {
        SCOPED_TRACE(engine::EnumName(c.mode));
        timeline->Stop();
        timeline->timeUpdateMode = c.mode;
        engine::Time::setTimeScale(0.f);
        timeline->Play();
        Frames(30);
        EXPECT_NEAR(timeline->time(), c.advancesAtScaleZero ? 0.5 : 0.0, 1e-9);
        engine::Time::setTimeScale(0.5f);
        Frames(12);
        EXPECT_NEAR(timeline->time(), c.advancesAtScaleZero ? 0.7 : 0.1, 1e-9);
        engine::Time::setTimeScale(1.f);
    }
}

TEST_F(TimelineTest, SetTimeSkipsSignalsWithoutFiringThem) {
    // Started later (set before Play): only signals at or after the start fire.
    timeline->SetTime(0.5);
    timeline->Play();
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{At("B", 1)}));

    // Seeking while playing neither fires what it jumps over nor re-fires.
    timeline->SetTime(0.2);
    EXPECT_DOUBLE_EQ(timeline->time(), 0.2);
    Frames(1);
    EXPECT_EQ(journal.size(), 1u);
    timeline->SetTime(0.95);
    Frames(2);  // 0.9833
    EXPECT_EQ(journal.size(), 1u);  // B at 0.5 was jumped over
    Frames(1);
    EXPECT_EQ(journal.back(), At("A", 5));

    // Jumping to the end while stopped and evaluating fires nothing and holds the pose.
    timeline->Stop();
    timeline->SetTime(timeline->duration);
    timeline->Evaluate();
    Frames(5);
    EXPECT_EQ(journal.size(), 2u);
    EXPECT_EQ(timeline->evaluatedTime(), 1.0);
    EXPECT_EQ(timeline->state(), PlayState::Stopped);
}

TEST_F(TimelineTest, StopRaisesStoppedAndRewinds) {
    struct Case {
        const char* what;
        std::function<void(TimelinePlayer&)> stop;
    };
    const std::vector<Case> cases = {
        {"Stop while playing", [](TimelinePlayer& t) { t.Stop(); }},
        {"Stop while paused",
         [](TimelinePlayer& t) {
             t.Pause();
             t.Stop();
         }},
        {"object deactivated", [](TimelinePlayer& t) { t.gameObject().SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        timeline->gameObject().SetActive(true);
        stops = 0;
        journal.clear();
        timeline->Play();
        Frames(10);
        c.stop(*timeline);
        EXPECT_EQ(stops, 1);
        EXPECT_EQ(timeline->state(), PlayState::Stopped);
        EXPECT_EQ(timeline->time(), 0.0);
        Frames(30);
        EXPECT_EQ(journal.size(), 2u);  // A and C only
        timeline->Stop();               // already stopped: no second event
        EXPECT_EQ(stops, 1);
    }
}

TEST_F(TimelineTest, ASignalThatStopsTheTimelineEndsThePass) {
    probe->onCall = [this](const std::string& what) {
        if (what == "A") timeline->Stop();
    };
    timeline->Play();
    Frames(10);
    EXPECT_EQ(journal, (std::vector<std::string>{At("A", 6)}));  // C, due in the same frame, did not fire
    EXPECT_EQ(stops, 1);
}

TEST_F(TimelineTest, ASignalWhoseTargetIsGoneIsSkipped) {
    engine::Destroy(probe->gameObject());
    auto& other = world.CreateGameObject("Other").AddComponent<animtest::AnimProbe>();
    other.journal = &journal;
    timeline->signals.push_back({0.2f, &other, "B"});
    Frames(1);  // the probe is gone
    start = engine::Time::frameCount();
    timeline->Play();
    Frames(60);
    EXPECT_EQ(journal, (std::vector<std::string>{At("B", 12)}));
    EXPECT_EQ(stops, 1);
}

}  // namespace

namespace {

// Plays its timeline from Update, as a cut-scene routine does during a frame.
class Starter : public engine::Component {
public:
    TimelinePlayer* timeline = nullptr;
    void Update() override {
        if (timeline) timeline->Play();
        timeline = nullptr;
    }
};

TEST_F(TimelineTest, PlayedDuringAFrameItHoldsThatFrameAndFiresSignalsAtItsStart) {
    timeline->signals.push_back({0.f, probe, "C"});
    world.CreateGameObject("Starter").AddComponent<Starter>().timeline = timeline;
    Frames(1);  // its first Update plays it
    EXPECT_EQ(timeline->time(), 0.0);
    EXPECT_EQ(journal, (std::vector<std::string>{At("C", 1)}));
    Frames(59);
    EXPECT_TRUE(timeline->playing());
    Frames(1);
    EXPECT_EQ(timeline->state(), PlayState::Stopped);
    EXPECT_EQ(journal.back(), At("A", 61));
}

}  // namespace
