/*
 * Steps a world frame by frame and checks on which frame tweens start, move, complete or end, and
 * what value they leave behind. Making a tween does not move it; the world's tween phase, which
 * runs after Update and the routine pass, moves it and runs its completion callback. The expected
 * numbers follow from one rule: frame n reads n/60 s, so a new world needs n + 1 frames to reach
 * that time, hence Frames(31) for half a second. Other tests cover the ease functions and the
 * design-time component.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "support/WorldFixture.h"

using engine::Ease;
using engine::Tween;
using engine::Vec3;

namespace {

class TweenTest : public testsupport::WorldTest {
protected:
    engine::ui::Image& MakeImage(float alpha = 0.f) {
        auto& go = world.CreateGameObject("image");
        auto& image = go.AddComponent<engine::ui::Image>();
        image.setAlpha(alpha);
        return image;
    }
    int64_t frame() const { return world.time().frameCount; }
};

// Starts a tween from its Update at a given frame, as game code does.
class StartsTweenInUpdate : public engine::Component {
public:
    int64_t atFrame = 0;
    float duration = 0.5f;
    engine::ui::Image* image = nullptr;
    // Stays -1 until the callback has run. Update reads it right after the starting call, which
    // tells a completion inside that call from a later one.
    int64_t completedAt = -1;
    bool completedInsideCall = false;
    void Update() override {
        if (engine::Time::frameCount() != atFrame) return;
        Tween::Alpha(*image, 1.f, duration).OnComplete([this] { completedAt = engine::Time::frameCount(); });
        completedInsideCall = completedAt >= 0;
    }
};

TEST_F(TweenTest, CompletesOnTheExactFrameForDurationAndDelay) {
    struct Case {
        float duration, delay;
        int64_t frame;
    };
    // Made before frame 0, whose clock reads 0; frame n reads n/60 s.
    for (Case c : {Case{0.5f, 0.f, 30}, Case{0.2f, 0.f, 12}, Case{0.5f, 1.f, 90}, Case{0.f, 0.f, 0}, Case{0.f, 0.25f, 15}}) {
        // A new world for each case, so its frame count starts at 0 and the expected frame is
        // (duration + delay) * 60, as in (0.5 + 1) * 60 = 90.
        engine::World w;
        auto& image = w.CreateGameObject("i").AddComponent<engine::ui::Image>();
        image.setAlpha(0.f);
        int64_t done = -1;
        Tween t = Tween::Alpha(image, 1.f, c.duration).SetDelay(c.delay).OnComplete([&] { done = w.time().frameCount; });
        for (int i = 0; i < 200 && done < 0; ++i) {
            w.Step();
            if (done < 0) {
                EXPECT_TRUE(t.active());
            }
        }
        // The 0.2 s case is sensitive to rounding: 0.2f as a double is about 0.200000003, slightly
        // above 12/60, so a bare comparison in double would finish on frame 13.
        EXPECT_EQ(done, c.frame) << "duration " << c.duration << " delay " << c.delay;
        EXPECT_FLOAT_EQ(image.alpha(), 1.f);
        EXPECT_FALSE(t.active());
    }
}

TEST_F(TweenTest, DelayHoldsTheValueThenStartsFromTheValueAtThatMoment) {
    auto& image = MakeImage(0.2f);
    Tween::Alpha(image, 1.f, 1.f).SetDelay(0.5f);
    Frames(30);  // frames 0..29: still in the delay
    EXPECT_FLOAT_EQ(image.alpha(), 0.2f);
    image.setAlpha(0.f);  // changed during the delay: the tween starts from here
    Frames(31);           // through frame 60: 0.5 s into the tween
    // The delay ends at frame 30, and frame 60 is half of the 1 s fade: 0 + 0.5 * 1 = 0.5. A start
    // value taken when the tween was made would give 0.2 + 0.5 * 0.8 = 0.6.
    EXPECT_NEAR(image.alpha(), 0.5f, 1e-5);
}

TEST_F(TweenTest, TweenMadeInUpdateCountsFromItsOwnFrame) {
    auto& image = MakeImage();
    auto& starter = world.CreateGameObject("starter").AddComponent<StartsTweenInUpdate>();
    starter.atFrame = 5;
    starter.image = &image;
    Frames(40);
    // Made at frame 5 and lasting 0.5 s, which is 30 frames, so 5 + 30 = 35.
    EXPECT_EQ(starter.completedAt, 35);
    EXPECT_FALSE(starter.completedInsideCall);
}

TEST_F(TweenTest, NoCompletionInsideTheStartingCall) {
    auto& image = MakeImage();
    auto& starter = world.CreateGameObject("starter").AddComponent<StartsTweenInUpdate>();
    starter.atFrame = 3;
    starter.duration = 0.f;
    starter.image = &image;
    bool done = false;
    // This one is made before the first frame, the starter's from inside a frame. Both last 0 s,
    // the case most likely to complete within the starting call.
    Tween::Alpha(image, 0.5f, 0.f).OnComplete([&] { done = true; });
    EXPECT_FALSE(done);
    EXPECT_FLOAT_EQ(image.alpha(), 0.f);
    Frames(4);
    EXPECT_TRUE(done);
    // Made from Update: completes at that frame's tween phase, never inside the call.
    EXPECT_EQ(starter.completedAt, 3);
    EXPECT_FALSE(starter.completedInsideCall);
}

// A tween made during the tween phase is left for the next frame's phase. A chain of zero-length
// tweens thus advances one link per frame, here on frames 0 and 1, and cannot keep a single frame
// busy without end.
TEST_F(TweenTest, TweenMadeInACompletionWaitsForTheNextFrame) {
    auto& image = MakeImage();
    std::vector<int64_t> done;
    Tween::Alpha(image, 0.5f, 0.f).OnComplete([&] {
        done.push_back(frame());
        Tween::Alpha(image, 1.f, 0.f).OnComplete([&] { done.push_back(frame()); });
    });
    Frames(3);
    EXPECT_EQ(done, (std::vector<int64_t>{0, 1}));
    EXPECT_FLOAT_EQ(image.alpha(), 1.f);
}

TEST(Ease, ValuesAtQuarterPointsAndEnds) {
    struct Case {
        Ease ease;
        float at25, at50, at75;
    };
    // The sine and cosine of 45 degrees. InSine and OutSine turn progress into an angle of t * 90
    // degrees, so their middles are 1 - s and s.
    const float s = std::sqrt(0.5f);
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.5f, 0.75f},
        {Ease::InQuad, 0.0625f, 0.25f, 0.5625f},
        {Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
        {Ease::InOutQuad, 0.125f, 0.5f, 0.875f},
        {Ease::InCubic, 0.015625f, 0.125f, 0.421875f},
        {Ease::OutCubic, 0.578125f, 0.875f, 0.984375f},
        {Ease::InOutCubic, 0.0625f, 0.5f, 0.9375f},
        {Ease::InSine, 1.f - std::cos(0.125f * 3.14159265f), 1.f - s, 1.f - std::cos(0.375f * 3.14159265f)},
        {Ease::OutSine, std::sin(0.125f * 3.14159265f), s, std::sin(0.375f * 3.14159265f)},
        {Ease::InOutSine, 0.5f * (1.f - s), 0.5f, 0.5f * (1.f + s)},
        {Ease::InOutQuart, 0.03125f, 0.5f, 0.96875f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::EnumName(c.ease)));
        EXPECT_NEAR(engine::EaseValue(c.ease, 0.25f), c.at25, 1e-5);
        EXPECT_NEAR(engine::EaseValue(c.ease, 0.5f), c.at50, 1e-5);
        EXPECT_NEAR(engine::EaseValue(c.ease, 0.75f), c.at75, 1e-5);
    }
    // Takes the names from the enum's own table, so an ease added there is checked without
    // touching this loop. Input outside 0 to 1 must give the end values exactly, as with -3 and 7.
    for (const std::string& name : engine::EnumInfoOf<Ease>().names) {
        Ease e = *engine::EnumParse<Ease>(name);
        SCOPED_TRACE(name);
        EXPECT_EQ(engine::EaseValue(e, 0.f), 0.f);
        EXPECT_EQ(engine::EaseValue(e, 1.f), 1.f);
        EXPECT_EQ(engine::EaseValue(e, -3.f), 0.f);
        EXPECT_EQ(engine::EaseValue(e, 7.f), 1.f);
    }
}

TEST_F(TweenTest, EaseShapesTheTweenedValue) {
    auto& image = MakeImage();
    Tween::Alpha(image, 1.f, 1.f).SetEase(Ease::OutQuad);
    Frames(31);  // frame 30: half way
    // OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75.
    EXPECT_NEAR(image.alpha(), 0.75f, 1e-5);
}

TEST_F(TweenTest, KilledTweensNeverComplete) {
    auto& image = MakeImage();
    auto& other = MakeImage();
    int completions = 0;
    auto count = [&] { ++completions; };

    Tween a = Tween::Alpha(image, 1.f, 1.f).OnComplete(count);
    Tween b = Tween::Alpha(other, 1.f, 1.f).OnComplete(count);
    Frames(31);
    EXPECT_TRUE(Tween::IsTweening(image));
    EXPECT_EQ(Tween::Kill(image), 1);
    EXPECT_FALSE(Tween::IsTweening(image));
    EXPECT_TRUE(Tween::IsTweening(other));  // other targets are untouched
    const float held = image.alpha();
    // Runs through frame 90, past frame 60 where both tweens were due to finish, so a fade still
    // running on image would have moved it off the held value.
    Frames(60);
    EXPECT_FALSE(a.active());
    EXPECT_FLOAT_EQ(image.alpha(), held);
    EXPECT_EQ(completions, 1);  // only b's

    // complete=true snaps to the end value, still without the callback.
    Tween c = Tween::Alpha(image, 0.f, 1.f).OnComplete(count);
    Frames(10);
    EXPECT_EQ(Tween::Kill(image, true), 1);
    EXPECT_FLOAT_EQ(image.alpha(), 0.f);
    // Through the handle, including a tween still waiting out its delay.
    Tween d = Tween::Alpha(image, 1.f, 0.f).SetDelay(1.f).OnComplete(count);
    // The delay would end 60 frames on. The 90 frames below go well past it, so a tween that
    // survived would set alpha to 1 and raise the count.
    d.Kill();
    Frames(90);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(image.alpha(), 0.f);
    EXPECT_EQ(world.Service<engine::TweenManager>().activeCount(), 0u);
}

TEST_F(TweenTest, AKillFromInsideACompletionStopsTheLaterTween) {
    auto& image = MakeImage();
    auto& other = MakeImage();
    bool laterDone = false;
    // Made first, so it is handled first. Both tweens are due on frame 0 and the kill comes in the
    // middle of that phase, so the manager must notice it before it moves or completes the next
    // tween.
    Tween::Alpha(image, 1.f, 0.f).OnComplete([&] { Tween::Kill(other); });
    Tween::Alpha(other, 1.f, 0.f).OnComplete([&] { laterDone = true; });
    Frames(2);
    EXPECT_FALSE(laterDone);
    EXPECT_FLOAT_EQ(other.alpha(), 0.f);
}

TEST_F(TweenTest, AtTimeScaleZeroScaledTweensHoldAndUnscaledGoOn) {
    auto& scaledImage = MakeImage();
    auto& unscaledGroup = world.CreateGameObject("group").AddComponent<engine::ui::CanvasGroup>();
    unscaledGroup.alpha = 0.f;
    int64_t unscaledDone = -1;
    bool scaledDone = false;
    engine::Time::setTimeScale(0.f);
    Tween scaled = Tween::Alpha(scaledImage, 1.f, 0.5f).OnComplete([&] { scaledDone = true; });
    Tween::Alpha(unscaledGroup, 1.f, 0.5f).SetUpdate(true).OnComplete([&] { unscaledDone = frame(); });
    Frames(120);
    EXPECT_EQ(unscaledDone, 30);
    EXPECT_FLOAT_EQ(unscaledGroup.alpha, 1.f);
    EXPECT_FALSE(scaledDone);
    EXPECT_TRUE(scaled.active());
    EXPECT_FLOAT_EQ(scaledImage.alpha(), 0.f);
    engine::Time::setTimeScale(1.f);
    Frames(31);
    EXPECT_TRUE(scaledDone);
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenSilently) {
    auto& image = MakeImage();
    auto& mover = world.CreateGameObject("mover");
    auto& labelObject = world.CreateGameObject("label");
    auto& label = labelObject.AddComponent<engine::ui::Label>();
    auto& owner = world.CreateGameObject("owner");
    int completions = 0;
    float lastValue = -1.f;
    auto count = [&] { ++completions; };
    Tween ta = Tween::Alpha(image, 1.f, 1.f).OnComplete(count);
    Tween tm = Tween::Move(mover.transform(), Vec3{1, 2, 3}, 1.f).OnComplete(count);
    Tween tl = Tween::Alpha(label, 1.f, 1.f).OnComplete(count);
    // A value tween has no object of its own; SetTarget ties it to owner, so destroying owner ends
    // it like the others.
    Tween tf = Tween::Float(0.f, 1.f, 1.f, [&](float v) { lastValue = v; }).SetTarget(owner).OnComplete(count);
    Frames(10);
    engine::Destroy(image.gameObject());
    engine::Destroy(mover);
    engine::Destroy(label);  // the component only
    engine::Destroy(owner);
    // Taken before the next tween phase, so even one more changed value after Destroy would be
    // caught.
    const float valueAtDestroy = lastValue;
    Frames(1);  // the tween phase sees them being destroyed; the destroy queue frees them
    Frames(90);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(ta.active() || tm.active() || tl.active() || tf.active());
    EXPECT_FLOAT_EQ(lastValue, valueAtDestroy);
    EXPECT_EQ(world.Service<engine::TweenManager>().activeCount(), 0u);
}

TEST_F(TweenTest, TransformTweensReachTheirEnds) {
    auto& parent = world.CreateGameObject("parent");
    parent.transform().localPosition = {10, 0, 0};
    auto& child = world.CreateGameObject("child");
    // With false the child keeps its local zero position, so it starts at world x = 10. The
    // world-space move passes 5 half way and ends at 0, which under this parent is local x = -10.
    child.transform().SetParent(&parent.transform(), false);
    auto& other = world.CreateGameObject("other");

    Tween::Move(child.transform(), Vec3{0, 1, 0}, 1.f);  // world position
    Tween::MoveLocal(other.transform(), Vec3{0, 0, 4}, 1.f);
    Tween::RotateLocal(other.transform(), engine::Quat::Euler({0, 90, 0}), 1.f);
    Tween::Scale(other.transform(), Vec3{2, 2, 2}, 1.f);
    Frames(31);
    EXPECT_NEAR(child.transform().position().x, 5.f, 1e-4);
    EXPECT_NEAR(other.transform().localPosition.z, 2.f, 1e-4);
    EXPECT_NEAR(other.transform().localEulerAngles().y, 45.f, 1e-3);
    EXPECT_NEAR(other.transform().localScale.x, 1.5f, 1e-5);
    Frames(30);
    const Vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, 0.f, 1e-4);
    EXPECT_NEAR(p.y, 1.f, 1e-4);
    EXPECT_NEAR(child.transform().localPosition.x, -10.f, 1e-4);
    EXPECT_EQ(other.transform().localPosition, (Vec3{0, 0, 4}));
    EXPECT_NEAR(other.transform().localEulerAngles().y, 90.f, 1e-3);
    EXPECT_EQ(other.transform().localScale, (Vec3{2, 2, 2}));
}

TEST_F(TweenTest, YoyoLoopsPlayBackAndEndWhereTheyBegan) {
    std::vector<float> seen;
    bool done = false;
    // Two loops of 1 s, forward then back, put the end at frame 120 with value 0. OnComplete waits
    // for the last loop, so done is still false at frame 90.
    Tween::Float(0.f, 1.f, 1.f, [&](float v) { seen.push_back(v); }).SetLoops(2, engine::TweenLoop::Yoyo).OnComplete([&] {
        done = true;
    });
    Frames(91);  // frame 90: 1.5 s, half way back
    EXPECT_NEAR(seen.back(), 0.5f, 1e-5);
    EXPECT_FALSE(done);
    Frames(30);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(seen.back(), 0.f);
}

// Waits by polling the tween's handle. The lambda keeps its own copy of the handle, and resumedAt
// stays -1 until the wait is over.
class WaitsForTween : public engine::Component {
public:
    Tween tween;
    int64_t resumedAt = -1;
    engine::Routine Wait() {
        // Built in its own statement: g++ 12 destroys a lambda temporary made inside
        // a co_await expression twice.
        auto wait = engine::WaitWhile([t = tween] { return t.active(); });
        co_await wait;
        resumedAt = engine::Time::frameCount();
    }
};

TEST_F(TweenTest, RoutineCanWaitForATween) {
    auto& image = MakeImage();
    auto& waiter = world.CreateGameObject("waiter").AddComponent<WaitsForTween>();
    waiter.tween = Tween::Alpha(image, 1.f, 0.5f);
    waiter.StartRoutine("wait", waiter.Wait());
    Frames(40);
    // The tween completes at frame 30's tween phase, after the routine pass.
    EXPECT_EQ(waiter.resumedAt, 31);
}

TEST_F(TweenTest, DesignTimeTweenPlaysAndRestartsFromTheBeginning) {
    auto& go = world.CreateGameObject("pulse");
    auto& image = go.AddComponent<engine::ui::Image>();
    // Neither the start nor the end value, so a reading of 0 after the first frame shows that
    // fromValue was applied.
    image.setAlpha(0.7f);
    auto& anim = go.AddComponent<engine::TweenAnimation>();
    anim.kind = engine::TweenAnimation::Kind::Alpha;
    anim.fromValue = 0.f;
    anim.toValue = 1.f;
    anim.duration = 1.f;
    anim.delay = 0.5f;
    anim.ease = Ease::Linear;
    Frames(1);  // Start (frame 0) makes the tween and shows the start value
    EXPECT_FLOAT_EQ(image.alpha(), 0.f);
    Frames(60);  // frame 60: 0.5 s into the fade
    EXPECT_NEAR(image.alpha(), 0.5f, 1e-5);

    // Returns how many tweens it restarted, and the start value shows again before another frame
    // runs. Restarted after frame 60, the tween is in its delay until frame 90 and ends at frame
    // 150: 1 + 0.5 + 1 = 2.5 s.
    EXPECT_EQ(engine::RestartDesignTimeTweens(go), 1);
    EXPECT_FLOAT_EQ(image.alpha(), 0.f);
    EXPECT_EQ(world.Service<engine::TweenManager>().activeCount(), 1u);  // the old one is gone
    Frames(30);
    EXPECT_FLOAT_EQ(image.alpha(), 0.f);  // the delay comes again
    Frames(60);
    EXPECT_FLOAT_EQ(image.alpha(), 1.f);
    EXPECT_FALSE(anim.tween().active());
}

TEST_F(TweenTest, DesignTimeTweenIsDescribedForSceneData) {
    const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find("TweenAnimation");
    ASSERT_NE(info, nullptr);
    // The fields are looked up as strings, so a name that no longer matches still compiles and
    // fails here when the test runs.
    for (const char* field : {"kind", "fromValue", "toValue", "fromVector", "toVector", "duration", "delay", "ease", "loop"})
        EXPECT_NE(info->FindField(field), nullptr) << field;
    EXPECT_NE(info->FindMethod("Restart"), nullptr);
}

}  // namespace
