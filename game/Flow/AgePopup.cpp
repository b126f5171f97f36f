/*
 * Runs the age gate as a task that waits on button clicks. Show opens the pop-up and suspends on
 * tcs_; ClickAgreeButton reads the slider, stores an accepted age and calls Hide, which closes the
 * pop-up and completes that task. Slider moves go through OnUpdateAge, which refreshes the label
 * and clears an earlier refusal.
 */
#include "Flow/AgePopup.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

namespace game {

void AgePopup::Describe(engine::TypeDescriber<AgePopup>& f) {
    f.instance(&AgePopup::instance, engine::InstancePolicy::LatestWins);
    f.field("popup", &AgePopup::popup);
    f.field("ageSlider", &AgePopup::ageSlider);
    f.field("ageText", &AgePopup::ageText);
    f.field("alert", &AgePopup::alert);
    f.field("startAge", &AgePopup::startAge);
    f.field("userAgreementUrl", &AgePopup::userAgreementUrl);
    f.field("privacyPolicyUrl", &AgePopup::privacyPolicyUrl);
    f.method("ClickUserAgreement", &AgePopup::ClickUserAgreement);
    f.method("ClickPrivacy", &AgePopup::ClickPrivacy);
    f.method("ClickAgreeButton", &AgePopup::ClickAgreeButton);
    f.method("OnUpdateAge", &AgePopup::OnUpdateAge);
    f.method("Hide", &AgePopup::Hide);
}

// The limits are tested while the value is still a double, because converting an out-of-range
// floating value to int is undefined. Infinity and NaN give 0.
int AgePopup::StoredAge(float sliderValue) {
    if (!std::isfinite(sliderValue)) return 0;
    const double rounded = std::nearbyint(static_cast<double>(sliderValue));  // ties to even
    if (rounded >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (rounded <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

std::string AgePopup::AgeText(float age) {
    // The shortest form of a float fits well within 32 characters, and std::to_chars ignores the
    // locale, so the decimal separator is a point everywhere.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, age);
    if (ec != std::errc()) return {};
    return std::string(buffer, end);
}

void AgePopup::Awake() {
    if (auto* slider = ageSlider.get()) {
        slider->SetValueWithoutNotify(static_cast<float>(startAge));
        // The slider was set without notifying, so the label and the alert are brought up to date
        // by hand.
        OnUpdateAge(static_cast<float>(startAge));
        // The callback holds a Ref instead of a bare this pointer and checks it on each change, so
        // a slider that outlives the pop-up calls nothing.
        engine::Ref<AgePopup> self(this);
        sliderSubscription_ = slider->onValueChanged.Subscribe([self](float value) {
            if (auto* gate = self.get()) gate->OnUpdateAge(value);
        });
    } else {
        OnUpdateAge(static_cast<float>(startAge));
    }
}

void AgePopup::OnUpdateAge(float age) {
    if (auto* a = alert.get()) a->SetActive(false);
    if (auto* label = ageText.get()) label->text = AgeText(age);
}

engine::Task<bool> AgePopup::Show() {
    co_await engine::BindOwner(*this);
    // The completion source must exist before the pop-up becomes active, since Hide completes only
    // a source that is already there. Call Show again only after the earlier call has ended:
    // emplace replaces the source that call waits on.
    tcs_.emplace();
    auto task = tcs_->Task();
    if (auto* p = popup.get()) p->SetActive(true);
    const bool agreed = co_await task;
    tcs_.reset();
    co_return agreed;
}

void AgePopup::ClickUserAgreement() { engine::Application::Current().OpenURL(userAgreementUrl); }

void AgePopup::ClickPrivacy() { engine::Application::Current().OpenURL(privacyPolicyUrl); }

void AgePopup::ClickAgreeButton() {
    auto* slider = ageSlider.get();
    // Without a slider the start age stands in for the choice; with startAge 1 that gives 1, which
    // the test below refuses.
    const float value = slider ? slider->value() : static_cast<float>(startAge);
    // The refusal looks at the age that would be stored, not at the raw slider value:
    // 1.4 is above the start age but would be stored as 1.
    const int age = StoredAge(value);
    // With startAge 1, a slider at 1.6 is stored as 2 and accepted, while 1.5 also rounds to 2 and
    // passes.
    if (age <= startAge) {
        if (auto* a = alert.get()) a->SetActive(true);
        return;
    }
    engine::PlayerPrefs::SetInt(kAgeKey, age);
    Hide();
}

void AgePopup::Hide() {
    if (auto* p = popup.get()) p->SetActive(false);
    // When no Show is waiting, tcs_ is empty and the call merely closes the pop-up.
    if (tcs_) tcs_->TrySetResult(true);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::AgePopup)
