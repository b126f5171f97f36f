#pragma once
// The rate button: after routing its key it turns into its "thanks" look for good and
// remembers that the player rated ("rategame").
#include "Flow/UIButtonBehaviour.h"

namespace game {

class RateButtonBehaviour : public UIButtonBehaviour {
    NIVALOR_COMPONENT(RateButtonBehaviour, UIButtonBehaviour)
public:
    static constexpr std::string_view rateGameKey = "rategame";

    engine::Ref<engine::GameObject> rateContent, rateDoneContent;

    static void Describe(engine::TypeDescriber<RateButtonBehaviour>& f);
    void OnClickUIButton() override;
};

}  // namespace game
