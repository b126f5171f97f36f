#pragma once
// The menu's play window: one button per game mode (the selected one in front, in the
// selected colour) and the selected mode's rule lines. A choice is stored at once.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"
#include "engine/reflect/FieldTypes.h"
#include "Flow/GameTypes.h"

namespace engine::ui {
class Label;
}

namespace game {

struct GameModeButton {
    engine::Ref<engine::GameObject> button;  // the button's object, with an image
    GameMode gameMode = GameMode::GHOST;
    static void Describe(engine::RecordDescriber<GameModeButton>& f);
};

struct GameModeRuleUI {
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::ui::Label> ruleText;
    static void Describe(engine::RecordDescriber<GameModeRuleUI>& f);
};

class PlayWindowController : public engine::Component {
    NIVALOR_COMPONENT(PlayWindowController, engine::Component)
public:
    static inline engine::Ref<PlayWindowController> instance;  // latest wins

    // In ghost mode the second rule line always shows this term.
    static constexpr const char* kGhostNoAdsRule = "ghost_rule3_noads";

    engine::Ref<engine::GameObject> window;
    std::vector<GameModeButton> gameModeButtons;
    engine::TransformRef backgroundContent;
    engine::TransformRef foregroundContent;
    std::vector<GameModeRuleUI> gameModeRules;
    engine::Color selectedGameModeColor;
    engine::Color notSelectedGameModeColor;

    static void Describe(engine::TypeDescriber<PlayWindowController>& f);

    void ShowWindow();
    void CloseWindow();
    void OnSelectGameMode(GameMode mode, bool forceSelect);
    void OnSelectNewGameMode();
    // The first mode button of the selected mode, or null.
    const GameModeButton* GetCurrentGameModeButton() const;
};

}  // namespace game
