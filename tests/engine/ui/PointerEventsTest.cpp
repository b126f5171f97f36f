#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "support/WorldFixture.h"

using engine::GameObject;
using engine::Vec2;
using engine::ui::PointerEventData;
using engine::ui::PointerReceiver;

namespace {

std::string Fmt(Vec2 v) { return std::to_string(static_cast<int>(v.x)) + "," + std::to_string(static_cast<int>(v.y)); }

// Notes every callback with its position and delta.
class Pad : public PointerReceiver {
public:
    std::vector<std::string> calls;
    std::function<void()> onUp;
    void Note(const char* what, const PointerEventData& d) {
        calls.push_back(std::string(what) + " " + Fmt(d.position) + " d" + Fmt(d.delta) + " p" + Fmt(d.pressPosition));
    }
    void OnPointerDown(const PointerEventData& d) override { Note("down", d); }
    void OnPointerUp(const PointerEventData& d) override {
        Note("up", d);
        if (onUp) onUp();
    }
    void OnPointerClick(const PointerEventData& d) override { Note("click", d); }
    void OnBeginDrag(const PointerEventData& d) override { Note("begin", d); }
    void OnDrag(const PointerEventData& d) override { Note("drag", d); }
    void OnEndDrag(const PointerEventData& d) override { Note("end", d); }
};

// "HUD" canvas with the "Stick" and "Zone" pads (under a group), then "Overlay"
// with a blocker image that takes no raycasts until a case says so.
class PointerTest : public testsupport::WorldTest {
protected:
    GameObject& Child(const std::string& name, GameObject& parent) {
        auto& go = world.CreateGameObject(name);
        go.transform().SetParent(&parent.transform(), false);
        return go;
    }
    void SetUp() override {
        hud = &world.CreateGameObject("HUD");
        hud->AddComponent<engine::ui::Canvas>();
        group = &hud->AddComponent<engine::ui::CanvasGroup>();
        stick = &Child("Stick", *hud).AddComponent<Pad>();
        zone = &Child("Zone", *hud).AddComponent<Pad>();
        overlay = &world.CreateGameObject("Overlay");
        overlayCanvas = &overlay->AddComponent<engine::ui::Canvas>();
        overlayCanvas->sortingOrder = 10;
        blocker = &Child("Fade", *overlay).AddComponent<engine::ui::Image>();
        blocker->raycastTarget = false;
        Frames(1);
    }

public:
    GameObject *hud, *overlay;
    engine::ui::CanvasGroup* group;
    engine::ui::Canvas* overlayCanvas;
    engine::ui::Image* blocker;
    Pad *stick, *zone;
};

TEST_F(PointerTest, GesturesCallBackInOrderWithPositionsAndDeltas) {
    // A drag: begin and drag on the first move, end after up, no click.
    ASSERT_TRUE(engine::ui::PointerDown(*stick, {100, 50}));
    ASSERT_TRUE(engine::ui::Drag(*stick, {250, 40}));
    ASSERT_TRUE(engine::ui::Drag(*stick, {-10, 0}));
    EXPECT_TRUE(stick->dragging());
    EXPECT_EQ(stick->pointerPosition(), (Vec2{340, 90}));
    ASSERT_TRUE(engine::ui::PointerUp(*stick));
    EXPECT_EQ(stick->calls, (std::vector<std::string>{
                                "down 100,50 d0,0 p100,50", "begin 350,90 d250,40 p100,50", "drag 350,90 d250,40 p100,50",
                                "drag 340,90 d-10,0 p100,50", "up 340,90 d0,0 p100,50", "end 340,90 d0,0 p100,50"}));
    EXPECT_FALSE(stick->pressed());

    // A tap: down, up, click. Two receivers hold gestures at once.
    ASSERT_TRUE(engine::ui::PointerDown(*zone, {5, 5}));
    ASSERT_TRUE(engine::ui::PointerDown(*stick, {1, 1}));
    ASSERT_TRUE(engine::ui::PointerUp(*zone));
    EXPECT_EQ(zone->calls, (std::vector<std::string>{"down 5,5 d0,0 p5,5", "up 5,5 d0,0 p5,5", "click 5,5 d0,0 p5,5"}));
    EXPECT_TRUE(stick->pressed());

    // Misuse is refused without callbacks.
    std::string why;
    EXPECT_FALSE(engine::ui::PointerDown(*stick, {2, 2}, &why));
    EXPECT_EQ(why, "a pointer is already down on it");
    EXPECT_FALSE(engine::ui::Drag(*zone, {1, 1}, &why));
    EXPECT_FALSE(engine::ui::PointerUp(*zone, &why));
    EXPECT_EQ(why, "no pointer is down on it");
    EXPECT_EQ(zone->calls.size(), 3u);
}

TEST_F(PointerTest, OnlyTappableReceiversTakeAPointerDown) {
    struct Case {
        const char* what;
        std::function<void(PointerTest&)> change;
        bool reaches;
    };
    const std::vector<Case> cases = {
        {"as built", [](PointerTest&) {}, true},
        {"inactive", [](PointerTest& t) { t.stick->gameObject().SetActive(false); }, false},
        {"disabled", [](PointerTest& t) { t.stick->SetEnabled(false); }, false},
        {"group not interactable", [](PointerTest& t) { t.group->interactable = false; }, false},
        {"blocked by a higher canvas", [](PointerTest& t) { t.blocker->raycastTarget = true; }, false},
        {"blocker's canvas lower", [](PointerTest& t) {
             t.blocker->raycastTarget = true;
             t.overlayCanvas->sortingOrder = -1;
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(*this);
        std::string why;
        EXPECT_EQ(engine::ui::PointerDown(*stick, {0, 0}, &why), c.reaches) << why;
        EXPECT_EQ(stick->calls.size(), c.reaches ? 1u : 0u);
        auto found = engine::ui::FindReceiverByName("Stick");
        EXPECT_EQ(found.widget, c.reaches ? stick : nullptr) << found.whyNot;
        if (c.reaches) {
            ASSERT_TRUE(engine::ui::PointerUp(*stick));
        }
        // Back to the scene as built.
        stick->gameObject().SetActive(true);
        stick->SetEnabled(true);
        group->interactable = true;
        blocker->raycastTarget = false;
        overlayCanvas->sortingOrder = 10;
        stick->calls.clear();
    }

    // A receiver added this frame has not started: a tap would not reach it yet.
    auto& late = world.CreateGameObject("Late").AddComponent<Pad>();
    late.transform().SetParent(&hud->transform(), false);
    EXPECT_FALSE(engine::ui::PointerDown(late, {0, 0}));
    EXPECT_EQ(engine::ui::FindReceiverByName("Nobody").whyNot, "no pointer receiver named 'Nobody'");
}

TEST_F(PointerTest, AHeldGestureKeepsItsReceiverUntilItCannotReceive) {
    ASSERT_TRUE(engine::ui::PointerDown(*zone, {0, 0}));
    // A blocker shown after the finger went down does not take the gesture away.
    blocker->raycastTarget = true;
    ASSERT_TRUE(engine::ui::Drag(*zone, {3, 4}));
    // Hidden mid-drag: the gesture ends without further callbacks, even when shown again.
    zone->gameObject().SetActive(false);
    std::string why;
    EXPECT_FALSE(engine::ui::Drag(*zone, {1, 1}, &why));
    EXPECT_EQ(why, "inactive in the hierarchy");
    zone->gameObject().SetActive(true);
    EXPECT_FALSE(engine::ui::PointerUp(*zone));
    EXPECT_EQ(zone->calls.size(), 3u);  // down, begin, drag

    // An up handler that hides its receiver: no click after it.
    blocker->raycastTarget = false;
    zone->calls.clear();
    zone->onUp = [this] { zone->gameObject().SetActive(false); };
    ASSERT_TRUE(engine::ui::PointerDown(*zone, {0, 0}));
    ASSERT_TRUE(engine::ui::PointerUp(*zone));
    EXPECT_EQ(zone->calls.size(), 2u);
}

}  // namespace
