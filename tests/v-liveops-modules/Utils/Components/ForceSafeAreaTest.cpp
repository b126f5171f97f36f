/*
 * Checks that the component turns the screen's safe area into anchors between 0 and 1 on its
 * widget and follows a later change.
 */
#include <gtest/gtest.h>

#include "engine/app/Screen.h"
#include "engine/ui/Widget.h"
#include "support/WorldFixture.h"
#include "v-liveops-modules/Code/Utils/Components/ForceSafeArea.h"

namespace {

class ForceSafeAreaTest : public testsupport::WorldTest {};

TEST_F(ForceSafeAreaTest, AnchorsCoverExactlyTheSafeAreaAndFollowItsChanges) {
    auto& screen = engine::Screen::Current();
    screen.width = 2000;
    screen.height = 1000;
    screen.safeArea = {100, 50, 1800, 900};
    auto& go = world.CreateGameObject("SafePanel");
    auto& rect = go.AddComponent<engine::ui::Widget>();
    rect.offsetMin = {5, 5};
    auto& fit = go.AddComponent<liveops::ForceSafeArea>();  // applies once when created
    // The edges are divided by the screen size: 100 / 2000 and 50 / 1000 give 0.05, (100 + 1800) /
    // 2000 and (50 + 900) / 1000 give 0.95.
    EXPECT_FLOAT_EQ(rect.anchorMin.x, 0.05f);
    EXPECT_FLOAT_EQ(rect.anchorMin.y, 0.05f);
    EXPECT_FLOAT_EQ(rect.anchorMax.x, 0.95f);
    EXPECT_FLOAT_EQ(rect.anchorMax.y, 0.95f);
    // The offsets must return to zero, or the panel would stand off its anchors by the 5 set
    // above.
    EXPECT_EQ(rect.offsetMin, engine::Vec2{});
    screen.safeArea = {0, 0, 2000, 1000};
    fit.UpdateSafeArea();
    EXPECT_EQ(rect.anchorMax, (engine::Vec2{1, 1}));
    EXPECT_EQ(fit.safeArea(), screen.safeArea);
}

}  // namespace
