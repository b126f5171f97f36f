// The age gate: what it stores and refuses, its alert, its task, and the menu's use of it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Flow/AgePopup.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "support/GameRun.h"
#include "support/WorldFixture.h"

using engine::GameObject;
using game::AgePopup;

namespace {

// Builds the age gate by hand from its parts. The stored age outlives a single test, so the key is
// deleted both before and after each one.
class AgeGateTest : public testsupport::WorldTest {
protected:
    AgePopup* gate = nullptr;
    engine::ui::Slider* slider = nullptr;
    engine::ui::Label* text = nullptr;
    GameObject* alert = nullptr;
    GameObject* popup = nullptr;

    void SetUp() override {
        engine::PlayerPrefs::DeleteKey("Age");
        auto& root = GameObject::Create("AgePopup");
        // Kept inactive until the fields are assigned, so the gate wakes with its slider, label
        // and alert already linked.
        root.SetActive(false);
        gate = &root.AddComponent<AgePopup>();
        auto child = [&](const char* name) -> GameObject& {
            auto& go = GameObject::Create(name);
            go.transform().SetParent(&root.transform(), false);
            return go;
        };
        popup = &child("Popup");
        popup->SetActive(false);
        slider = &child("Slider").AddComponent<engine::ui::Slider>();
        slider->SetRange(1.f, 99.f);
        text = &child("AgeText").AddComponent<engine::ui::Label>();
        alert = &child("Alert");
        gate->popup = popup;
        gate->ageSlider = slider;
        gate->ageText = text;
        gate->alert = alert;
        root.SetActive(true);
    }
    void TearDown() override { engine::PlayerPrefs::DeleteKey("Age"); }
};

// Halves round to the even neighbour: 1.5 and 2.5 both store 2, and 3.5 stores 4. Refusal depends
// on the rounded value, so 1.4 becomes 1 and is turned down while 1.5 passes.
TEST_F(AgeGateTest, StoresTheRoundedAgeAndRefusesWhatWouldBeStoredAsOne) {
    struct Case {
        float value;
        int stored;  // -1: refused, nothing stored
    };
    for (const Case& c : {Case{1.f, -1}, Case{1.4f, -1}, Case{1.5f, 2}, Case{2.5f, 2}, Case{3.5f, 4}, Case{18.f, 18},
                          Case{99.f, 99}}) {
        // Cleared for each case, or an age stored by an earlier one would hide a refusal.
        engine::PlayerPrefs::DeleteKey("Age");
        // Moving the slider also takes down the alert left by the previous refusal, which the next
        // check relies on.
        slider->SetValue(c.value);
        EXPECT_FALSE(alert->activeSelf());
        gate->ClickAgreeButton();
        // The fallback of -1 is what a missing key returns, so it matches the table's mark for a
        // refused age.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("Age", -1), c.stored) << c.value;
        EXPECT_EQ(alert->activeSelf(), c.stored == -1) << c.value;
    }
}

TEST_F(AgeGateTest, StartsAtTheStartAgeAndMovingTheSliderHidesTheAlert) {
    EXPECT_FLOAT_EQ(slider->value(), 1.f);
    EXPECT_EQ(text->text, "1");
    gate->ClickAgreeButton();
    EXPECT_TRUE(alert->activeSelf());
    slider->SetValue(2.5f);
    EXPECT_FALSE(alert->activeSelf());
    // The label shows the slider's raw value, although agreeing at 2.5 would store 2.
    EXPECT_EQ(text->text, "2.5");
}

TEST_F(AgeGateTest, ShowCompletesOnlyWhenTheAgeIsAccepted) {
    std::optional<bool> result;
    // Awaits the gate's task and records its result. The capture lives in the lambda object, not
    // in the coroutine, so watch has to outlive the coroutine it starts; the returned task is kept
    // in a variable for the same reason of lifetime.
    auto watch = [&](engine::Task<bool> t) -> engine::Task<void> { result = co_await t; };
    auto task = gate->Show();
    auto watcher = watch(std::move(task));
    EXPECT_TRUE(popup->activeSelf());
    gate->ClickAgreeButton();  // age 1: refused
    Frames(1);
    // An empty optional means the task is still waiting: a refused age neither completes it nor
    // gives false.
    EXPECT_FALSE(result.has_value());
    EXPECT_TRUE(popup->activeSelf());
    slider->SetValue(21.f);
    gate->ClickAgreeButton();
    // No frame runs after the click, so accepting must complete the task and resume the waiting
    // coroutine within the call.
    EXPECT_EQ(result, std::optional<bool>(true));
    EXPECT_FALSE(popup->activeSelf());
    gate->Hide();  // a second close is harmless
}

TEST(AgeGateInTheMenu, OpensOnFirstLaunchOnlyWhileNoAgeIsStored) {
    for (bool stored : {false, true}) {
        // The preference is written by the run's script, so it is present before the menu opens
        // and decides whether the gate shows.
        testsupport::GameRun run(app::ParseScript(stored ? "pref int Age 30\n" : ""));
        ASSERT_TRUE(run.UntilScene(2));
        run.Frames(2);
        // Fatal, because the next line follows this pointer.
        ASSERT_TRUE(AgePopup::instance);
        EXPECT_EQ(AgePopup::instance->popup->activeSelf(), !stored);
    }
}

}  // namespace
