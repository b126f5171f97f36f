#pragma once
// A slider bound to a setting: it shows the stored value when enabled, moves the music
// or sound volume live while dragged, and stores the value only when released.
#include "Flow/GameTypes.h"
#include "engine/event/Event.h"
#include "engine/ui/Slider.h"

namespace game {

class CustomSlider : public engine::ui::Slider {
    NIVALOR_COMPONENT(CustomSlider, engine::ui::Slider)
public:
    SliderType sliderType = SliderType::MUSIC;

    static void Describe(engine::TypeDescriber<CustomSlider>& f);
    void Awake() override;
    void OnEnable() override;
    void Initialize();

private:
    void OnDrag(float value);
    void OnRelease(float value);
    engine::Subscription changed_, released_;
};

}  // namespace game
