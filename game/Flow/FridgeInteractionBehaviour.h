#pragma once
// The neighbourhood's fridge: the player types a channel name on the on-screen
// keyboard; the magnets spell it and a known channel is remembered
// ("fridge_channel") and shown.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"
#include "engine/routine/Routine.h"

namespace engine::ui {
class Label;
}

namespace game {

class FridgeInteractionBehaviour : public engine::Component {
    NIVALOR_COMPONENT(FridgeInteractionBehaviour, engine::Component)
public:
    static inline engine::Ref<FridgeInteractionBehaviour> instance;
    static constexpr std::string_view fridgeChannelKey = "fridge_channel";
    static inline const std::string defaultChannelName = "Varnholt";
    // Names longer than this are no channel name; a stored one is ignored.
    static constexpr size_t kMaxNameLength = 64;

    std::string currentChannel;
    engine::Ref<engine::ui::Label> channelNameText;

    static void Describe(engine::TypeDescriber<FridgeInteractionBehaviour>& f);
    void Start() override;

    void InteractWithKeyboard();
    void OnEnterChannelName(const std::string& txt);
    bool CheckChannelExists(const std::string& txt) const;
    // `typed` with every character but ASCII letters, digits and spaces removed.
    static std::string KeepNameCharacters(std::string_view typed);

private:
    engine::Routine UseKeyboard();
    static void SetPlayerControls(bool enabled);
};

}  // namespace game
