#pragma once
// Virtual inputs of a run: what the headless driver (or, later, a device layer) has
// set. Inputs given between frames, or during a frame, take effect at the next
// frame's input phase (the first thing a frame does) and are then stable for the
// whole frame:
//   - the joystick axes (x, y in −1..1) stay until set again;
//   - the look delta (screen units) is the sum of what was given since the previous
//     input phase, for that one frame; the next frame reads (0, 0) unless given more;
//   - a pressed key reads as down (GetKeyDown) and held (GetKey) for one frame;
//     a key set held reads as held until released, and as down in its first frame.
//   - the axes "Horizontal" and "Vertical" (−1..1) stay until set again; "Mouse X" and
//     "Mouse Y" are, like the look delta, the sum given since the previous input
//     phase; any other axis name reads 0;
//   - the cursor lock is what game code last asked for; a window applies it.
// Key names are compared exactly ("Escape", "Space", "W").
//
// Game code reads through the static Input facade; the driver writes through
// VirtualInput (World::Service<VirtualInput>()).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class World;

class VirtualInput {
public:
    explicit VirtualInput(World& world);
    ~VirtualInput();
    VirtualInput(const VirtualInput&) = delete;
    VirtualInput& operator=(const VirtualInput&) = delete;

    // ---- Driver side (effective at the next input phase)
    // Values outside −1..1 are clamped; NaN reads as 0.
    void SetJoystick(float x, float y);
    void AddLook(float dx, float dy);
    void PressKey(std::string_view name);
    void SetKeyHeld(std::string_view name, bool held);
    // "Horizontal" / "Vertical" are set; "Mouse X" / "Mouse Y" add up. Other names are ignored.
    void SetAxis(std::string_view name, float value);
    void AddAxis(std::string_view name, float delta);

    // ---- Game side (this frame)
    Vec2 joystick() const { return joystick_; }
    Vec2 lookDelta() const { return look_; }
    bool GetKey(std::string_view name) const;
    bool GetKeyDown(std::string_view name) const;
    float GetAxis(std::string_view name) const;
    bool cursorLocked() const { return cursorLocked_; }
    void SetCursorLocked(bool locked) { cursorLocked_ = locked; }

    // The frame's input phase (hooked on Phase::Input).
    void BeginFrame();

private:
    static bool Has(const std::vector<std::string>& list, std::string_view name);
    static int AxisIndex(std::string_view name);  // −1 for an unknown axis

    World& world_;
    int hook_ = 0;
    Vec2 joystick_, pendingJoystick_;
    Vec2 look_, pendingLook_;
    std::vector<std::string> held_, down_;              // this frame
    std::vector<std::string> pendingHeld_, pendingTaps_;  // set since the last input phase
    float axes_[4] = {}, pendingAxes_[4] = {};  // Horizontal, Vertical, Mouse X, Mouse Y
    bool cursorLocked_ = false;
};

// The current world's virtual inputs, for game code.
struct Input {
    static Vec2 joystick();
    static Vec2 lookDelta();
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static float GetAxis(std::string_view name);
    // Locks (and hides) the cursor while the view follows the mouse.
    static void SetCursorLocked(bool locked);
};

}  // namespace engine
