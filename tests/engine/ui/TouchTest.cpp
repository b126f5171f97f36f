/*
 * Tests the rules that decide whether a tap would reach a button, and the calls built on them.
 * UiScene builds a small scene whose button can be tapped as it stands; each test then changes one
 * or two things and checks the refusal. CheckTap gives the reason as a value and as text, CanTap
 * and Tap give a bool with the same text, and the Find functions apply the rules to candidates in
 * lookup order. The scene must have been stepped once before a button counts as started.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Touch.h"
#include "engine/ui/UiEvents.h"
#include "support/WorldFixture.h"

using engine::GameObject;
using engine::ui::Button;
using engine::ui::Canvas;
using engine::ui::CanvasGroup;
using engine::ui::Image;
using engine::ui::TapRefusal;

namespace {

// Two canvases: "HUD" (sorting 0) holding a panel with the "Play" button (which has
// its own background image and an icon child), then "Overlay" (sorting 0) with an
// image. Objects are created in that order, which is lookup order.
struct UiScene {
    // Held by reference, and the pointers below refer to objects this world created, so the world
    // must outlive the scene.
    engine::World& world;
    GameObject& Child(const std::string& name, GameObject& parent) {
        auto& go = world.CreateGameObject(name);
        go.transform().SetParent(&parent.transform(), false);
        return go;
    }
    // The order of creation matters: it settles which image is drawn later when sorting is equal,
    // and which button a lookup meets first. Moving a Child call can change expected results.
    explicit UiScene(engine::World& w) : world(w) {
        hud = &world.CreateGameObject("HUD");
        hudCanvas = &hud->AddComponent<Canvas>();
        panel = &Child("Panel", *hud);
        panelGroup = &panel->AddComponent<CanvasGroup>();
        // Comes before "Play" on the same canvas, so even a full-screen image here is drawn
        // beneath the button and must not block it.
        before = &Child("Before", *panel);
        beforeImage = &before->AddComponent<Image>();
        play = &Child("Play", *panel);
        play->AddComponent<Image>().fullScreen = true;  // its own background
        button = &play->AddComponent<Button>();
        button->uiEventKey = "play";
        // Drawn after the button's background and full screen, which would block if it belonged to
        // another object. The "as built" case expects no refusal, so images under the button
        // itself must not count as blockers.
        Child("Icon", *play).AddComponent<Image>().fullScreen = true;
        // Comes after "Play" on the same canvas, so its image blocks the button as soon as a case
        // makes it full screen.
        after = &Child("After", *hud);
        afterImage = &after->AddComponent<Image>();
        overlay = &world.CreateGameObject("Overlay");
        overlayCanvas = &overlay->AddComponent<Canvas>();
        blocker = &Child("Blocker", *overlay);
        blockerImage = &blocker->AddComponent<Image>();
        // Off by default, so that raising the overlay's sorting alone blocks nothing; cases that
        // need a blocker turn it on.
        blockerImage->raycastTarget = false;
        world.Step();  // Start
    }

    GameObject *hud, *panel, *before, *play, *after, *overlay, *blocker;
    Canvas *hudCanvas, *overlayCanvas;
    CanvasGroup* panelGroup;
    Image *beforeImage, *afterImage, *blockerImage;
    Button* button;
};

class TouchTest : public testsupport::WorldTest {
protected:
    // The world is a member of the base class and so is already built when this initializer runs.
    // RefusalReasons makes further scenes in worlds of their own.
    UiScene ui{world};
};

// Each case starts from a tappable scene, applies its change and names the one refusal expected.
// No step runs between the change and the check, so the result has to follow from the current
// state of the objects, including components just added.
TEST_F(TouchTest, RefusalReasons) {
    struct Case {
        const char* what;
        std::function<void(UiScene&)> change;
        TapRefusal expected;
    };
    const std::vector<Case> cases = {
        {"as built", [](UiScene&) {}, TapRefusal::None},
        {"object inactive", [](UiScene& t) { t.play->SetActive(false); }, TapRefusal::Inactive},
        {"parent inactive", [](UiScene& t) { t.panel->SetActive(false); }, TapRefusal::Inactive},
        {"destroyed", [](UiScene& t) { engine::Destroy(*t.play); }, TapRefusal::Destroyed},
        {"disabled", [](UiScene& t) { t.button->SetEnabled(false); }, TapRefusal::Disabled},
        {"not interactable", [](UiScene& t) { t.button->interactable = false; }, TapRefusal::NotInteractable},
        {"canvas disabled", [](UiScene& t) { t.hudCanvas->SetEnabled(false); }, TapRefusal::CanvasDisabled},
        {"outer canvas disabled",
         [](UiScene& t) {
             // The new canvas is enabled and is now the nearest one to the button. The refusal
             // still comes, because a disabled canvas further up counts too.
             t.panel->AddComponent<Canvas>();
             t.hudCanvas->SetEnabled(false);
         },
         TapRefusal::CanvasDisabled},
        {"no canvas", [](UiScene& t) { t.panel->transform().SetParent(nullptr); }, TapRefusal::NoCanvas},
        {"group not interactable", [](UiScene& t) { t.panelGroup->interactable = false; }, TapRefusal::GroupNotInteractable},
        {"group blocks no raycasts", [](UiScene& t) { t.panelGroup->blocksRaycasts = false; }, TapRefusal::GroupBlocksNoRaycasts},
        {"disabled group does not count",
         [](UiScene& t) {
             // On its own this line would give GroupNotInteractable; disabling the group as well
             // takes its settings out of the check.
             t.panelGroup->interactable = false;
             t.panelGroup->SetEnabled(false);
         },
         TapRefusal::None},
        {"group alpha 0 still takes taps", [](UiScene& t) { t.panelGroup->alpha = 0.f; }, TapRefusal::None},
        // Blockers on a higher canvas block where they are drawn: over the button's centre.
        {"blocker on higher canvas",
         [](UiScene& t) {
             t.overlayCanvas->sortingOrder = 5;
             t.blockerImage->raycastTarget = true;
         },
         TapRefusal::Blocked},
        {"higher canvas, small blocker over the button's centre",
         [](UiScene& t) {
             t.overlayCanvas->sortingOrder = 5;
             t.blockerImage->raycastTarget = true;
             // Equal point anchors place the image by its size, centred on the anchor, so it
             // reaches 50 units to each side of the middle, where the full-screen button has its
             // centre.
             t.blockerImage->anchorMin = t.blockerImage->anchorMax = {0.5f, 0.5f};
             t.blockerImage->size = {100.f, 100.f};
         },
         TapRefusal::Blocked},
        {"higher canvas, blocker in a corner away from the button",
         [](UiScene& t) {
             t.overlayCanvas->sortingOrder = 5;
             t.blockerImage->raycastTarget = true;
             // The same image centred on the bottom left corner covers -50..50 on both axes. It
             // still overlaps the full-screen button, but not its centre, and only the centre
             // decides.
             t.blockerImage->anchorMin = t.blockerImage->anchorMax = {0.f, 0.f};
             t.blockerImage->size = {100.f, 100.f};
         },
         TapRefusal::None},
        {"higher canvas, image not a raycast target", [](UiScene& t) { t.overlayCanvas->sortingOrder = 5; }, TapRefusal::None},
        {"higher canvas, blocker disabled",
         [](UiScene& t) {
             t.overlayCanvas->sortingOrder = 5;
             t.blockerImage->raycastTarget = true;
             t.blockerImage->SetEnabled(false);
         },
         TapRefusal::None},
        {"higher canvas, blocker inactive",
         [](UiScene& t) {
             t.overlayCanvas->sortingOrder = 5;
             t.blockerImage->raycastTarget = true;
             t.blocker->SetActive(false);
         },
         TapRefusal::None},
        {"higher canvas disabled",
         [](UiScene& t) {
             t.overlayCanvas->sortingOrder = 5;
             t.blockerImage->raycastTarget = true;
             t.overlayCanvas->SetEnabled(false);
         },
         TapRefusal::None},
        {"higher canvas, blocker under a non-blocking group",
         [](UiScene& t) {
             t.overlayCanvas->sortingOrder = 5;
             t.blockerImage->raycastTarget = true;
             // The group sits on the canvas object, not on the image, so its setting has to carry
             // down to the children.
             t.overlay->AddComponent<CanvasGroup>().blocksRaycasts = false;
         },
         TapRefusal::None},
        {"lower canvas, full screen",
         [](UiScene& t) {
             // A canvas sorted below the button's 0 is drawn underneath, so not even a full-screen
             // raycast image on it blocks.
             t.overlayCanvas->sortingOrder = -1;
             t.blockerImage->raycastTarget = true;
             t.blockerImage->fullScreen = true;
         },
         TapRefusal::None},
        // Equal sorting: only full-screen images drawn later block.
        {"equal sorting, later canvas, full screen",
         [](UiScene& t) {
             // Both canvases sort at 0, so creation order decides and "Overlay" is drawn after
             // "HUD".
             t.blockerImage->raycastTarget = true;
             t.blockerImage->fullScreen = true;
         },
         TapRefusal::Blocked},
        {"equal sorting, later canvas, not full screen", [](UiScene& t) { t.blockerImage->raycastTarget = true; },
         TapRefusal::None},
        {"same canvas, later, full screen", [](UiScene& t) { t.afterImage->fullScreen = true; }, TapRefusal::Blocked},
        {"same canvas, later, not full screen", [](UiScene&) {}, TapRefusal::None},
        {"same canvas, earlier, full screen", [](UiScene& t) { t.beforeImage->fullScreen = true; }, TapRefusal::None},
    };
    for (const Case& c : cases) {
        engine::World fresh;  // each case on its own scene
        UiScene t(fresh);
        c.change(t);
        std::string why;
        EXPECT_EQ(engine::ui::CheckTap(*t.button, &why), c.expected)
            << c.what << ": got " << engine::ui::TapRefusalName(engine::ui::CheckTap(*t.button)) << " (" << why << ")";
        // Ties the text to the value: a refusal must come with a reason, and a tap that would
        // reach must leave the string empty.
        EXPECT_EQ(why.empty(), c.expected == TapRefusal::None) << c.what;
    }
}

// The text names the blocking image's object, then its canvas and that canvas's sorting, so a
// failed tap can be traced from the message alone.
TEST_F(TouchTest, BlockedReasonNamesTheBlockerAndItsCanvas) {
    ui.overlayCanvas->sortingOrder = 10;
    ui.blockerImage->raycastTarget = true;
    std::string why;
    EXPECT_FALSE(engine::ui::CanTap(*ui.button, &why));
    EXPECT_EQ(why, "blocked by 'Blocker' on canvas 'Overlay' (sorting 10)");
}

// The scene's own step has already run, so this button waits for the next frame. Code that creates
// a button and taps it at once gets NotStarted.
TEST_F(TouchTest, ButtonMadeThisFrameIsNotStartedUntilTheNextStartPass) {
    auto& late = ui.Child("Late", *ui.panel).AddComponent<Button>();
    EXPECT_EQ(engine::ui::CheckTap(late), TapRefusal::NotStarted);
    Frames(1);
    EXPECT_EQ(engine::ui::CheckTap(late), TapRefusal::None);
}

TEST_F(TouchTest, LookupReturnsTheFirstTappableButtonOrWhyNone) {
    // Created last, so it follows "Play" in lookup order although both share a key. It also needs
    // the frame below, or it would be refused as not started.
    auto& second = ui.Child("PlayToo", *ui.hud).AddComponent<Button>();
    second.uiEventKey = "play";
    Frames(1);
    EXPECT_EQ(engine::ui::FindButtonByKey("play").widget, ui.button);
    EXPECT_EQ(engine::ui::FindButtonByName("Play").widget, ui.button);

    // The first in lookup order cannot be tapped: the next one with the key is found.
    ui.button->interactable = false;
    auto found = engine::ui::FindButtonByKey("play");
    ASSERT_TRUE(found);
    EXPECT_EQ(found.widget, &second);

    second.gameObject().SetActive(false);
    found = engine::ui::FindButtonByKey("play");
    EXPECT_FALSE(found);
    // When every match is refused, the text lists each with its own reason, in lookup order. The
    // lookup by name lists only 'Play', as 'PlayToo' is not a match, and a key with no match has a
    // different wording.
    EXPECT_EQ(found.whyNot,
              "button with UI event key 'play' cannot be tapped ('Play': not interactable; 'PlayToo': inactive in the "
              "hierarchy)");
    EXPECT_EQ(engine::ui::FindButtonByName("Play").whyNot, "button named 'Play' cannot be tapped ('Play': not interactable)");
    EXPECT_EQ(engine::ui::FindButtonByKey("quit").whyNot, "no button with UI event key 'quit'");
}

TEST_F(TouchTest, TapClicksOnlyWhenATapWouldReach) {
    int clicks = 0;
    std::vector<std::string> keys;
    ui.button->uiEventKey = "play";
    // Two listeners watch the same tap: this one on the button itself, the other on the world's
    // UiEvents service, which reports clicks together with the button clicked.
    auto onClick = ui.button->onClick.Subscribe([&] { ++clicks; });
    auto onAny = world.Service<engine::ui::UiEvents>().buttonClicked.Subscribe(
        [&](Button& b) { keys.push_back(b.uiEventKey); });
    EXPECT_TRUE(engine::ui::Tap(*ui.button));
    // "After" is drawn later on the same canvas, so going full screen makes it a blocker. The
    // counts checked at the end stay at one, which shows that the refused tap reached neither
    // listener.
    ui.afterImage->fullScreen = true;
    std::string why;
    EXPECT_FALSE(engine::ui::Tap(*ui.button, &why));
    EXPECT_EQ(why, "blocked by 'After' on canvas 'HUD' (sorting 0)");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(keys, (std::vector<std::string>{"play"}));
}

TEST_F(TouchTest, SliderLookupUsesTheSameRules) {
    auto& volume = ui.Child("Volume", *ui.panel).AddComponent<engine::ui::Slider>();
    Frames(1);
    EXPECT_EQ(engine::ui::FindSliderByName("Volume").widget, &volume);
    // The group is on "Panel", the slider's parent, and the reason names that object, so the text
    // points at the setting to look at.
    ui.panelGroup->interactable = false;
    EXPECT_EQ(engine::ui::FindSliderByName("Volume").whyNot,
              "slider named 'Volume' cannot be tapped ('Volume': canvas group 'Panel' is not interactable)");
}

}  // namespace
