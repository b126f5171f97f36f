/*
 * Tests the path from a window size to the button under a point. CanvasSpace::For derives the
 * canvas units for a window, RectOf resolves an object's rectangle in those units from its
 * parents, and SelectableAt takes the same space to pick a button. The tests that build a scene
 * use 1920x1080, where the scale is 1.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "support/WorldFixture.h"

namespace {

using engine::ui::CanvasSpace;
using engine::ui::UiRect;

// The expected scale is the smaller of w/1920 and h/1080, and the canvas is the window divided by
// it, so neither side falls below the reference. For 1080x1080 that is min(0.5625, 1), and 1080 /
// 0.5625 gives 1920 both ways.
TEST(CanvasSpaceTest, FitsTheReferenceScreenInsideAnyWindow) {
    struct Case {
        int w, h;
        float scale, width, height;
    } cases[] = {
        {1920, 1080, 1.f, 1920, 1080},
        {1280, 720, 2.f / 3.f, 1920, 1080},
        {2560, 1080, 1.f, 2560, 1080},  // wider: more units across
        {1080, 1080, 0.5625f, 1920, 1920},  // square: more units up
    };
    for (const Case& c : cases) {
        const CanvasSpace s = CanvasSpace::For(c.w, c.h);
        EXPECT_NEAR(s.scale, c.scale, 1e-5) << c.w << "x" << c.h;
        EXPECT_NEAR(s.width, c.width, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(s.height, c.height, 0.01) << c.w << "x" << c.h;
    }
    // Window pixels (y down) to canvas units (y up).
    const CanvasSpace s = CanvasSpace::For(1280, 720);
    // With a scale of 2/3, x is 640 / (2/3) = 960. Pixel row 0 is the window's top, so y is (720 -
    // 0) / (2/3) = 1080; the flip is why the window height is passed in.
    const engine::Vec2 p = s.FromPixels(640, 0, 720);
    EXPECT_NEAR(p.x, 960, 0.01);
    EXPECT_NEAR(p.y, 1080, 0.01);
}

class LayoutTest : public testsupport::WorldTest {};

void ExpectRect(const UiRect& r, float x, float y, float w, float h, const char* what) {
    EXPECT_FLOAT_EQ(r.x, x) << what;
    EXPECT_FLOAT_EQ(r.y, y) << what;
    EXPECT_FLOAT_EQ(r.width, w) << what;
    EXPECT_FLOAT_EQ(r.height, h) << what;
}

TEST_F(LayoutTest, RectanglesFollowAnchorsOffsetsSizeAndPosition) {
    const CanvasSpace space = CanvasSpace::For(1920, 1080);
    auto& canvas = world.CreateGameObject("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    auto child = [&](engine::GameObject& parent) -> engine::GameObject& {
        auto& go = world.CreateGameObject("W");
        go.transform().SetParent(&parent.transform(), false);
        return go;
    };
    // Point anchors: the size, centred on the anchor, moved by the position.
    auto& panel = child(canvas);
    auto& pw = panel.AddComponent<engine::ui::Image>();
    pw.anchorMin = pw.anchorMax = {0.5f, 0.5f};
    pw.size = {800, 400};
    // The anchor point is 960, 540, so the centre moves to 1060, 490. Taking off half the size
    // (400, 200) gives the corner 660, 290.
    panel.transform().localPosition = {100, -50, 0};
    ExpectRect(engine::ui::RectOf(panel, space), 660, 290, 800, 400, "point anchors");
    // Stretched anchors: from the anchor box plus the offsets.
    auto& strip = child(panel);
    auto& sw = strip.AddComponent<engine::ui::Image>();
    sw.anchorMin = {0, 0};
    sw.anchorMax = {1, 0.5f};
    sw.offsetMin = {10, 10};
    // The anchors span x 660..1460 and y 290..490 of the panel. The offsets move those edges to
    // 670..1450 and 300..490, hence 780 by 190.
    sw.offsetMax = {-10, 0};
    ExpectRect(engine::ui::RectOf(strip, space), 670, 300, 780, 190, "stretched anchors");
    // No widget: the parent's rectangle, moved; a full-screen image: the whole canvas.
    auto& group = child(panel);
    group.transform().localPosition = {5, 5, 0};
    ExpectRect(engine::ui::RectOf(group, space), 665, 295, 800, 400, "no widget");
    auto& backdrop = child(group);
    // The parent group starts at 665, 295, yet the result starts at 0, 0: fullScreen bypasses the
    // parents' rectangles.
    backdrop.AddComponent<engine::ui::Image>().fullScreen = true;
    ExpectRect(engine::ui::RectOf(backdrop, space), 0, 0, 1920, 1080, "full screen");
}

TEST_F(LayoutTest, SelectableAtFindsTheTopmostTappableButtonUnderThePoint) {
    const CanvasSpace space = CanvasSpace::For(1920, 1080);
    // Gives each button a canvas of its own, so that sortingOrder decides between overlapping
    // buttons.
    auto button = [&](const char* name, int sorting, engine::Vec3 at) -> engine::ui::Button& {
        auto& canvas = world.CreateGameObject(std::string("Canvas") + name);
        canvas.AddComponent<engine::ui::Canvas>().sortingOrder = sorting;
        auto& go = world.CreateGameObject(name);
        go.transform().SetParent(&canvas.transform(), false);
        go.transform().localPosition = at;
        go.AddComponent<engine::ui::Image>().size = {200, 100};
        return go.AddComponent<engine::ui::Button>();
    };
    auto& low = button("Low", 0, {0, 0, 0});
    auto& high = button("High", 5, {50, 0, 0});
    // A raycast image on a higher canvas is a modal layer that blocks everything below.
    high.gameObject().GetComponent<engine::ui::Image>()->raycastTarget = false;
    Frames(1);  // buttons take taps once started
    // Low spans x 860..1060 and High 910..1110, so 1000 lies in both and 870 only in Low.
    EXPECT_EQ(engine::ui::SelectableAt({1000, 540}, space), &high) << "both under the point: the higher canvas";
    EXPECT_EQ(engine::ui::SelectableAt({870, 540}, space), &low) << "only the lower one there";
    EXPECT_EQ(engine::ui::SelectableAt({100, 100}, space), nullptr);
    high.interactable = false;
    EXPECT_EQ(engine::ui::SelectableAt({1000, 540}, space), &low) << "a button that takes no taps is skipped";
}

}  // namespace
