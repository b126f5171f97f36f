// Axis slides, shakes, curve eases, circular eases and waiting for a tween in a routine.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenWait.h"
#include "support/WorldFixture.h"

using engine::AnimationCurve;
using engine::Ease;
using engine::Tween;
using engine::Vec3;

namespace {

class TweenMotionTest : public testsupport::WorldTest {
protected:
    engine::Transform& MakeTransform(Vec3 at = {}) {
        auto& t = world.CreateGameObject("moved").transform();
        t.localPosition = at;
        return t;
    }
};

TEST_F(TweenMotionTest, AxisSlidesMoveOneAxisAndRunTogether) {
    auto& t = MakeTransform({1.f, 2.f, 3.f});
    Tween::MoveLocalZ(t, 6.4f, 0.5f);
    Tween::MoveLocalX(t, -1.f, 0.25f);
    Frames(16);  // the clock reads 0.25 s: x is done, z halfway
    EXPECT_FLOAT_EQ(t.localPosition.x, -1.f);
    EXPECT_FLOAT_EQ(t.localPosition.y, 2.f);
    // Halfway is 3 + 0.5 * 3.4 = 4.7, which fits a linear ease. OutQuad, the value of
    // kLibraryDefaultEase, would already give 3 + 0.75 * 3.4 = 5.55.
    EXPECT_NEAR(t.localPosition.z, 3.f + 0.5f * 3.4f, 1e-4f);
    Frames(16);
    EXPECT_FLOAT_EQ(t.localPosition.z, 6.4f);
    EXPECT_FLOAT_EQ(t.localPosition.y, 2.f);
}

TEST_F(TweenMotionTest, ShakeStaysInItsBoxFadesAndEndsWhereItBegan) {
    auto& t = MakeTransform({0.f, 1.f, 0.f});
    const Vec3 strength{0.1f, 0.2f, 0.1f};
    Tween shake = Tween::ShakePosition(t, 0.5f, strength, 10, 90.f, true);
    // The largest offsets seen in the first ten frames and in the rest. Comparing the two maxima
    // shows the fade without depending on the direction of single shakes.
    float early = 0.f, late = 0.f;
    // 31 frames bring the clock to 30/60 = 0.5 s, the end of the shake, so the last pass already
    // sees the object at rest.
    for (int frame = 1; frame <= 31; ++frame) {
        Frames(1);
        const Vec3 offset = t.localPosition - Vec3{0.f, 1.f, 0.f};
        EXPECT_LE(std::fabs(offset.x), strength.x + 1e-5f);
        EXPECT_LE(std::fabs(offset.y), strength.y + 1e-5f);
        EXPECT_LE(std::fabs(offset.z), strength.z + 1e-5f);
        (frame <= 10 ? early : late) = std::max(frame <= 10 ? early : late, offset.magnitude());
    }
    EXPECT_GT(early, 0.f);
    EXPECT_LT(late, early);  // fading out
    EXPECT_FALSE(shake.active());
    EXPECT_EQ(t.localPosition, (Vec3{0.f, 1.f, 0.f}));
    // Killed half way with complete=true, it snaps back to the centre too.
    Tween again = Tween::ShakePosition(t, 0.5f, strength);
    Frames(7);
    again.Kill(true);
    EXPECT_EQ(t.localPosition, (Vec3{0.f, 1.f, 0.f}));
}

TEST_F(TweenMotionTest, CurveEvaluatesItsKeysAndServesAsAnEase) {
    const AnimationCurve line = AnimationCurve::Linear(0.f, 0.f, 1.f, 2.f);
    // Unsorted keys with flat tangents: a smooth step through (0.5, 1).
    const AnimationCurve step{{{1.f, 0.f, 0.f, 0.f}, {0.f, 1.f, 0.f, 0.f}, {0.5f, 1.f, 0.f, 0.f}}};
    // The line is also asked outside its keys: t = -1 gives the first value 0 and t = 7 the last
    // value 2. Between (0.5, 1) and (1, 0) the flat tangents put t = 0.75 exactly in the middle,
    // at 0.5.
    struct Case {
        const AnimationCurve* curve;
        float t, expected;
    } cases[] = {
        {&line, -1.f, 0.f}, {&line, 0.25f, 0.5f}, {&line, 1.f, 2.f}, {&line, 7.f, 2.f},
        {&step, 0.f, 1.f},  {&step, 0.5f, 1.f},   {&step, 0.75f, 0.5f}, {&step, 1.f, 0.f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-5f) << c.t;
    // A curve with no keys returns its input unchanged.
    EXPECT_FLOAT_EQ(AnimationCurve{}.Evaluate(0.3f), 0.3f);

    float value = 0.f;
    // The curve's value takes the place of the progress: at 0.25 s it reads 0.5, and 0 + 0.5 * 10
    // = 5.
    Tween::Float(0.f, 10.f, 1.f, [&](float v) { value = v; }).SetEase(line);
    Frames(16);  // a quarter: the curve reads 0.5
    EXPECT_NEAR(value, 5.f, 1e-3f);
}

TEST_F(TweenMotionTest, EveryEaseStartsAtZeroEndsAtOneAndCircEasesBend) {
    // Walks the enum by number, so it relies on InOutCirc being the last value and on there being
    // no gaps. An ease added after it would not be reached here.
    for (int e = 0; e <= static_cast<int>(Ease::InOutCirc); ++e) {
        EXPECT_FLOAT_EQ(engine::EaseValue(static_cast<Ease>(e), 0.f), 0.f) << e;
        EXPECT_FLOAT_EQ(engine::EaseValue(static_cast<Ease>(e), 1.f), 1.f) << e;
    }
    EXPECT_LT(engine::EaseValue(Ease::InCirc, 0.5f), 0.5f);
    EXPECT_GT(engine::EaseValue(Ease::OutCirc, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(engine::EaseValue(Ease::InOutCirc, 0.5f), 0.5f);
    EXPECT_EQ(engine::kLibraryDefaultEase, Ease::OutQuad);
}

// Holds a tween and records the frame on which its routine goes on after the wait; -1 means it has
// not got there yet. The test sets tween before it calls Wait.
class AwaitsCompletion : public engine::Component {
public:
    Tween tween;
    int64_t resumedAt = -1;
    engine::Routine Wait() {
        auto done = engine::WaitForCompletion(tween);
        co_await done;
        resumedAt = engine::Time::frameCount();
    }
};

TEST_F(TweenMotionTest, ARoutineWaitsForCompletionOrKill) {
    auto& t = MakeTransform();
    auto& waiter = world.CreateGameObject("waiter").AddComponent<AwaitsCompletion>();
    waiter.tween = Tween::MoveLocalY(t, 1.f, 0.5f);
    waiter.StartRoutine("wait", waiter.Wait());
    Frames(40);
    EXPECT_EQ(waiter.resumedAt, 31);  // completed at frame 30's tween phase

    auto& killed = world.CreateGameObject("killed").AddComponent<AwaitsCompletion>();
    // Five seconds is 300 frames and only 5 are run below, so it is the Kill that ends this wait.
    killed.tween = Tween::MoveLocalY(t, 2.f, 5.f);
    killed.StartRoutine("wait", killed.Wait());
    Frames(3);
    killed.tween.Kill();
    Frames(2);
    EXPECT_GE(killed.resumedAt, 0);  // a killed tween ends the wait
}

TEST_F(TweenMotionTest, ALocalRotationToEulerAnglesTakesTheShortestArc) {
    auto& t = MakeTransform();
    // From 170 to -170, which is the same rotation as 190, is 20 degrees the short way.
    t.localRotation = engine::Quat::Euler({0.f, 170.f, 0.f});
    Tween::RotateLocal(t, Vec3{0.f, -170.f, 0.f}, 0.5f);
    Frames(16);
    // Half way along the 20-degree arc through 180, not the 340-degree one through 0.
    EXPECT_NEAR(std::fabs(t.localRotation.eulerAngles().y), 180.f, 0.5f);
    Frames(16);
    // eulerAngles reports the end as 190 rather than -170, so the expected value is written in
    // that form.
    EXPECT_NEAR(t.localRotation.eulerAngles().y, 190.f, 0.5f);
}

}  // namespace
