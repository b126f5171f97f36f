// The eased scroll view: where MoveTo and CenterOn bring a row (the content's ends
// stop it), easing on unscaled time, the size focus effect following the focused row,
// and rows scrolled out of the viewport taking no taps.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "support/WorldFixture.h"

namespace {

using engine::GameObject;
using namespace engine::ui;

// A 400 × 300 viewport in the middle of the 1920 × 1080 canvas (y 390..690) holding ten
// 100-unit rows; row i is centred 640 − 100 i while the content rests at 0.
class ScrollViewTest : public testsupport::WorldTest {
protected:
    FocusController* focus = nullptr;
    GameObject* content = nullptr;
    std::vector<ScrollPoint*> rows;

    void Build(bool vertical) {
        auto& canvas = world.CreateGameObject("Canvas");
        canvas.AddComponent<Canvas>();
        auto& view = Child(canvas, "View");
        view.AddComponent<Image>().size = {400, 300};
        auto& scroll = view.AddComponent<ScrollView>();
        scroll.vertical = vertical;
        content = &Child(view, "Rows");
        auto& w = content->AddComponent<Widget>();
        // 1000 units long, from the viewport's top (vertical) or left edge.
        w.anchorMin = {0, 0}, w.anchorMax = {1, 1};
        if (vertical) w.offsetMin = {0, -700};
        else w.offsetMax = {600, 0};
        scroll.content = content;
        focus = &view.AddComponent<FocusController>();
        focus->scrollView = &scroll;
        for (int i = 0; i < 10; ++i) {
            auto& row = Child(*content, "Row");
            auto& image = row.AddComponent<Image>();
            row.AddComponent<Button>();
            if (vertical) {
                image.anchorMin = image.anchorMax = {0.5f, 1};
                image.size = {400, 100};
                row.transform().localPosition = {0, -50.f - 100.f * static_cast<float>(i), 0};
            } else {
                image.anchorMin = image.anchorMax = {0, 0.5f};
                image.size = {100, 300};
                row.transform().localPosition = {50.f + 100.f * static_cast<float>(i), 0, 0};
            }
            auto& point = row.AddComponent<ScrollPoint>();
            focus->focusPoints.push_back(&point);
            rows.push_back(&point);
        }
        Frames(1);
    }
    GameObject& Child(GameObject& parent, const char* name) {
        auto& go = world.CreateGameObject(name);
        go.transform().SetParent(&parent.transform(), false);
        return go;
    }
    void CheckMoves(bool vertical, std::initializer_list<std::pair<int, float>> cases);
    float At(bool vertical) const {
        const auto p = content->transform().localPosition;
        return vertical ? p.y : p.x;
    }
};

// Each pair: a row, and the content's local position along the axis once the move is
// over. MoveTo eases there; CenterOn lands there at once.
void ScrollViewTest::CheckMoves(bool vertical, std::initializer_list<std::pair<int, float>> cases) {
    Build(vertical);
    for (auto [row, expected] : cases) {
        SCOPED_TRACE(testing::Message() << "row " << row);
        ScrollPoint& point = *rows[static_cast<size_t>(row)];
        focus->MoveTo(point);
        world.Advance(0.5);
        EXPECT_NEAR(At(vertical), expected, 0.01f);
        EXPECT_EQ(focus->focused(), &point);
        content->transform().localPosition = {};
        focus->CenterOn(point);
        EXPECT_NEAR(At(vertical), expected, 0.01f);
    }
}

// Rows 0 and 9 stop where the content's ends meet the viewport's edges.
TEST_F(ScrollViewTest, VerticalMoveToCentresTheRowUnlessAnEndOfTheContentWouldShow) {
    CheckMoves(true, {{5, 400.f}, {0, 0.f}, {9, 700.f}, {2, 100.f}});
}

TEST_F(ScrollViewTest, HorizontalMoveToCentresTheRowUnlessAnEndOfTheContentWouldShow) {
    CheckMoves(false, {{5, -350.f}, {0, 0.f}, {9, -600.f}, {3, -150.f}});
}

TEST_F(ScrollViewTest, TheMoveEasesOnUnscaledTimeAndARowNotInTheListMovesNothing) {
    Build(true);
    engine::Time::setTimeScale(0.f);
    focus->MoveTo(*rows[5]);
    Frames(3);
    EXPECT_TRUE(focus->moving());
    EXPECT_GT(At(true), 0.f);
    EXPECT_LT(At(true), 400.f);
    world.Advance(0.5);
    EXPECT_FALSE(focus->moving());
    EXPECT_NEAR(At(true), 400.f, 0.01f);

    auto& stranger = world.CreateGameObject("Stranger").AddComponent<ScrollPoint>();
    focus->MoveTo(stranger);
    focus->CenterOn(stranger);
    world.Advance(0.5);
    EXPECT_NEAR(At(true), 400.f, 0.01f);
    EXPECT_EQ(focus->focused(), rows[5]);
}

TEST_F(ScrollViewTest, TheSizeEffectGrowsTheFocusedRowAndShrinksTheOneBefore) {
    Build(true);
    auto& five = rows[5]->gameObject().AddComponent<SizeFocusEffect>();
    auto& two = rows[2]->gameObject().AddComponent<SizeFocusEffect>();
    rows[5]->focusEffect = &five;
    rows[2]->focusEffect = &two;
    auto size = [](ScrollPoint* p) { return p->gameObject().GetComponent<Image>()->size; };
    focus->MoveTo(*rows[5]);
    world.Advance(0.5);
    EXPECT_NEAR(size(rows[5]).x, 460.f, 0.01f);
    EXPECT_NEAR(size(rows[5]).y, 115.f, 0.01f);
    focus->MoveTo(*rows[2]);
    world.Advance(0.5);
    EXPECT_NEAR(size(rows[5]).x, 400.f, 0.01f);
    EXPECT_NEAR(size(rows[2]).y, 115.f, 0.01f);
    EXPECT_TRUE(two.focused());
    EXPECT_FALSE(five.focused());
}

TEST_F(ScrollViewTest, RowsOutsideTheViewportTakeNoTaps) {
    Build(true);
    const CanvasSpace space = CanvasSpace::For(1920, 1080);
    // Row 1 is inside the viewport; row 6 (y −10..90) lies below it.
    EXPECT_EQ(SelectableAt({960, 540}, space), rows[1]->gameObject().GetComponent<Button>());
    EXPECT_EQ(SelectableAt({960, 40}, space), nullptr);
    focus->CenterOn(*rows[6]);  // now centred in the viewport
    EXPECT_EQ(SelectableAt({960, 540}, space), rows[6]->gameObject().GetComponent<Button>());
}

}  // namespace
