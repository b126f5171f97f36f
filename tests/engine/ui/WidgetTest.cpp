/*
 * Exercises the slider, toggle and image widgets inside the fixture's world. Two rules are pinned:
 * a value is brought into its range, and a change event fires only when the stored value really
 * moves. The tests go through the setters, or write a field by reflection as scene loading does
 * and end the build. Objects are created per test, so only the world comes from the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/World.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "support/WorldFixture.h"

using engine::ui::Slider;

namespace {

class WidgetTest : public testsupport::WorldTest {};

TEST_F(WidgetTest, SliderValueIsClampedIntoItsRange) {
    struct Case {
        float min, max, set, expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The 10..0 rows show that the bounds work in either order: 15 becomes 10 and -3 becomes 0.
    // NaN has no place in a range, so it leaves the old value standing.
    for (Case c : {Case{0, 1, 2, 1}, Case{0, 1, -1, 0}, Case{0, 10, 5, 5}, Case{-5, 5, -5, -5}, Case{10, 0, 15, 10},
                   Case{10, 0, -3, 0}, Case{0, 1, nan, 0.25f}}) {
        auto& s = world.CreateGameObject("s").AddComponent<Slider>();
        s.minValue = c.min;
        s.maxValue = c.max;
        // Seeds a known value silently, which is what the NaN row must still read afterwards.
        s.SetValueWithoutNotify(0.25f);
        s.SetValue(c.set);
        EXPECT_FLOAT_EQ(s.value(), c.expected) << c.min << ".." << c.max << " set " << c.set;
    }
}

TEST_F(WidgetTest, SliderRaisesValueChangedOnlyOnAChange) {
    auto& s = world.CreateGameObject("s").AddComponent<Slider>();
    std::vector<float> seen;
    auto sub = s.onValueChanged.Subscribe([&](float v) { seen.push_back(v); });
    s.SetValue(0.5f);
    s.SetValue(0.5f);
    s.SetValue(3.f);   // clamped to 1
    s.SetValue(2.f);   // still 1: no change
    s.SetValueWithoutNotify(0.f);
    // The silent 0 above added no entry, so the 0.2 in the list comes from the range change alone.
    s.SetRange(0.2f, 0.8f);  // re-clamps 0 to 0.2
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.f, 0.2f}));
    // The value now sits on the new minimum, so its normalised position is 0.
    EXPECT_NEAR(s.normalizedValue(), 0.f, 1e-6);
}

TEST_F(WidgetTest, SceneDataValuesAreBroughtIntoRangeAtAwake) {
    const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find("Slider");
    ASSERT_NE(info, nullptr);
    const engine::FieldInfo* value = info->FindField("value");
    ASSERT_NE(value, nullptr);
    ASSERT_NE(info->FindField("interactable"), nullptr);  // from the base class

    world.BeginBuild();
    auto& go = world.CreateGameObject("s");
    auto& s = go.AddComponent<Slider>();
    s.maxValue = 10.f;
    *static_cast<float*>(value->access(&s)) = 25.f;  // as the loader writes it
    auto& image = go.AddComponent<engine::ui::Image>();
    *static_cast<float*>(engine::TypeRegistry::Instance().Find("Image")->FindField("fillAmount")->access(&image)) = -2.f;
    world.EndBuild();
    EXPECT_FLOAT_EQ(s.value(), 10.f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.f);
}

TEST_F(WidgetTest, ToggleRaisesValueChangedOnlyOnAChange) {
    auto& t = world.CreateGameObject("t").AddComponent<engine::ui::Toggle>();
    std::vector<bool> seen;
    auto sub = t.onValueChanged.Subscribe([&](bool on) { seen.push_back(on); });
    t.SetIsOn(true);
    t.SetIsOn(true);
    // Turning it off silently makes the next SetIsOn(true) a real change, hence two entries of
    // true and no false.
    t.SetIsOnWithoutNotify(false);
    t.SetIsOn(true);
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
}

}  // namespace
