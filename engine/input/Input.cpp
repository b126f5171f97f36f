/*
 * Buffers input so that game code sees one unchanging state per frame. The driver's calls write
 * pending values, BeginFrame moves them into the current ones at the input phase, and the getters
 * read only the current ones. Joystick, movement axes and held keys carry over to later frames,
 * while look, mouse axes and taps are used up by one.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace engine {

namespace {
float Axis(float v) { return std::isnan(v) ? 0.f : Clamp(v, -1.f, 1.f); }
// Infinity becomes 0 here, whereas Axis limits it to the range; a single infinite delta would
// otherwise spoil the whole frame's sum.
float Finite(float v) { return std::isfinite(v) ? v : 0.f; }
}  // namespace

VirtualInput::VirtualInput(World& world) : world_(world) {
    held_.reserve(8), down_.reserve(8), pendingHeld_.reserve(8), pendingTaps_.reserve(8);
    hook_ = world_.AddPhaseHook(Phase::Input, [this] { BeginFrame(); });
}

// The hook captures this, so it must not outlive the object.
VirtualInput::~VirtualInput() { world_.RemovePhaseHook(hook_); }

void VirtualInput::SetJoystick(float x, float y) { pendingJoystick_ = {Axis(x), Axis(y)}; }

void VirtualInput::AddLook(float dx, float dy) { pendingLook_ = pendingLook_ + Vec2{Finite(dx), Finite(dy)}; }

void VirtualInput::PressKey(std::string_view name) {
    if (!Has(pendingTaps_, name)) pendingTaps_.emplace_back(name);
}

// Only the state at the input phase counts: a key set held and released before it leaves no trace,
// while PressKey still registers for a frame.
void VirtualInput::SetKeyHeld(std::string_view name, bool held) {
    const bool has = Has(pendingHeld_, name);
    if (held && !has) pendingHeld_.emplace_back(name);
    if (!held && has) std::erase(pendingHeld_, name);
}

bool VirtualInput::Has(const std::vector<std::string>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The order matters: callers treat indices below 2 as lasting, clamped axes and the rest as
// per-frame deltas.
int VirtualInput::AxisIndex(std::string_view name) {
    if (name == "Horizontal") return 0;
    if (name == "Vertical") return 1;
    if (name == "Mouse X") return 2;
    if (name == "Mouse Y") return 3;
    return -1;
}

void VirtualInput::SetAxis(std::string_view name, float value) {
    if (const int i = AxisIndex(name); i >= 0) pendingAxes_[i] = i < 2 ? Axis(value) : Finite(value);
}

void VirtualInput::AddAxis(std::string_view name, float delta) {
    // Mouse deltas add up unclamped, so 2 and 3 give 5; on a movement axis 0.8 plus 0.5 stops at
    // 1.
    if (const int i = AxisIndex(name); i >= 2) pendingAxes_[i] += Finite(delta);
    else if (i >= 0) pendingAxes_[i] = Axis(pendingAxes_[i] + Finite(delta));
}

float VirtualInput::GetAxis(std::string_view name) const {
    const int i = AxisIndex(name);
    return i < 0 ? 0.f : axes_[i];
}

bool VirtualInput::GetKey(std::string_view name) const { return Has(held_, name); }
bool VirtualInput::GetKeyDown(std::string_view name) const { return Has(down_, name); }

void VirtualInput::BeginFrame() {
    joystick_ = pendingJoystick_;
    look_ = pendingLook_;
    pendingLook_ = {};
    for (int i = 0; i < 4; ++i) axes_[i] = pendingAxes_[i];
    pendingAxes_[2] = pendingAxes_[3] = 0;  // the mouse axes are deltas
    // Down this frame: held now but not in the previous frame, or tapped since.
    down_.clear();
    // Needs held_ from the previous frame, so it runs before held_ is replaced. A key held for two
    // frames is down in the first, and in the second it is found in held_ and skipped.
    for (const std::string& k : pendingHeld_)
        if (!Has(held_, k)) down_.push_back(k);
    for (const std::string& k : pendingTaps_)
        if (!Has(held_, k) && !Has(down_, k)) down_.push_back(k);
    held_ = pendingHeld_;
    // Taps join held_ but not pendingHeld_, so they vanish at the next phase unless pressed again.
    for (const std::string& k : pendingTaps_)
        if (!Has(held_, k)) held_.push_back(k);
    pendingTaps_.clear();
}

Vec2 Input::joystick() { return World::Current().Service<VirtualInput>().joystick(); }
Vec2 Input::lookDelta() { return World::Current().Service<VirtualInput>().lookDelta(); }
bool Input::GetKey(std::string_view name) { return World::Current().Service<VirtualInput>().GetKey(name); }
bool Input::GetKeyDown(std::string_view name) { return World::Current().Service<VirtualInput>().GetKeyDown(name); }
float Input::GetAxis(std::string_view name) { return World::Current().Service<VirtualInput>().GetAxis(name); }
// Unlike the other inputs, the lock is not buffered and changes at once.
void Input::SetCursorLocked(bool locked) { World::Current().Service<VirtualInput>().SetCursorLocked(locked); }

}  // namespace engine
