#pragma once
// The pause window of a level scene: stops game time, every sound and the music where
// they are, shows the lives left, and gives the way back to the game or to the menu.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/StateMachine.h"
#include "engine/reflect/Describe.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Label;
}

namespace game {

enum class PauseState { Running, Paused };
NIVALOR_ENUM(PauseState, Running, Paused)

class GameplayPauseController : public engine::Component {
    NIVALOR_COMPONENT(GameplayPauseController, engine::Component)
public:
    static inline engine::Ref<GameplayPauseController> instance;

    // Traced as `state {component: "GameplayPauseController", field: "paused", value}`
    // with value true or false, on every pause and every exit from it.
    engine::StateMachine<PauseState> paused{"GameplayPauseController", "paused", PauseState::Running};
    bool isPaused() const { return paused.current() == PauseState::Paused; }
    engine::Ref<engine::GameObject> window;
    engine::Ref<engine::ui::Label> lifeAmountText;

    static void Describe(engine::TypeDescriber<GameplayPauseController>& f);

    // Game time scale 0 and every sound paused; with `showPopup` the window opens with
    // the lives left.
    void OnPaused(bool showPopup);
    void OnContinue();
    // Time scale 1, sounds resumed; with `hidePopup` the window closes.
    void OnExitPause(bool hidePopup);
    void BackToMenu();

    GameplayPauseController();
};

}  // namespace game
