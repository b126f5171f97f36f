/*
 * Checks that Camera::main() follows the cameras' current state with each call: an untagged camera
 * is passed over though it was created first, and a disabled or inactive one gives way to the next
 * tagged camera.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "support/WorldFixture.h"

using engine::Camera;

namespace {

class CameraTest : public testsupport::WorldTest {};

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto& untagged = world.CreateGameObject("Cutscene").AddComponent<Camera>();
    auto& first = world.CreateGameObject("Player").AddComponent<Camera>();
    auto& second = world.CreateGameObject("Spare").AddComponent<Camera>();
    first.gameObject().tag = "MainCamera";
    second.gameObject().tag = "MainCamera";
    (void)untagged;
    EXPECT_EQ(Camera::main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    first.SetEnabled(true);
    // Switching off the object hides the camera just as disabling the component did.
    first.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &second);
    engine::Destroy(second.gameObject());
    EXPECT_EQ(Camera::main(), nullptr);  // marked at once, gone at the end of the frame
}

}  // namespace
