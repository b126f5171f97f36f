#pragma once
// The game-over scene's window: the way back to the menu once the scene's cut-scene
// has ended.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace engine {
class GameObject;
}

namespace game {

class GameOverWindowController : public engine::Component {
    NIVALOR_COMPONENT(GameOverWindowController, engine::Component)
public:
    static inline engine::Ref<GameOverWindowController> instance;

    // The 2-s fade to the menu, and the window hidden 2 s after the click.
    static constexpr float kFadeSeconds = 2.f;
    static constexpr float kHideDelaySeconds = 2.f;

    engine::Ref<engine::GameObject> window;

    static void Describe(engine::TypeDescriber<GameOverWindowController>& f);

    void ShowWindow();
    void HideWindow();
    void OnBackToMenu();
};

}  // namespace game
