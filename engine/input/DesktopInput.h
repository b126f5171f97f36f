#pragma once
// Mouse and keyboard of a desktop window, turned into what the game reads: the mouse
// is a finger on the UI (tap a button, drag the joystick or the look zone, slide a
// slider, flip a toggle), keys become VirtualInput keys and axes, and WASD or the
// arrows also move the joystick value. While game code has the cursor locked, the
// mouse turns the view instead ("Mouse X/Y") and does not touch the UI.
//
// Every key the game knows is in kKeyBindings, the one table of bindings (the README's
// "How to play" lists the same). Events are fed between frames; what they set takes
// effect at the next frame's input phase, like the headless driver's commands.
#include <SDL2/SDL_events.h>

#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Layout.h"

namespace engine {

class World;
namespace ui {
class Selectable;
class PointerReceiver;
}  // namespace ui

// What a key does besides being a VirtualInput key of its name.
enum class KeyAction { None, MoveUp, MoveDown, MoveLeft, MoveRight, Pause, Screenshot, Quit };

struct KeyBinding {
    SDL_Keycode key;
    std::string_view name;  // the VirtualInput key name
    KeyAction action;
    std::string_view help;  // for the README
};

inline constexpr KeyBinding kKeyBindings[] = {
    {SDLK_w, "W", KeyAction::MoveUp, "walk forward"},
    {SDLK_UP, "UpArrow", KeyAction::MoveUp, "walk forward"},
    {SDLK_s, "S", KeyAction::MoveDown, "walk back"},
    {SDLK_DOWN, "DownArrow", KeyAction::MoveDown, "walk back"},
    {SDLK_a, "A", KeyAction::MoveLeft, "step left"},
    {SDLK_LEFT, "LeftArrow", KeyAction::MoveLeft, "step left"},
    {SDLK_d, "D", KeyAction::MoveRight, "step right"},
    {SDLK_RIGHT, "RightArrow", KeyAction::MoveRight, "step right"},
    {SDLK_e, "E", KeyAction::None, "hide (when the hide button shows)"},
    {SDLK_r, "R", KeyAction::None, "shoot, or recharge the weapon; leave the motorbike while riding"},
    {SDLK_q, "Q", KeyAction::None, "crouch / stand up"},
    {SDLK_t, "T", KeyAction::None, "ride or leave the motorbike"},
    {SDLK_F1, "F1", KeyAction::None, "switch between touch controls and mouse look"},
    {SDLK_SPACE, "Space", KeyAction::None, "(the game's own use)"},
    {SDLK_ESCAPE, "Escape", KeyAction::Pause, "open the pause window"},
    {SDLK_p, "P", KeyAction::Screenshot, "save a screenshot in the data folder (on release)"},
    {SDLK_F10, "F10", KeyAction::Quit, "quit"},
};

class DesktopInput {
public:
    explicit DesktopInput(World& world);

    // Feeds one window event. `width` and `height` are the drawable size in pixels
    // (mouse positions are scaled from the window's size to it).
    void Handle(const SDL_Event& event, int width, int height, int windowWidth, int windowHeight);

    // The UI widget a held mouse button presses, for drawing (null when none).
    Ref<ui::Selectable> pressed() const { return pressed_; }
    bool quitRequested() const { return quit_; }
    // True once after P was released.
    bool TakeScreenshotRequest();

private:
    void MouseDown(Vec2 canvasPoint);
    void MouseMove(Vec2 canvasPoint, Vec2 canvasDelta);
    void MouseUp(Vec2 canvasPoint);
    void Key(SDL_Keycode key, bool down, bool repeat);
    void UpdateMovement();
    void SlideTo(Vec2 canvasPoint);

    World& world_;
    ui::CanvasSpace space_;
    Ref<ui::Selectable> pressed_;
    Ref<ui::PointerReceiver> receiver_;
    ui::UiRect pressedRect_;
    Vec2 receiverOrigin_;  // canvas point minus the receiver's Transform position at the press
    bool moving_[4] = {};  // up, down, left, right held
    bool quit_ = false;
    bool screenshot_ = false;
};

}  // namespace engine
