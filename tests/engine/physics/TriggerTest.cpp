/*
 * Checks which trigger callbacks a physics step raises when a ball meets a volume, and which it
 * leaves out. A table drives the main test: each case names one action and one list of expected
 * callbacks per step, and the test looks the action up, runs it, steps the world and compares what
 * was noted. Taking the notes also empties them, so each comparison covers a single step. The
 * remaining tests build their own objects, for static colliders, the order of several pairs, and
 * objects destroyed while they overlap.
 */
#include <functional>
#include <map>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::Vec3;

// A trigger volume "Zone" and a kinematic ball "Ball" (the mover), both listening.
// Each case runs one action before each physics step and expects that step's callbacks.
struct TriggerCase {
    const char* title;
    // Each name must be a key of the action map in the test body.
    std::vector<std::string> actions;               // one per step: "-" does nothing
    // Holds one entry per action, with an empty list for a silent step. The order inside a list
    // counts, because whole vectors are compared.
    std::vector<std::vector<std::string>> expected;  // callbacks of that step
};

// An overlap cut off by disabling or deactivating is forgotten, not paused: when the ball comes
// back inside, the step reports Enter again and Stay only from the step after. If the ball has
// left in the meantime, coming back reports nothing.
const TriggerCase kCases[] = {
    {"enter, stay once per step, exit",
     {"in", "-", "-", "out", "-"},
     {{"Zone:Enter(Ball)", "Ball:Enter(Zone)"},
      {"Zone:Stay(Ball)", "Ball:Stay(Zone)"},
      {"Zone:Stay(Ball)", "Ball:Stay(Zone)"},
      {"Zone:Exit(Ball)", "Ball:Exit(Zone)"},
      {}}},
    {"disabling the collider inside raises no exit; re-enabling raises an enter",
     {"in", "disable", "-", "enable", "-"},
     {{"Zone:Enter(Ball)", "Ball:Enter(Zone)"}, {}, {}, {"Zone:Enter(Ball)", "Ball:Enter(Zone)"},
      {"Zone:Stay(Ball)", "Ball:Stay(Zone)"}}},
    {"deactivating the object inside raises no exit; reactivating raises an enter",
     {"in", "deactivate", "activate"},
     {{"Zone:Enter(Ball)", "Ball:Enter(Zone)"}, {}, {"Zone:Enter(Ball)", "Ball:Enter(Zone)"}}},
    {"disabling the volume inside raises no exit",
     {"in", "disableZone", "out", "enableZone"},
     {{"Zone:Enter(Ball)", "Ball:Enter(Zone)"}, {}, {}, {}}},
    {"destroying the mover inside raises nothing more",
     {"in", "destroy", "-"},
     {{"Zone:Enter(Ball)", "Ball:Enter(Zone)"}, {}, {}}},
    {"leaving while disabled raises nothing",
     {"in", "disable", "out", "enable", "in"},
     {{"Zone:Enter(Ball)", "Ball:Enter(Zone)"}, {}, {}, {}, {"Zone:Enter(Ball)", "Ball:Enter(Zone)"}}},
    {"nothing advances at time scale 0",
     {"pauseIn", "resume"},
     {{}, {"Zone:Enter(Ball)", "Ball:Enter(Zone)"}}},
    {"ignored layers do not meet",
     {"ignoreLayers", "in", "restoreLayers"},
     {{}, {}, {"Zone:Enter(Ball)", "Ball:Enter(Zone)"}}},
    {"an ignored pair does not meet until restored",
     {"ignorePair", "in", "restorePair"},
     {{}, {}, {"Zone:Enter(Ball)", "Ball:Enter(Zone)"}}},
};

class Triggers : public PhysicsTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(Triggers, FollowTheRules) {
    const TriggerCase& c = GetParam();
    auto& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto& ball = Ball("Ball", {10, 0, 0}, 0.25f);
    // The volume stays on layer 0, so the pair of layers 0 and 9 is the one that the layer actions
    // switch off and on.
    ball.gameObject().layer = 9;
    Listen(zone.gameObject());
    Listen(ball.gameObject());
    Steps(2);  // the first frame has no time, the second is a plain step
    ASSERT_TRUE(Take().empty());

    engine::Ref<engine::Collider> ballRef(&ball);
    // The lambdas hold references to this run's zone, ball and world, so the map is built anew for
    // each case.
    std::map<std::string, std::function<void()>> act = {
        {"-", [] {}},
        {"in", [&] { ball.transform().localPosition = {0, 0, 0}; }},
        {"out", [&] { ballRef->transform().localPosition = {10, 0, 0}; }},
        {"disable", [&] { ball.SetEnabled(false); }},
        {"enable", [&] { ball.SetEnabled(true); }},
        {"deactivate", [&] { ball.gameObject().SetActive(false); }},
        {"activate", [&] { ball.gameObject().SetActive(true); }},
        {"disableZone", [&] { zone.SetEnabled(false); }},
        {"enableZone", [&] { zone.SetEnabled(true); }},
        {"destroy", [&] { engine::Destroy(ball.gameObject()); }},
        {"pauseIn", [&] { world.time().timeScale = 0; ball.transform().localPosition = {0, 0, 0}; }},
        {"resume", [&] { world.time().timeScale = 1; }},
        {"ignoreLayers", [&] { engine::Physics::IgnoreLayerCollision(0, 9); }},
        {"restoreLayers", [&] { engine::Physics::IgnoreLayerCollision(0, 9, false); }},
        {"ignorePair", [&] { engine::Physics::IgnoreCollision(zone, ball); }},
        {"restorePair", [&] { engine::Physics::IgnoreCollision(zone, ball, false); }},
    };
    // The loop indexes both lists with the same counter, so a shorter expected list would be read
    // past its end.
    ASSERT_EQ(c.actions.size(), c.expected.size());
    for (size_t i = 0; i < c.actions.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i) + ": " + c.actions[i]);
        // An action name missing from the map makes at() throw, which fails the test instead of
        // skipping the step.
        act.at(c.actions[i])();
        world.Step();
        EXPECT_EQ(Take(), c.expected[i]);
    }
}

// Test names may not hold spaces or punctuation, so each such character becomes an underscore:
// "ignored layers do not meet" turns into ignored_layers_do_not_meet. Names must also be unique,
// so two titles may not differ in punctuation alone.
INSTANTIATE_TEST_SUITE_P(Cases, Triggers, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.title;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST_F(PhysicsTest, StaticCollidersInAVolumeRaiseNothing) {
    auto& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    Listen(zone.gameObject());
    // The rock lies wholly inside the volume, so silence cannot come from a missing overlap.
    Box("Rock", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    Steps(4);
    EXPECT_TRUE(Take().empty());
}

// B is made before A, while A listens before B. The expected order, B's pair and then A's,
// therefore follows neither the names nor the order of listening. A and B also overlap each other
// and report nothing.
TEST_F(PhysicsTest, PairsReportInObjectIdOrderSmallerSideFirst) {
    // The ball is made before the volumes, so it is called first in each pair.
    auto& ball = Ball("Ball", {10, 0, 0}, 0.25f);
    auto& b = Box("B", {0, 0, 0}, {2, 2, 2}, true);
    auto& a = Box("A", {0, 0, 0}, {2, 2, 2}, true);
    Listen(ball.gameObject());
    Listen(a.gameObject());
    Listen(b.gameObject());
    Steps(2);
    ball.transform().localPosition = {0, 0, 0};
    world.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Ball:Enter(B)", "B:Enter(Ball)", "Ball:Enter(A)", "A:Enter(Ball)"}));
}

TEST_F(PhysicsTest, ScenesUnloadingRaiseNothing) {
    auto& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto& ball = Ball("Ball", {0, 0, 0}, 0.25f);
    Listen(zone.gameObject());
    Listen(ball.gameObject());
    Steps(3);
    // Throws away the callbacks of the ball starting inside, so the final check sees only what
    // follows the two Destroy calls.
    Take();
    engine::Destroy(zone.gameObject());
    engine::Destroy(ball.gameObject());
    world.Step();
    world.Step();
    EXPECT_TRUE(Take().empty());
}

}  // namespace
}  // namespace physics_test
