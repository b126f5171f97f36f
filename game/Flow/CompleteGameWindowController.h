#pragma once
// The end-of-game window, shown by the ending; closing it clears the completed run and
// fades to the menu.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace engine {
class GameObject;
}

namespace game {

class CompleteGameWindowController : public engine::Component {
    NIVALOR_COMPONENT(CompleteGameWindowController, engine::Component)
public:
    static inline engine::Ref<CompleteGameWindowController> instance;
    static constexpr float kFadeSeconds = 1.f;

    engine::Ref<engine::GameObject> window, backButton, rateButton, sagaBanner;

    static void Describe(engine::TypeDescriber<CompleteGameWindowController>& f);

    void ShowWindow();
    void CloseWindow();
};

}  // namespace game
