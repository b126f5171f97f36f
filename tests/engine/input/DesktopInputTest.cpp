// Window events turned into UI taps, drags and VirtualInput keys and axes.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/input/DesktopInput.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "support/GameRun.h"
#include "support/WorldFixture.h"

namespace {

// At this size the canvas is 1920 × 1080 units. Window y runs down and canvas y runs up, so the
// middle pixel (640, 360) is canvas (960, 540), where a widget at local (0, 0, 0) has its centre.
constexpr int kW = 1280, kH = 720;  // window pixels; one pixel is 1.5 canvas units

// Counts enters, exits and drags instead of flagging them, so a callback sent twice shows up as a
// wrong number. Deltas are summed in moved, which checks the whole drag and not just its last
// step.
class DragRecorder : public engine::ui::PointerReceiver {
public:
    engine::Vec2 downAt, moved;
    int drags = 0, enters = 0, exits = 0;
    bool up = false;
    void OnPointerEnter(const engine::ui::PointerEventData&) override { ++enters; }
    void OnPointerExit(const engine::ui::PointerEventData&) override { ++exits; }
    void OnPointerDown(const engine::ui::PointerEventData& d) override { downAt = d.position; }
    void OnDrag(const engine::ui::PointerEventData& d) override {
        moved = moved + d.delta;
        ++drags;
    }
    void OnPointerUp(const engine::ui::PointerEventData&) override { up = true; }
};

class DesktopInputTest : public testsupport::WorldTest {
protected:
    // Both members are initialised from world, which belongs to the base class and so exists
    // already. The canvas is made before any test body runs, and Widget relies on that.
    engine::DesktopInput input{world};
    engine::GameObject& canvas = Canvas();

    engine::GameObject& Canvas() {
        auto& go = world.CreateGameObject("Canvas");
        go.AddComponent<engine::ui::Canvas>();
        return go;
    }
    // The local position is set after parenting, so it is an offset from the canvas centre. The
    // 200 × 200 image gives the widget its area: at {300, 0, 0} it covers canvas x 1160..1360.
    engine::GameObject& Widget(const char* name, engine::Vec3 at) {
        auto& go = world.CreateGameObject(name);
        go.transform().SetParent(&canvas.transform(), false);
        go.transform().localPosition = at;
        go.AddComponent<engine::ui::Image>().size = {200, 200};
        return go;
    }
    // Both size pairs are the same, so the pixel figures in the tests need no further scaling.
    void Send(const SDL_Event& e) { input.Handle(e, kW, kH, kW, kH); }
    // The event is zeroed first, and its button state stays zero even for a press. Only the event
    // type tells a press from a release.
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x, e.button.y = y;
        Send(e);
    }
    // Position and relative motion are independent fields of the SDL event, so the caller has to
    // keep them consistent. UI hits are checked through the first pair, the locked mouse look
    // through the second.
    void Move(int x, int y, int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x, e.motion.y = y, e.motion.xrel = dx, e.motion.yrel = dy;
        Send(e);
    }
    // Only the keycode is filled in; scancode and repeat stay zero, so the keys must be recognised
    // by keycode.
    void KeyEvent(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        Send(e);
    }
};

TEST_F(DesktopInputTest, AClickOnAButtonClicksItAndAReleaseElsewhereDoesNot) {
    auto& play = Widget("Play", {0, 0, 0}).AddComponent<engine::ui::Button>();
    int clicks = 0;
    auto sub = play.onClick.Subscribe([&] { ++clicks; });
    Frames(1);
    // The button covers canvas 860..1060 × 440..640: pixels 573..707 × 307..440.
    Mouse(SDL_MOUSEBUTTONDOWN, 640, 360);
    EXPECT_EQ(input.pressed().get(), &play) << "held down: drawn pressed";
    // The release is 5 pixels right of the press and 2 below it, still inside the button, so a
    // small slip counts as a click.
    Mouse(SDL_MOUSEBUTTONUP, 645, 362);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(input.pressed());
    Mouse(SDL_MOUSEBUTTONDOWN, 640, 360);
    Mouse(SDL_MOUSEBUTTONUP, 100, 100);  // dragged off before letting go
    EXPECT_EQ(clicks, 1);
    // A press that hits nothing must not complete the click given up just before.
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);  // nothing there
    Mouse(SDL_MOUSEBUTTONUP, 100, 100);
    EXPECT_EQ(clicks, 1);
}

TEST_F(DesktopInputTest, DraggingAReceiverSendsCanvasDeltasInItsOwnSpace) {
    auto& zone = Widget("Zone", {300, 0, 0}).AddComponent<DragRecorder>();
    Frames(1);
    // Pixel (840, 360) is canvas (1260, 540): the zone's centre, 300 right of the canvas centre.
    std::string why;
    // Checked before any event is sent, so a covered or untappable receiver fails with its reason
    // and not as a missing callback.
    EXPECT_TRUE(engine::ui::CanTap(zone, &why)) << why;
    Mouse(SDL_MOUSEBUTTONDOWN, 840, 360);
    EXPECT_NEAR(zone.downAt.x, 300, 0.01) << "the press is at the receiver's own position";
    EXPECT_NEAR(zone.downAt.y, 0, 0.01);
    // 30 pixels × 1.5 gives 45 units on each axis. The pixel y falls by 30, which is upward, so
    // the canvas delta in y is +45.
    Move(870, 330, 30, -30);  // right and up on screen
    EXPECT_EQ(zone.drags, 1);
    EXPECT_NEAR(zone.moved.x, 45, 0.01);
    EXPECT_NEAR(zone.moved.y, 45, 0.01);
    Mouse(SDL_MOUSEBUTTONUP, 870, 330);
    EXPECT_TRUE(zone.up);
}

TEST_F(DesktopInputTest, AHeldPointerEntersAndLeavesTheReceiversItMovesOver) {
    // Two drive buttons side by side: canvas x 560..760 and 1160..1360 (pixels 373..507, 773..907).
    auto& left = Widget("Left", {-300, 0, 0}).AddComponent<DragRecorder>();
    auto& right = Widget("Right", {300, 0, 0}).AddComponent<DragRecorder>();
    Frames(1);
    Move(440, 360, 0, 0);  // hovering without a press: a finger is not on the screen
    EXPECT_EQ(left.enters, 0);
    // Pixel 640 lies between the two areas, which end at 507 and begin at 773, so the press itself
    // enters neither. Sliding onto a receiver later has to be enough.
    Mouse(SDL_MOUSEBUTTONDOWN, 640, 360);  // down between them
    Move(440, 360, -200, 0);
    EXPECT_EQ(left.enters, 1);
    // One motion event jumps straight from one receiver to the other, so it must give both the
    // exit and the enter.
    Move(840, 360, 400, 0);
    EXPECT_EQ(left.exits, 1);
    EXPECT_EQ(right.enters, 1);
    Mouse(SDL_MOUSEBUTTONUP, 840, 360);
    EXPECT_EQ(right.exits, 1) << "lifting the finger leaves";
    Mouse(SDL_MOUSEBUTTONDOWN, 440, 360);  // pressing on one enters it at once
    EXPECT_EQ(left.enters, 2);
    Mouse(SDL_MOUSEBUTTONUP, 440, 360);
    EXPECT_EQ(left.exits, 2);
}

TEST_F(DesktopInputTest, WasdAndArrowsMoveTheJoystickAndTheAxes) {
    KeyEvent(SDLK_w, true);
    KeyEvent(SDLK_d, true);
    // Key events are read back through VirtualInput only after a frame has run.
    Frames(1);
    auto& vi = world.Service<engine::VirtualInput>();
    // The diagonal is not normalised: each axis keeps its full 1, so the stick's length is about
    // 1.41.
    EXPECT_EQ(vi.joystick(), (engine::Vec2{1, 1}));
    EXPECT_EQ(vi.GetAxis("Horizontal"), 1.f);
    EXPECT_EQ(vi.GetAxis("Vertical"), 1.f);
    EXPECT_TRUE(vi.GetKeyDown("W"));
    KeyEvent(SDLK_w, false);
    KeyEvent(SDLK_LEFT, true);  // left against right: no sideways movement
    Frames(1);
    // D gives +1 and the left arrow -1, so x is 0; W is up again, so y is 0 too. Only the axis
    // cancels out: D itself still reads as held below.
    EXPECT_EQ(vi.joystick(), (engine::Vec2{0, 0}));
    EXPECT_TRUE(vi.GetKey("D"));
    EXPECT_FALSE(vi.GetKeyDown("D")) << "held, not newly down";
    KeyEvent(SDLK_d, false);
    KeyEvent(SDLK_LEFT, false);
    KeyEvent(SDLK_DOWN, true);
    Frames(1);
    EXPECT_EQ(vi.joystick(), (engine::Vec2{0, -1}));
}

TEST_F(DesktopInputTest, EscapeTapsThePauseButtonAndTheMouseLooksWhileTheCursorIsLocked) {
    auto& pause = Widget("Pause", {0, 0, 0}).AddComponent<engine::ui::Button>();
    // No pointer event is sent before the first click is expected, so Escape has to find the
    // button by this key.
    pause.uiEventKey = "pause_clickbutton";
    int clicks = 0;
    auto sub = pause.onClick.Subscribe([&] { ++clicks; });
    Frames(1);
    KeyEvent(SDLK_ESCAPE, true);
    // The click arrives while the event is handled, before another frame runs.
    EXPECT_EQ(clicks, 1);

    auto& vi = world.Service<engine::VirtualInput>();
    vi.SetCursorLocked(true);
    // The expected axes show the scale and sign: a tenth per pixel with y flipped, so 10 gives 1
    // and -20 gives +2.
    Move(650, 350, 10, -20);
    // The position is the middle of the pause button, so without the lock this pair would raise
    // clicks to 2.
    Mouse(SDL_MOUSEBUTTONDOWN, 640, 360);  // a locked cursor taps nothing
    Mouse(SDL_MOUSEBUTTONUP, 640, 360);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(vi.GetAxis("Mouse X"), 1.f, 1e-5);
    EXPECT_NEAR(vi.GetAxis("Mouse Y"), 2.f, 1e-5);
    // Press and release both came before the frame, yet the press is still seen for that one
    // frame.
    EXPECT_TRUE(vi.GetKeyDown("Mouse0"));
    Frames(1);
    EXPECT_EQ(vi.GetAxis("Mouse X"), 0.f) << "mouse axes are per-frame deltas";
}

TEST_F(DesktopInputTest, QuitKeyAndScreenshotKeyAreReported) {
    KeyEvent(SDLK_p, true);
    EXPECT_FALSE(input.TakeScreenshotRequest()) << "the picture is taken on release";
    KeyEvent(SDLK_p, false);
    // Taking the request also clears it, so one key stroke gives one picture and the next call
    // returns false.
    EXPECT_TRUE(input.TakeScreenshotRequest());
    EXPECT_FALSE(input.TakeScreenshotRequest());
    EXPECT_FALSE(input.quitRequested());
    SDL_Event e{};
    e.type = SDL_QUIT;
    Send(e);
    EXPECT_TRUE(input.quitRequested());
}

}  // namespace

namespace {

// The real menu: a click where the Play button is drawn opens the play window.
TEST(DesktopInputGameTest, ClickOnTheMenusPlayButtonOpensThePlayWindow) {
    testsupport::GameRun run(app::ParseScript("pref int Age 30\n"));
    // Waits until the latest loaded scene has index 2. The empty check comes first because back()
    // on an empty list is undefined.
    ASSERT_TRUE(run.StepUntil([&] {
        auto loaded = run.Lines("scene_loaded");
        return !loaded.empty() && loaded.back()["index"] == 2;
    }));
    run.Seconds(3.5);  // the menu's fade-in
    engine::GameObject* play = run.world().FindObject("PlayButton");
    ASSERT_TRUE(play);
    const auto space = engine::ui::CanvasSpace::For(kW, kH);
    const engine::Vec2 c = engine::ui::RectOf(*play, space).center();
    // The reverse of the event mapping: scale is pixels per canvas unit, and y is flipped from the
    // window's height. Canvas (960, 540) becomes pixel (640, 360). The cast drops the fraction,
    // which moves the point by less than a pixel.
    const int px = static_cast<int>(c.x * space.scale), py = static_cast<int>(kH - c.y * space.scale);
    engine::GameObject* window = run.world().FindObject("Window", true);
    ASSERT_TRUE(window);
    // The window has to be closed before the click, or the last check would pass without one.
    ASSERT_FALSE(window->activeInHierarchy());
    engine::DesktopInput input(run.world());
    // The order matters: the release completes a click only on the button the press has taken.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = px, e.button.y = py;
        input.Handle(e, kW, kH, kW, kH);
    }
    run.Frames(2);
    EXPECT_TRUE(window->activeInHierarchy()) << "the play window is shown";
}

}  // namespace
