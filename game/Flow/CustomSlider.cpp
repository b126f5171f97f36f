/*
 * Links a slider to one stored setting: value changes reach OnDrag, which only adjusts the live
 * volume, the release reaches OnRelease, which writes the setting, and each enabling reads it back
 * into the slider.
 */
#include "Flow/CustomSlider.h"

#include "Flow/GameManager.h"
#include "engine/audio/AudioService.h"
#include "engine/core/World.h"

namespace game {

void CustomSlider::Describe(engine::TypeDescriber<CustomSlider>& f) {
    f.field("sliderType", &CustomSlider::sliderType);
    f.method("Initialize", &CustomSlider::Initialize);
}

void CustomSlider::Awake() {
    Slider::Awake();
    engine::Ref<CustomSlider> self(this);
    changed_ = onValueChanged.Subscribe([self](float v) {
        if (auto* s = self.get()) s->OnDrag(v);
    });
    released_ = released.Subscribe([self](float v) {
        if (auto* s = self.get()) s->OnRelease(v);
    });
}

void CustomSlider::OnEnable() { Initialize(); }

void CustomSlider::Initialize() {
    // Setting the value without notifying keeps this read from reaching OnDrag as if the player
    // had moved the handle. With no game manager the slider keeps the value it has.
    if (auto* gm = GameManager::instance.get()) SetValueWithoutNotify(gm->GetSettingsValue(sliderType));
}

void CustomSlider::OnDrag(float value) {
    auto& audio = engine::World::Current().Service<engine::AudioService>();
    if (sliderType == SliderType::SOUND) audio.SetMasterVolume(value);
    else if (sliderType == SliderType::MUSIC) audio.SetPlaylistMasterVolume(value);
}

void CustomSlider::OnRelease(float value) {
    if (auto* gm = GameManager::instance.get()) gm->SetSettingsValue(sliderType, value);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::CustomSlider)
