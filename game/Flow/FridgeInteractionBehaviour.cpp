/*
 * Turns typed text into the fridge's selected channel. Start restores the stored name, and
 * InteractWithKeyboard starts a routine that reads a new one; both end in OnEnterChannelName,
 * which looks the name up in the EasterEggsManager and either selects and stores the entry or
 * disables the channel. While the keyboard is open, the HUD is hidden and the player can neither
 * move nor look around.
 */
#include "Flow/FridgeInteractionBehaviour.h"

#include "Actors/PlayerController.h"
#include "Actors/SimpleSmoothMouseLook.h"
#include "Flow/EasterEggsFridgeBehaviour.h"
#include "Flow/EasterEggsManager.h"
#include "Flow/GameUIManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/ui/Label.h"

namespace game {

void FridgeInteractionBehaviour::Describe(engine::TypeDescriber<FridgeInteractionBehaviour>& f) {
    f.instance(&FridgeInteractionBehaviour::instance, engine::InstancePolicy::LatestWins);
    f.field("channelNameText", &FridgeInteractionBehaviour::channelNameText);
    f.method("InteractWithKeyboard", &FridgeInteractionBehaviour::InteractWithKeyboard);
}

std::string FridgeInteractionBehaviour::KeepNameCharacters(std::string_view typed) {
    std::string out;
    // The tests work on single bytes, so in UTF-8 text both bytes of an accented letter are
    // dropped: "Añ 1" becomes "A 1".
    for (char c : typed)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') out += c;
    return out;
}

void FridgeInteractionBehaviour::Start() {
    currentChannel = engine::PlayerPrefs::GetString(fridgeChannelKey, defaultChannelName);
    // A stored value that no keyboard could have produced is ignored.
    if (currentChannel.size() > kMaxNameLength || KeepNameCharacters(currentChannel) != currentChannel) {
        engine::Log::Warning("Stored fridge channel ignored: not a channel name");
        currentChannel = defaultChannelName;
    }
    if (auto* label = channelNameText.get()) label->text = currentChannel;
    OnEnterChannelName(currentChannel);
}

void FridgeInteractionBehaviour::InteractWithKeyboard() { StartRoutine("UseKeyboard", UseKeyboard()); }

void FridgeInteractionBehaviour::SetPlayerControls(bool enabled) {
    if (auto* player = PlayerController::instance.get()) player->canMove = enabled;
    if (auto* look = SimpleSmoothMouseLook::instance.get()) look->canLook = enabled;
}

engine::Routine FridgeInteractionBehaviour::UseKeyboard() {
    if (auto* hud = GameUIManager::instance.get()) hud->HideGameUI();
    SetPlayerControls(false);
    auto& keyboard = engine::World::Current().Service<engine::TouchScreenKeyboard>();
    keyboard.Open("");
    while (keyboard.visible()) co_await engine::NextFrame();
    std::string name = KeepNameCharacters(keyboard.text());
    // The cut comes after the filter, so only kept characters count: 70 letters mixed with 10
    // symbols become 70 letters and then 64.
    if (name.size() > kMaxNameLength) name.resize(kMaxNameLength);
    OnEnterChannelName(name);
    if (auto* hud = GameUIManager::instance.get()) hud->ShowGameUI();
    SetPlayerControls(true);
}

bool FridgeInteractionBehaviour::CheckChannelExists(const std::string& txt) const {
    auto* eggs = EasterEggsManager::instance.get();
    return !txt.empty() && eggs && eggs->GetChannelByName(txt);
}

void FridgeInteractionBehaviour::OnEnterChannelName(const std::string& txt) {
    auto* fridge = EasterEggsFridgeBehaviour::instance.get();
    if (fridge) fridge->UpdateName(txt);
    auto* eggs = EasterEggsManager::instance.get();
    // Empty text skips the lookup and is handled like an unknown name.
    const EasterEggData* entry = eggs && !txt.empty() ? eggs->GetChannelByName(txt) : nullptr;
    if (entry) {
        // A copy, so the steps below do not depend on what SelectEasterEgg does to the manager's
        // own entry.
        const EasterEggData data = *entry;
        currentChannel = data.channelKey;
        eggs->SelectEasterEgg(data);
        engine::PlayerPrefs::SetString(fridgeChannelKey, data.channelKey);
        if (fridge) fridge->OnActivateChannel(data);
    } else {
        // currentChannel and the stored entry are left alone here, so a mistyped name does not
        // erase the remembered channel.
        if (eggs) eggs->youtuberEnabled = false;
        if (fridge) fridge->OnDisableChannel();
    }
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::FridgeInteractionBehaviour)
