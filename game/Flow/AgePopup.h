#pragma once
// The age gate: a pop-up with an age slider, links to the user agreement and the
// privacy policy, and an agree button. The chosen age is stored as the whole-number
// preference "Age"; Show completes when the player has agreed.
#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/reflect/Describe.h"

namespace engine::ui {
class Label;
class Slider;
}  // namespace engine::ui

namespace game {

class AgePopup : public engine::Component {
    NIVALOR_COMPONENT(AgePopup, engine::Component)
public:
    static inline engine::Ref<AgePopup> instance;  // latest wins
    static constexpr const char* kAgeKey = "Age";

    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::ui::Slider> ageSlider;
    engine::Ref<engine::ui::Label> ageText;
    engine::Ref<engine::GameObject> alert;
    int startAge = 1;  // the slider's first value, and the highest age refused
    std::string userAgreementUrl;
    std::string privacyPolicyUrl;

    static void Describe(engine::TypeDescriber<AgePopup>& f);
    void Awake() override;

    // Shows the pop-up; the task ends with true once the player has agreed.
    engine::Task<bool> Show();
    void ClickUserAgreement();
    void ClickPrivacy();
    void ClickAgreeButton();
    void OnUpdateAge(float age);
    void Hide();

    // The age as stored: the slider value rounded to the nearest whole number, halves
    // to the even neighbour (2.5 → 2, 3.5 → 4).
    static int StoredAge(float sliderValue);
    // The age as the label shows it: the shortest decimal form ("18", "2.5").
    static std::string AgeText(float age);

private:
    std::optional<engine::TaskCompletionSource<bool>> tcs_;
    engine::Subscription sliderSubscription_;
};

}  // namespace game
