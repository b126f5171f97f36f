// The outline switch, the arcade platform's slot, and the hints window's scroll handle.
#include <gtest/gtest.h>

#include <vector>

#include "Flow/GameArcadePlatformBehaviour.h"
#include "Flow/ScrollController.h"
#include "Flow/SpriteOutlineBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "support/WorldFixture.h"

namespace {

using engine::GameObject;

// Objects are made in `world`, which comes from the base fixture. Each test moves time itself with
// Frames or world.Advance, so a check made with no such call in between proves that the effect
// came from the call itself.
class SmallUiPieces : public testsupport::WorldTest {
protected:
    GameObject& Child(GameObject& parent, const char* name) {
        auto& go = world.CreateGameObject(name);
        go.transform().SetParent(&parent.transform(), false);
        return go;
    }
};

TEST_F(SmallUiPieces, TheOutlineIsOnWhileEnabledKeptOnEachFrameAndOffWhenDisabled) {
    auto& go = world.CreateGameObject("Icon");
    auto& image = go.AddComponent<engine::ui::Image>();
    auto& outline = go.AddComponent<game::SpriteOutlineBehaviour>();
    // The colour is set after the component was added, so the outline has to hand it to the
    // material later than its own creation, by the end of the first frame.
    outline.colour = {1, 0.5f, 0, 1};
    Frames(1);
    EXPECT_EQ(image.material.GetFloat("_Outline"), 3.f);
    EXPECT_EQ(image.material.GetColor("_OutlineColor"), (engine::Color{1, 0.5f, 0, 1}));
    image.material.SetFloat("_Outline", 0.f);  // something else turned it off
    Frames(1);
    EXPECT_EQ(image.material.GetFloat("_Outline"), 3.f);
    // No frame runs between this call and the check, so the outline must be cleared within
    // SetEnabled itself and not on the next update.
    outline.SetEnabled(false);
    EXPECT_EQ(image.material.GetFloat("_Outline"), 0.f);
    // An object without an image is left alone.
    world.CreateGameObject("Bare").AddComponent<game::SpriteOutlineBehaviour>();
    // There is nothing to compare here: the test passes if the frame runs through with an outline
    // that has no image beside it.
    Frames(1);
}

TEST_F(SmallUiPieces, APlatformTakesItsSlotFirstAmongItsSiblingsWithItsSpritesMasked) {
    auto& strip = world.CreateGameObject("Strip");
    Child(strip, "Earlier");
    auto& platform = Child(strip, "Platform");
    auto& self = platform.AddComponent<engine::SpriteRenderer>();
    auto& hidden = Child(platform, "Hidden");
    // With Hidden inactive, a search limited to active objects would miss the renderer on Deep
    // below it. The mask check at the end covers that case as well as the platform's own renderer.
    hidden.SetActive(false);
    auto& deep = Child(hidden, "Deep").AddComponent<engine::SpriteRenderer>();
    auto& t = platform.transform();
    // Scale, rotation and position all start away from the values expected later, so a reset that
    // Initialize skipped would show.
    t.localScale = {2, 3, 4};
    t.setLocalEulerAngles({10, 20, 30});
    t.localPosition = {5, 6, 7};
    // The argument becomes x alone: from {5, 6, 7} the position goes to {-2.5, 0, 0}. The index 0
    // checked below means a move to the front, because Earlier was parented to the strip before
    // the platform.
    platform.AddComponent<game::GameArcadePlatformBehaviour>().Initialize(-2.5f);
    EXPECT_EQ(t.localScale, (engine::Vec3{1, 1, 1}));
    EXPECT_EQ(t.localRotation, engine::Quat{});
    EXPECT_EQ(t.localPosition, (engine::Vec3{-2.5f, 0, 0}));
    EXPECT_EQ(t.GetSiblingIndex(), 0);
    for (auto* s : {&self, &deep}) EXPECT_EQ(s->maskInteraction, engine::SpriteMaskInteraction::VisibleInsideMask);
}

TEST_F(SmallUiPieces, RowsBecomeFocusPointsOnceWithTheirSizeEffectsAndTheHandleScrollsToThem) {
    auto& canvas = world.CreateGameObject("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    auto& view = Child(canvas, "View");
    view.AddComponent<engine::ui::Image>().size = {400, 200};
    auto& scroll = view.AddComponent<engine::ui::ScrollView>();
    auto& rowsObject = Child(view, "Rows");
    auto& rowsWidget = rowsObject.AddComponent<engine::ui::Widget>();
    // The rows stretch with the 200-high view and reach 400 further down, which gives the 600
    // units that six rows of 100 need. The content can therefore scroll from 0 to 400.
    rowsWidget.anchorMin = {0, 0};
    rowsWidget.anchorMax = {1, 1};
    rowsWidget.offsetMin = {0, -400};  // 600 long, from the top
    scroll.content = &rowsObject;
    auto& focus = view.AddComponent<engine::ui::FocusController>();
    focus.scrollView = &scroll;
    auto& handle = view.AddComponent<game::ScrollController>();
    handle.controller = &focus;
    std::vector<engine::Transform*> rows;
    for (int i = 0; i < 6; ++i) {
        auto& row = Child(rowsObject, "Row");
        auto& image = row.AddComponent<engine::ui::Image>();
        image.anchorMin = image.anchorMax = {0.5f, 1};
        image.size = {400, 100};
        // Row centres lie at -50, -150 and so on, down to -550. Row 3 is at -350, and the middle
        // of the view is at -100, so the content must rise by 250 to centre it.
        row.transform().localPosition = {0, -50.f - 100.f * static_cast<float>(i), 0};
        // One row alone has the effect, so the loop below can tell a point that took its own row's
        // effect from points that all have one or all lack one.
        if (i == 3) row.AddComponent<engine::ui::SizeFocusEffect>();
        rows.push_back(&row.transform());
    }
    Frames(1);
    handle.InitializeFocusController(rows);
    handle.InitializeFocusController(rows);  // a second call adds nothing
    ASSERT_EQ(focus.focusPoints.size(), 6u);
    for (size_t i = 0; i < rows.size(); ++i) {
        // The test adds no ScrollPoint itself, so one found here was put on the row by
        // InitializeFocusController. The controller's list must hold that same object, in row
        // order.
        auto* point = rows[i]->gameObject().GetComponent<engine::ui::ScrollPoint>();
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(focus.focusPoints[i].get(), point);
        EXPECT_EQ(point->focusEffect.get() != nullptr, i == 3) << i;
    }
    // Row 3, centred 150 units below the viewport's bottom edge, comes to its centre.
    handle.MoveTo(*rows[3]);
    // MoveTo scrolls over time, so half a second passes before the position is read. CenterOn
    // below is checked with no time in between and must place the content at once.
    world.Advance(0.5);
    EXPECT_NEAR(rowsObject.transform().localPosition.y, 250.f, 0.01f);
    EXPECT_TRUE(rows[3]->gameObject().GetComponent<engine::ui::SizeFocusEffect>()->focused());
    // Centring row 0 would need the content at 50 - 100 = -50, above its start, so the position is
    // held at 0.
    handle.CenterOn(*rows[0]);
    EXPECT_NEAR(rowsObject.transform().localPosition.y, 0.f, 0.01f);
    // A transform that is no row is logged and moves nothing.
    handle.MoveTo(world.CreateGameObject("Stranger").transform());
    // Time runs on here so that a scroll which only began on a later frame would still be caught.
    world.Advance(0.5);
    EXPECT_NEAR(rowsObject.transform().localPosition.y, 0.f, 0.01f);
}

}  // namespace
