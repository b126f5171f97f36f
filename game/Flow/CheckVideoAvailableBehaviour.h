#pragma once
// On a rewarded-video button: while enabled, once a second of game time, makes the
// button tappable exactly when a rewarded advert is ready. Without an ad service the
// button stays untappable.
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"
#include "engine/routine/Routine.h"

namespace liveops {
class IAdsManager;
}

namespace game {

class CheckVideoAvailableBehaviour : public engine::Component {
    NIVALOR_COMPONENT(CheckVideoAvailableBehaviour, engine::Component)
public:
    static constexpr float kPollSeconds = 1.f;

    liveops::IAdsManager* adsManager = nullptr;  // injected, optional

    static void Describe(engine::TypeDescriber<CheckVideoAvailableBehaviour>& f);
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine UpdateButton();
};

}  // namespace game
