// The animated-action authoring aid: snapping to an action's points and back.
#include <gtest/gtest.h>

#include <cmath>

#include "Flow/CutSceneHelper.h"
#include "World/UseAnimationAction.h"
#include "engine/core/GameObject.h"
#include "support/WorldFixture.h"

using engine::Vec3;

namespace {

// Checks that a camera can be snapped to an animated action's start and end points for a preview
// and then put back. The fixture places the helper on the middle one of three root objects, and
// MakeAction builds an inactive action whose reverse animation swaps the forward one's points.
// Init must run before the preview, because EndCutScene restores the pose and sibling place it
// recorded. Poses that went through rotations and parent changes are compared here to within 1e-4
// per axis.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class CutSceneHelperTest : public testsupport::WorldTest {
protected:
    // Creation order gives the camera sibling index 1, so a restore that put it first or last
    // would be noticed. The camera must also be declared before helper, which is initialised from
    // it.
    engine::GameObject& first = world.CreateGameObject("first");
    engine::GameObject& camera = world.CreateGameObject("camera");
    engine::GameObject& last = world.CreateGameObject("last");
    game::CutSceneHelper& helper = camera.AddComponent<game::CutSceneHelper>();

    game::UseAnimationAction& MakeAction() {
        auto& actionObject = world.CreateGameObject("window");
        auto& action = actionObject.AddComponent<game::UseAnimationAction>();
        auto& start = world.CreateGameObject("start");
        start.transform().localPosition = {5.f, 0.f, 2.f};
        start.transform().setLocalEulerAngles({0.f, 90.f, 0.f});
        auto& end = world.CreateGameObject("end");
        end.transform().localPosition = {6.f, 1.f, 4.f};
        end.transform().setLocalEulerAngles({10.f, 45.f, 0.f});
        action.forwardAnimation.startPoint = &start;
        action.forwardAnimation.endPoint = &end;
        action.reverseAnimation.startPoint = &end;
        action.reverseAnimation.endPoint = &start;
        // Switched off last, so the test can see the preview turn it on and the ending turn it off
        // again.
        actionObject.SetActive(false);
        return action;
    }
};

TEST_F(CutSceneHelperTest, EndingReturnsToThePoseAndPlaceRecordedByInit) {
    auto& action = MakeAction();
    helper.cutscene = &action;
    camera.transform().localPosition = {1.f, 2.f, 3.f};
    camera.transform().setLocalEulerAngles({0.f, 30.f, 0.f});
    // Read back from the rotation instead of reusing the angles set above, so both sides of the
    // final comparison go through the same conversion.
    const Vec3 euler = camera.transform().rotation().eulerAngles();
    helper.Init();
    EXPECT_EQ(helper.siblingIndex, 1);
    helper.StartCutScene();
    EXPECT_TRUE(action.gameObject().activeSelf());

    helper.SetForwardEndPosition();
    // The camera hangs under the start point even when it stands at the end, so its local offset
    // is in the start point's frame.
    EXPECT_EQ(camera.transform().parent(), &action.forwardAnimation.startPoint->transform());
    ExpectNear(camera.transform().position(), {6.f, 1.f, 4.f});
    helper.SetForwardStartPosition();
    ExpectNear(camera.transform().position(), {5.f, 0.f, 2.f});

    helper.EndCutScene();
    EXPECT_EQ(camera.transform().parent(), nullptr);
    EXPECT_EQ(camera.transform().GetSiblingIndex(), 1);
    ExpectNear(camera.transform().position(), {1.f, 2.f, 3.f});
    ExpectNear(camera.transform().rotation().eulerAngles(), euler);
    EXPECT_FALSE(action.gameObject().activeSelf());  // inactive before the preview
    EXPECT_FALSE(helper.cutSceneStarted);
}

TEST_F(CutSceneHelperTest, SnappingWithoutDataOnlyZeroesTheFramesOrRefuses) {
    camera.transform().localPosition = {1.f, 2.f, 3.f};
    // Non-zero values, so that the reset to zero can be seen.
    helper.startLocalPosition = helper.endLocalForward = {1.f, 1.f, 1.f};
    helper.SetForwardEndPosition();
    EXPECT_EQ(helper.startLocalPosition, Vec3{});
    EXPECT_EQ(helper.endLocalForward, Vec3{});
    EXPECT_EQ(camera.transform().position(), (Vec3{1.f, 2.f, 3.f}));

    auto& action = MakeAction();
    // The reverse start is still set here; the missing forward end alone is enough for the snap to
    // be refused, with no move and no new parent.
    action.forwardAnimation.endPoint = nullptr;
    helper.cutscene = &action;
    helper.SetReverseStartPosition();
    EXPECT_EQ(camera.transform().parent(), nullptr);
    EXPECT_EQ(camera.transform().position(), (Vec3{1.f, 2.f, 3.f}));
}

}  // namespace
