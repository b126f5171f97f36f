/*
 * These tests drive coroutine routines and delayed calls through the frame loop and check on which
 * frame each one resumes, stops or fires. The component's coroutines record frame numbers or a
 * marker in its public fields, and the tests read those fields after stepping a counted number of
 * frames. One frame advances game time by a sixtieth of a second, so every wait below converts to
 * a whole frame count. The time scale and the component are state shared by the steps of a test,
 * so the order of starts, stops and frame steps decides the expected counts.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/routine/Routine.h"
#include "support/WorldFixture.h"

namespace {

class Ticker : public engine::Component {
public:
    std::vector<int64_t> ticks;
    int afterChild = 0;
    engine::Routine Every(double seconds) {
        for (;;) {
            // The wait is taken before the first tick, so a routine started now records nothing
            // until a full interval has passed.
            co_await engine::WaitForSeconds(seconds);
            ticks.push_back(engine::Time::frameCount());
        }
    }
    engine::Routine RealTime(double seconds) {
        co_await engine::WaitForSecondsRealtime(seconds);
        ticks.push_back(engine::Time::frameCount());
    }
    engine::Routine Child() {
        co_await engine::WaitForSeconds(0.1);
        // The marker -1 cannot be mistaken for a frame number, so it shows that the child itself
        // ran to its end.
        ticks.push_back(-1);
    }
    engine::Routine Parent() {
        co_await Child();
        ++afterChild;
    }
};

class Routines : public testsupport::WorldTest {
protected:
    Ticker* t = nullptr;
    void SetUp() override {
        // Using that frame up here means a wait started by a test counts full steps from its
        // start.
        Frames(1);  // frame 0 has no elapsed time
        t = &world.CreateGameObject("t").AddComponent<Ticker>();
    }
};

TEST_F(Routines, TwoTenthsOfASecondIsExactlyTwelveFrames) {
    const int64_t start = engine::Time::frameCount();
    t->StartRoutine("think", t->Every(0.2));
    Frames(25);
    ASSERT_EQ(t->ticks.size(), 2u);
    // 0.2 s at 60 frames a second is 12 frames. The second tick at 24 shows that the loop gathers
    // no drift from one wait to the next.
    EXPECT_EQ(t->ticks[0] - start, 12);
    EXPECT_EQ(t->ticks[1] - start, 24);
}

TEST_F(Routines, StoppingANameStopsEveryRoutineOfThatName) {
    t->StartRoutine("a", t->Every(0.05));
    t->StartRoutine("a", t->Every(0.05));
    t->StartRoutine("b", t->Every(0.05));
    EXPECT_TRUE(t->IsRoutineRunning("a"));
    t->StopRoutine("a");
    EXPECT_FALSE(t->IsRoutineRunning("a"));
    // 0.05 s is 3 frames, so 6 frames give the surviving routine two ticks; either "a" would have
    // added two more.
    Frames(6);
    EXPECT_EQ(t->ticks.size(), 2u);  // only "b", twice
}

TEST_F(Routines, DeactivationStopsRoutinesButDisablingDoesNot) {
    t->StartRoutine("a", t->Every(0.05));
    t->SetEnabled(false);
    Frames(3);
    EXPECT_EQ(t->ticks.size(), 1u);
    t->gameObject().SetActive(false);
    EXPECT_FALSE(t->IsRoutineRunning("a"));
    t->gameObject().SetActive(true);
    // Ten frames would hold three more ticks if activating the object again restarted the routine.
    Frames(10);
    EXPECT_EQ(t->ticks.size(), 1u);
}

TEST_F(Routines, GameTimeWaitsHoldAtTimeScaleZeroAndRealTimeWaitsGoOn) {
    engine::Time::setTimeScale(0);
    t->StartRoutine("game", t->Every(0.1));
    t->StartRoutine("real", t->RealTime(0.1));
    Frames(30);
    ASSERT_EQ(t->ticks.size(), 1u);  // the real-time one
    engine::Time::setTimeScale(1);
    // The game-time wait needs 6 frames and starts counting only now. Seven frames let it tick
    // once and stop short of its second tick at 12.
    Frames(7);
    EXPECT_EQ(t->ticks.size(), 2u);
}

TEST_F(Routines, AwaitingAChildRoutineResumesWhenItEnds) {
    t->StartRoutine("p", t->Parent());
    Frames(5);
    EXPECT_EQ(t->afterChild, 0);
    // The child ends after 6 frames, so 5 frames are too few and 8 are enough for the parent to go
    // on.
    Frames(3);
    EXPECT_EQ(t->ticks, std::vector<int64_t>{-1});
    EXPECT_EQ(t->afterChild, 1);
}

TEST_F(Routines, DestroyedOwnerNeverResumes) {
    t->StartRoutine("a", t->Every(0.05));
    engine::Destroy(*t);
    Frames(10);
    // The count is asked of the world because the component behind the pointer has been destroyed
    // by then.
    EXPECT_EQ(world.routines().count(), 0u);
}

// ---- Delayed calls -----------------------------------------------------------------

TEST_F(Routines, DelayedCallsHoldAtTimeScaleZeroAndCancelByName) {
    int a = 0, b = 0;
    t->Invoke("A", 0.5f, [&] { ++a; });
    t->Invoke("A", 0.6f, [&] { ++a; });
    t->Invoke("B", 0.5f, [&] { ++b; });
    EXPECT_TRUE(t->IsInvoking("A"));
    t->CancelInvoke("A");
    EXPECT_FALSE(t->IsInvoking("A"));
    engine::Time::setTimeScale(0);
    Frames(60);
    EXPECT_EQ(b, 0);
    engine::Time::setTimeScale(1);
    // 0.5 s is 30 frames of game time. The 60 frames at scale zero add nothing, so the call is
    // still pending after 29 and fires on the next.
    Frames(29);
    EXPECT_EQ(b, 0);
    Frames(1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(a, 0);
}

TEST_F(Routines, DelayedCallsSurviveDeactivationAndEndWithTheirComponent) {
    int n = 0;
    t->Invoke("A", 0.1f, [&] { ++n; });
    t->gameObject().SetActive(false);
    Frames(7);
    EXPECT_EQ(n, 1);
    t->gameObject().SetActive(true);
    t->Invoke("A", 0.1f, [&] { ++n; });
    engine::Destroy(t->gameObject());
    // The second call was due after 6 frames, so 10 frames would show it if it had outlived its
    // object.
    Frames(10);
    EXPECT_EQ(n, 1);
}

}  // namespace
