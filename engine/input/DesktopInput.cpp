/*
 * Translates SDL events into UI presses and virtual input. Handle first updates the canvas space
 * and then routes each event: mouse events go either to the widget under the pointer or, with the
 * cursor locked, to the mouse axes, while bound keys update held keys, movement flags and
 * requests. A press stores its widget and rectangle, and later moves and the release act on those
 * instead of searching again. Quit and screenshot requests are flags for the owner to poll.
 */
#include "engine/input/DesktopInput.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Touch.h"

namespace engine {

namespace {

// Mouse look: screen pixels of movement to axis units.
constexpr float kMouseAxisPerPixel = 0.1f;

}  // namespace

DesktopInput::DesktopInput(World& world) : world_(world) {}

// Reading clears the flag, so several releases of the key before one call give a single
// screenshot.
bool DesktopInput::TakeScreenshotRequest() {
    const bool r = screenshot_;
    screenshot_ = false;
    return r;
}

void DesktopInput::Handle(const SDL_Event& event, int width, int height, int windowWidth, int windowHeight) {
    space_ = ui::CanvasSpace::For(width, height);
    // Window coordinates to drawable pixels (they differ on high-density screens).
    const float sx = windowWidth > 0 ? static_cast<float>(width) / static_cast<float>(windowWidth) : 1.f;
    // A window 400 high with a drawable 800 high gives 2, so mouse y 100 becomes pixel 200. A
    // window size of zero falls back to 1 instead of dividing by zero.
    const float sy = windowHeight > 0 ? static_cast<float>(height) / static_cast<float>(windowHeight) : 1.f;
    auto point = [&](int x, int y) { return space_.FromPixels(static_cast<float>(x) * sx, static_cast<float>(y) * sy, height); };
    VirtualInput& input = world_.Service<VirtualInput>();
    switch (event.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                // Recorded even while the cursor is locked, when the UI gets no press. As a tap it
                // lasts one frame, however long the button stays down.
                input.PressKey("Mouse0");
                if (!input.cursorLocked()) MouseDown(point(event.button.x, event.button.y));
            } else if (event.button.button == SDL_BUTTON_RIGHT) {
                input.PressKey("Mouse1");
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // Does not depend on the cursor lock, so a press begun before locking still ends.
            // Without a press, MouseUp does nothing.
            if (event.button.button == SDL_BUTTON_LEFT) MouseUp(point(event.button.x, event.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (input.cursorLocked()) {
                input.AddAxis("Mouse X", static_cast<float>(event.motion.xrel) * sx * kMouseAxisPerPixel);
                input.AddAxis("Mouse Y", -static_cast<float>(event.motion.yrel) * sy * kMouseAxisPerPixel);
            } else {
                // Moves are scaled to canvas units like the points. SDL's y grows downwards, so it
                // is negated to make upward movement positive.
                const Vec2 delta{static_cast<float>(event.motion.xrel) * sx / space_.scale,
                                 -static_cast<float>(event.motion.yrel) * sy / space_.scale};
                MouseMove(point(event.motion.x, event.motion.y), delta);
            }
            break;
        case SDL_KEYDOWN: Key(event.key.keysym.sym, true, event.key.repeat != 0); break;
        case SDL_KEYUP: Key(event.key.keysym.sym, false, false); break;
        default: break;
    }
}

void DesktopInput::MouseDown(Vec2 p) {
    ui::UiRect rect;
    ui::Selectable* target = ui::SelectableAt(p, space_, &rect);
    if (!target) return;
    pressed_ = target;
    pressedRect_ = rect;
    if (auto* receiver = dynamic_cast<ui::PointerReceiver*>(target)) {
        // Receivers get positions in their own Transform's space (the joystick compares
        // them with its knob's position).
        const Vec3 at = receiver->gameObject().transform().position();
        // Subtracting this origin from p gives back the Transform's position: p (300, 200) and
        // position (100, 50) give origin (200, 150) and pass (100, 50). A press therefore starts
        // with no offset wherever it lands, and movement reaches the receiver as deltas.
        receiverOrigin_ = p - Vec2{at.x, at.y};
        std::string why;
        if (ui::PointerDown(*receiver, p - receiverOrigin_, &why)) receiver_ = receiver;
        else Log::Debug("pointer down refused: " + why);
    } else if (dynamic_cast<ui::Slider*>(target)) {
        SlideTo(p);
    }
}

void DesktopInput::SlideTo(Vec2 p) {
    auto* slider = dynamic_cast<ui::Slider*>(pressed_.get());
    if (!slider || pressedRect_.width <= 0) return;
    // Clamping holds the slider at an end when the pointer leaves the track. With the rectangle at
    // x 100, width 200 and a range of 0 to 10, x 150 gives t = 0.25 and the value 2.5.
    const float t = Clamp01((p.x - pressedRect_.x) / pressedRect_.width);
    slider->SetValue(slider->minValue + (slider->maxValue - slider->minValue) * t);
}

void DesktopInput::MouseMove(Vec2 p, Vec2 delta) {
    if (auto* receiver = receiver_.get()) {
        std::string why;
        if (!ui::Drag(*receiver, delta, &why)) {
            // A refused drag ends the whole press; clearing both references keeps the later
            // release from tapping the widget.
            receiver_ = nullptr;
            pressed_ = nullptr;
        }
        return;
    }
    if (pressed_) SlideTo(p);
}

void DesktopInput::MouseUp(Vec2 p) {
    ui::Selectable* target = pressed_.get();
    // Cleared before any handler is called, so the press is over on every return path below.
    pressed_ = nullptr;
    if (auto* receiver = receiver_.get()) {
        receiver_ = nullptr;
        std::string why;
        (void)ui::PointerUp(*receiver, &why);
        // A receiver that is also a button still clicks on a release over it.
        if (auto* button = dynamic_cast<ui::Button*>(target); button && pressedRect_.Contains(p)) (void)ui::Tap(*button);
        return;
    }
    if (!target || !pressedRect_.Contains(p)) return;  // released elsewhere: no click
    if (auto* button = dynamic_cast<ui::Button*>(target)) {
        std::string why;
        if (!ui::Tap(*button, &why)) Log::Debug("tap refused: " + why);
    } else if (auto* toggle = dynamic_cast<ui::Toggle*>(target); toggle && ui::CanTap(*toggle)) {
        // SetIsOn is called directly instead of going through Tap, which is why CanTap is asked
        // first.
        toggle->SetIsOn(!toggle->isOn());
    }
}

void DesktopInput::Key(SDL_Keycode key, bool down, bool repeat) {
    const KeyBinding* binding = nullptr;
    for (const KeyBinding& b : kKeyBindings)
        if (b.key == key) binding = &b;
    // Repeats are dropped so that holding a key acts once; otherwise a held Escape would keep
    // tapping the pause button.
    if (!binding || repeat) return;
    world_.Service<VirtualInput>().SetKeyHeld(binding->name, down);
    switch (binding->action) {
        case KeyAction::MoveUp: moving_[0] = down; break;
        case KeyAction::MoveDown: moving_[1] = down; break;
        case KeyAction::MoveLeft: moving_[2] = down; break;
        case KeyAction::MoveRight: moving_[3] = down; break;
        case KeyAction::Pause:
            if (down)
                if (auto found = ui::FindButtonByKey("pause_clickbutton")) (void)ui::Tap(*found.widget);
            break;
        case KeyAction::Screenshot:
            if (!down) screenshot_ = true;
            break;
        case KeyAction::Quit:
            if (down) quit_ = true;
            break;
        case KeyAction::None: break;
    }
    UpdateMovement();
}

// Recomputes both axes from the four flags, so no rounding or missed step can build up. D alone
// gives (1, 0), W and D together (1, 1), which is not shortened to length 1. The values persist in
// VirtualInput, so they need sending only when a key changes.
void DesktopInput::UpdateMovement() {
    // Both keys of an axis held cancel out, as on a stick pushed both ways.
    const float x = (moving_[3] ? 1.f : 0.f) - (moving_[2] ? 1.f : 0.f);
    const float y = (moving_[0] ? 1.f : 0.f) - (moving_[1] ? 1.f : 0.f);
    VirtualInput& input = world_.Service<VirtualInput>();
    input.SetAxis("Horizontal", x);
    input.SetAxis("Vertical", y);
    input.SetJoystick(x, y);
}

}  // namespace engine
