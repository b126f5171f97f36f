// The look control: drag and mouse turning with the stored sensitivity, the pitch clamp,
// the first-drag tutorial hook, hiding, poses, and the per-run reset of the process rig.
#include <gtest/gtest.h>

#include "Actors/HiddingPlaceBehaviour.h"
#include "Actors/LookRig.h"
#include "Actors/PlayerController.h"
#include "Actors/SimpleSmoothMouseLook.h"
#include "Flow/GameManager.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

using game::LookRig;
using game::SimpleSmoothMouseLook;

namespace {

// Runs the look component in a world of its own, with a player body linked to a separate rig.
// Input goes in through the virtual input service, and results are read from desiredX (yaw) and
// desiredY (pitch).
class Look : public ::testing::Test {
protected:
    engine::World world;
    SimpleSmoothMouseLook* look = nullptr;
    game::PlayerController* player = nullptr;
    void SetUp() override {
        auto& body = world.CreateGameObject("Player");
        player = &body.AddComponent<game::PlayerController>();
        auto& rig = world.CreateGameObject("LookRig");
        look = &rig.AddComponent<SimpleSmoothMouseLook>();
        look->player = &body.transform();
        // The desktop mouse test below works this 30 into its expected angle.
        look->sensivityValue = 30.f;
        world.Step();  // Start: frame rate, sensitivity
        world.Step();
    }
    // One frame of look delta (dx, dy).
    void Drag(float dx, float dy) {
        // The delta is queued before the step so that the look's update in that same frame can
        // pick it up.
        world.Service<engine::VirtualInput>().AddLook(dx, dy);
        world.Step();
    }
};

TEST_F(Look, PitchStopsAtEightyEightDegreesBothWays) {
    for (int i = 0; i < 30; ++i) Drag(0.f, -100.f);
    EXPECT_FLOAT_EQ(look->desiredY, 88.f);
    // Twice as many drags as before: the pitch now crosses from 88 to -88, 176 degrees, where the
    // first run covered 88.
    for (int i = 0; i < 60; ++i) Drag(0.f, 100.f);
    EXPECT_FLOAT_EQ(look->desiredY, -88.f);
}

TEST_F(Look, DragSignsFollowInvertYAndYawIsNotWrapped) {
    Drag(0.f, 6.f);
    EXPECT_LT(look->desiredY, 0.f);  // positive dy lowers the pitch
    // Back to level first. The inverted drag might otherwise just cancel the first one, and the
    // sign check would see a pitch near zero.
    look->desiredY = 0.f;
    look->invertY = true;
    Drag(0.f, 6.f);
    EXPECT_GT(look->desiredY, 0.f);
    // Enough turning to pass a full circle. The stored yaw keeps growing, while the body's Euler
    // angle is read within one turn, hence the fmod in the comparison below.
    for (int i = 0; i < 100; ++i) Drag(100.f, 0.f);
    EXPECT_GT(look->desiredX, 360.f);
    // The body takes the view's yaw exactly.
    EXPECT_NEAR(player->transform().rotation().eulerAngles().y, std::fmod(look->desiredX, 360.f), 1e-2f);
}

TEST_F(Look, DesktopMouseTurnsTwentyFiveTimesTheAxis) {
    player->mobileInput = false;
    // Measured as a difference, so the test does not depend on the yaw the rig starts with.
    const float before = look->desiredX;
    Drag(1.f, 0.f);
    // One unit of axis gives 25 × 30 / 60 = 12.5 degrees: the mouse factor times the fixture's
    // sensitivity, for one frame at 60 per second.
    EXPECT_NEAR(look->desiredX - before, 25.f * 30.f / 60.f, 1e-4f);
}

// Nothing in the test sets the rate; it has to be in place once the fixture's two steps have run.
TEST_F(Look, TargetFrameRateIsSixty) { EXPECT_EQ(engine::Application::Current().targetFrameRate, 60); }

// Follows one delayed call through its life: pending after the first drag, run about a second
// later, not queued again by a second drag, and queued once more after a new run has begun.
TEST_F(Look, FirstTutorialDragEndsTheLookStepOneSecondLaterOnceAndANewRunArmsItAgain) {
    auto& gmObject = world.CreateGameObject("GameManager");
    auto& gm = gmObject.AddComponent<game::GameManager>();
    gm.tutorialEnabled = true;
    look->OnStartOrbit({});
    EXPECT_TRUE(look->tutorialLookDone());
    EXPECT_TRUE(look->IsInvoking("OnLookAroundOnTutorial"));
    world.Advance(0.9);
    EXPECT_TRUE(look->IsInvoking("OnLookAroundOnTutorial"));
    // Brings the total to 1.05 s, just past the one-second delay; at 0.9 s the call still had to
    // be pending.
    world.Advance(0.15);
    EXPECT_FALSE(look->IsInvoking("OnLookAroundOnTutorial"));
    // The done flag is still set, so this drag must not queue the call again.
    look->OnStartOrbit({});
    EXPECT_FALSE(look->IsInvoking("OnLookAroundOnTutorial"));

    player->InitializeOnStartGame();  // a new run on the same rig
    // The look is not told directly: the player's own initialisation has to reach the rig and
    // clear the flag.
    EXPECT_FALSE(look->tutorialLookDone());
    look->OnStartOrbit({});
    EXPECT_TRUE(look->IsInvoking("OnLookAroundOnTutorial"));
}

TEST_F(Look, LeavingAHidingPlaceKeepsTheYawAndLevelsThePitch) {
    auto& placeObject = world.CreateGameObject("Wardrobe");
    auto& place = placeObject.AddComponent<game::HiddingPlaceBehaviour>();
    auto& view = world.CreateGameObject("View");
    view.transform().setPosition({2.f, 1.f, 2.f});
    // Pitch 20 and yaw 135 differ from each other and from zero, so the checks after leaving can
    // tell which angle was kept and which was levelled.
    view.transform().setRotation(engine::Quat::Euler({20.f, 135.f, 0.f}));
    auto& out = world.CreateGameObject("Out");
    out.transform().setPosition({3.f, 0.f, 3.f});
    place.camPosition = &view;
    place.enemiePositionToDiscover = &out;

    look->OnEnterHiddingPlace(place);
    EXPECT_FALSE(look->canLook);
    EXPECT_FLOAT_EQ(look->transform().position().x, 2.f);
    // A pitch the player might have reached while hidden. Without it, the 0 expected after leaving
    // could be just an untouched starting value.
    look->desiredY = 30.f;
    look->OnExitHiddingPlace(place);
    EXPECT_TRUE(look->canLook);
    EXPECT_FLOAT_EQ(look->desiredY, 0.f);
    EXPECT_NEAR(look->desiredX, 135.f, 1e-3f);
    // Leaving also moves the player's body to the place's enemiePositionToDiscover object, which
    // stands at x 3.
    EXPECT_FLOAT_EQ(player->transform().position().x, 3.f);
}

// The static angle helpers need no rig or world; a small one is built further down for
// CopyTransform alone.
TEST(LookAngles, CheckAngleClampAngleAndCopyTransform) {
    // Angles above 180 become negative by taking off a full turn: 270 - 360 = -90. The value 180
    // itself stays positive.
    const std::vector<std::pair<float, float>> check = {{0.f, 0.f}, {90.f, 90.f}, {180.f, 180.f},
                                                        {270.f, -90.f}, {359.f, -1.f}};
    for (auto [in, out] : check) EXPECT_FLOAT_EQ(LookRig::CheckAngle(in), out) << in;
    // The range -30 to 40 crosses zero, so results below zero come back a full turn higher: -10 is
    // inside the range and returns as 350, and 300, which means -60, is held at -30 and returns as
    // 330.
    EXPECT_FLOAT_EQ(LookRig::ClampAngle(-10.f, -30.f, 40.f), 350.f);
    EXPECT_FLOAT_EQ(LookRig::ClampAngle(300.f, -30.f, 40.f), 330.f);
    EXPECT_FLOAT_EQ(LookRig::ClampAngle(50.f, -30.f, 40.f), 40.f);

    engine::World world;
    auto& rig = world.CreateGameObject("Rig").AddComponent<LookRig>();
    auto& pose = world.CreateGameObject("Pose");
    // Both angles need the signed form: a yaw of 270 has to arrive as -90, and the
    // upright-crossing pitch must stay -15 and not become 345.
    pose.transform().setRotation(engine::Quat::Euler({-15.f, 270.f, 0.f}));
    rig.CopyTransform(pose.transform());
    EXPECT_NEAR(rig.desiredX, -90.f, 1e-3f);
    EXPECT_NEAR(rig.desiredY, -15.f, 1e-3f);

    // A view along a direction: pitch and yaw that rotate +Z onto it.
    const engine::Vec3 dir{1.f, -1.f, 1.f};
    const engine::Vec2 a = LookRig::AnglesOf(dir);
    // The angles are checked by rotating +Z with them rather than by their values, so the test
    // holds AnglesOf to the same convention as Quat::Euler.
    const engine::Vec3 f = engine::Quat::Euler({a.x, a.y, 0.f}) * engine::Vec3{0.f, 0.f, 1.f};
    // The rotated axis has length 1 while dir has length √3, about 1.732, so its components are
    // scaled to about ±0.577 before comparing.
    const float m = dir.magnitude();
    EXPECT_NEAR(f.x, dir.x / m, 1e-4f);
    EXPECT_NEAR(f.y, dir.y / m, 1e-4f);
    EXPECT_NEAR(f.z, dir.z / m, 1e-4f);
}

}  // namespace
