#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AnimProbe.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/WorldFixture.h"

using engine::Animator;
using engine::AnimatorParameterType;

namespace {

// An animator with Idle (1 s, looping, "Blink" at 0.1), Walk (0.5 s, looping, "Step"
// at 0 and 0.25) and Die (0.4 s, once), and an event receiver on the same object.
class AnimatorTest : public testsupport::WorldTest {
protected:
    std::vector<std::string> journal;
    Animator* animator = nullptr;
    int64_t start = 0;

    void SetUp() override {
        Frames(1);
        world.BeginBuild();  // as a scene load does: fields first, then Awake
        auto& go = world.CreateGameObject("Rod");
        go.AddComponent<animtest::AnimProbe>().journal = &journal;
        animator = &go.AddComponent<Animator>();
        animator->states = {{"Idle", 1.f, true}, {"Walk", 0.5f, true}, {"Die", 0.4f, false}};
        animator->parameters = {{"speed", AnimatorParameterType::Float, 0.f, 0, false},
                                {"hits", AnimatorParameterType::Int, 0, 3, false},
                                {"hidden", AnimatorParameterType::Bool, 0, 0, true},
                                {"attack", AnimatorParameterType::Trigger, 0, 0, false}};
        animator->events = {{"Walk", 0.25f, "Step"}, {"Idle", 0.1f, "Blink"}, {"Walk", 0.f, "Step"}};
        world.EndBuild();
        Frames(1);
        start = engine::Time::frameCount();
    }
    std::string At(const char* what, int64_t framesAfterStart) {
        return std::string(what) + "@" + std::to_string(start + framesAfterStart);
    }
};

TEST_F(AnimatorTest, TheDefaultStateRunsAndLoopsWithItsEvents) {
    // Created before the first frame: the default (first) state was entered at Awake.
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator->currentStateLength(), 1.f);
    Frames(124);
    // Blink at 0.1 s into each 1-s loop; the state started one frame before `start`.
    EXPECT_EQ(journal, (std::vector<std::string>{At("Blink", 5), At("Blink", 65)}));
    EXPECT_NEAR(animator->normalizedTime(), 125.0 / 60.0, 1e-9);
}

TEST_F(AnimatorTest, CrossFadeSwitchesAfterItsDurationWithBothStatesEvents) {
    animator->Play("Walk");  // entered now: the event at 0 fires at the next pass
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{At("Step", 1)}));
    animator->Play("Walk");  // already current: keeps running
    Frames(14);  // t = 15/60 = 0.25: second Step
    EXPECT_EQ(journal.back(), At("Step", 15));

    journal.clear();
    animator->CrossFade("Idle", 0.25f);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(animator->currentStateName(), "Walk");
    EXPECT_EQ(animator->nextStateName(), "Idle");
    Frames(14);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(animator->currentStateName(), "Walk");
    Frames(1);  // 15 frames = 0.25 s
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_NEAR(animator->currentStateTime(), 0.25, 1e-9);
    Frames(30);
    // During the fade Walk reached its loop (Step at 0.5 = frame 30) and Idle its
    // Blink (0.1 s after the fade began); after it, only Idle's events.
    EXPECT_EQ(journal, (std::vector<std::string>{At("Blink", 21), At("Step", 30)}));

    // A new fade during a fade first makes the running fade's target current.
    animator->CrossFade("Walk", 1.f);
    Frames(2);
    animator->CrossFade("Die", 0.1f);
    EXPECT_EQ(animator->currentStateName(), "Walk");
    EXPECT_EQ(animator->nextStateName(), "Die");
    Frames(6);
    EXPECT_EQ(animator->currentStateName(), "Die");

    // A state that does not loop holds at its end; its time goes on.
    Frames(60);
    EXPECT_EQ(animator->currentStateName(), "Die");
    EXPECT_GT(animator->normalizedTime(), 1.0);

    // Unknown states change nothing.
    animator->Play("Fly");
    animator->CrossFade("Fly", 0.2f);
    EXPECT_EQ(animator->currentStateName(), "Die");
    EXPECT_FALSE(animator->IsInTransition());
}

TEST_F(AnimatorTest, TimeScaleZeroHoldsStatesFadesAndEvents) {
    animator->CrossFade("Walk", 0.2f);
    engine::Time::setTimeScale(0.f);
    Frames(60);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(journal, (std::vector<std::string>{At("Step", 1)}));  // only the entry event
    engine::Time::setTimeScale(1.f);
    Frames(12);
    EXPECT_EQ(animator->currentStateName(), "Walk");
}

TEST_F(AnimatorTest, ParametersAreTypedAndDeclared) {
    EXPECT_EQ(animator->GetInteger("hits"), 3);  // defaults
    EXPECT_TRUE(animator->GetBool("hidden"));
    animator->SetFloat("speed", 2.5f);
    animator->SetInteger("hits", 1);
    animator->SetBool("hidden", false);
    animator->SetTrigger("attack");
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 2.5f);
    EXPECT_EQ(animator->GetInteger("hits"), 1);
    EXPECT_FALSE(animator->GetBool("hidden"));
    EXPECT_TRUE(animator->GetBool("attack"));
    animator->ResetTrigger("attack");
    EXPECT_FALSE(animator->GetBool("attack"));

    // Undeclared or mistyped: no effect, neutral reads.
    animator->SetFloat("hits", 9.f);
    animator->SetInteger("speed", 9);
    animator->SetBool("missing", true);
    animator->SetTrigger("hidden");
    EXPECT_EQ(animator->GetInteger("hits"), 1);
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 2.5f);
    EXPECT_FALSE(animator->GetBool("missing"));
    EXPECT_FALSE(animator->GetBool("hidden"));
    EXPECT_EQ(animator->GetFloat("hits"), 0.f);
}

TEST_F(AnimatorTest, DampedFloatApproachesWithoutOvershoot) {
    const float dt = 1.f / 60.f;
    float previous = 0.f;
    for (int i = 0; i < 30; ++i) {  // half a second with a 0.1-s damping
        animator->SetFloat("speed", 1.f, 0.1f, dt);
        const float v = animator->GetFloat("speed");
        EXPECT_GE(v, previous);
        EXPECT_LE(v, 1.f);
        previous = v;
    }
    EXPECT_GT(previous, 0.95f);
    animator->SetFloat("speed", 0.f, 0.1f, 0.f);  // no time passed: no change
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), previous);
}

}  // namespace
