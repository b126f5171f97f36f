/*
 * Feeds look, key and joystick values into a world's VirtualInput and checks what a component
 * reads through the static Input calls during its Update. Each value is set between frames and
 * becomes visible when the next frame starts. Look movement and key presses then vanish after one
 * frame, while the joystick and held keys stay until changed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "support/WorldFixture.h"

using engine::Input;
using engine::Vec2;

namespace {

// Reads the inputs in its Update, as game code does.
class Reader : public engine::Component {
public:
    Vec2 look, stick;
    bool keyDown = false, key = false;
    void Update() override {
        look = Input::lookDelta();
        stick = Input::joystick();
        keyDown = Input::GetKeyDown("Escape");
        key = Input::GetKey("Escape");
    }
};

class InputTest : public testsupport::WorldTest {
protected:
    engine::VirtualInput& input = world.Service<engine::VirtualInput>();
    Reader* reader = nullptr;
    void SetUp() override {
        reader = &world.CreateGameObject("Reader").AddComponent<Reader>();
        // Runs the reader once with no input, so each test starts from a component that is already
        // updating.
        Frames(1);
    }
};

TEST_F(InputTest, PerFrameInputsLastOneFrameAndHeldOnesStay) {
    input.AddLook(3, -2);
    input.AddLook(1, 0);  // adds up until the next frame
    input.PressKey("Escape");
    // Each axis is limited to -1..1 by itself: 0.5 passes and -2 becomes -1.
    input.SetJoystick(0.5f, -2.f);
    EXPECT_EQ(input.lookDelta(), (Vec2{0, 0}));  // nothing before the frame starts
    Frames(1);
    EXPECT_EQ(reader->look, (Vec2{4, -2}));
    EXPECT_TRUE(reader->keyDown);
    EXPECT_TRUE(reader->key);
    EXPECT_EQ(reader->stick, (Vec2{0.5f, -1.f}));  // clamped
    Frames(1);
    EXPECT_EQ(reader->look, (Vec2{0, 0}));
    EXPECT_FALSE(reader->keyDown);
    // PressKey is a tap, so even the held state ends after its one frame, unlike SetKeyHeld below.
    EXPECT_FALSE(reader->key);
    EXPECT_EQ(reader->stick, (Vec2{0.5f, -1.f}));  // stays until set again

    input.SetKeyHeld("Escape", true);
    Frames(1);
    EXPECT_TRUE(reader->keyDown);
    EXPECT_TRUE(reader->key);
    Frames(3);
    EXPECT_FALSE(reader->keyDown);
    EXPECT_TRUE(reader->key);
    input.SetKeyHeld("Escape", false);
    Frames(1);
    EXPECT_FALSE(reader->key);
    EXPECT_FALSE(Input::GetKey("escape"));  // names are exact

    // Values that are not numbers read as nothing.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Only the bad component is dropped: x reads 0 while y keeps its 0.25.
    input.SetJoystick(nan, 0.25f);
    input.AddLook(nan, std::numeric_limits<float>::infinity());
    Frames(1);
    EXPECT_EQ(reader->stick, (Vec2{0, 0.25f}));
    EXPECT_EQ(reader->look, (Vec2{0, 0}));
}

}  // namespace
