#pragma once
// The one dispatcher of the game's UI: every button carries a string key and a click
// sound; a click plays the sound and routes the lower-cased key to the component that
// acts, reached through its static instance. Kept across scene loads.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace engine {
class GameObject;
}

namespace game {

// The UI vocabulary, one member per key of the dispatch table.
enum class UIKey {
    INTERACT, COMPLETE_INTERACT, RIDE, LEAVE_MOTORBIKE, CRAWL, DROP, HIDE, SHOOT, RECHARGE_SHOOT, FISHING,
    CATCH_FISH, DRIVE_FORWARD, DRIVE_BACKWARD, DRIVE_LEFT, DRIVE_RIGHT, SKIP_CUTSCENE, PAUSE, PAUSE_CONTINUE,
    PAUSE_BACK_TO_MENU, MAP_CLICK_ITEM, MAP_BACK, GAMEOVER_BACK_TO_MENU, HINTS_OPEN, HINTS_CLOSE,
    HINTS_SELECT_ITEMS, HINTS_SELECT_PUZLES, ANSWER1, ANSWER2, ANSWER3, DIARY_NEXT_PAGE, DIARY_PREVIOUS_PAGE,
    DIARY_CLOSE, PLAY_OPEN, PLAY_CLOSE, PLAY_GHOST, PLAY_NORMAL, PLAY_HARD, PLAY_EXTREME, PLAY_START,
    MENU_SETTINGS_OPEN, MENU_SETTINGS_CLOSE, MENU_SETTINGS_PRIVACY, LANGUAGE_OPEN, LANGUAGE_CLOSE, CREDITS_OPEN,
    CREDITS_CLOSE, COMPLETE_GAME_CLOSE, RATE, CHAPTER_ONE, CHAPTER_TWO, FACEBOOK, INSTAGRAM, TWITTER, YOUTUBE,
    TIKTOK, DISCORD, MERCH, VARNHOLT,
};

class UIEventsManager : public engine::Component {
    NIVALOR_COMPONENT(UIEventsManager, engine::Component)
public:
    static inline engine::Ref<UIEventsManager> instance;

    static void Describe(engine::TypeDescriber<UIEventsManager>& f) { f.instance(&UIEventsManager::instance, engine::InstancePolicy::KeepFirst); }
    void Awake() override;

    // Plays `soundName` (2-D, full volume) unless it is empty, then acts on `key`
    // (any letter case). An unknown or empty key does nothing more.
    void OnClickedUI(const std::string& key, engine::GameObject* item, const std::string& soundName);

    // The table entry of an already lower-cased key; nullopt when the key is not in it.
    static std::optional<UIKey> FindKey(std::string_view lowerCaseKey);
    static std::string ToLower(std::string_view key);

private:
    void Dispatch(UIKey key, const std::string& name, engine::GameObject* item);
};

}  // namespace game
