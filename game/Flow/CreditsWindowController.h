/*
 * Declares a small controller that other code reaches through a static instance and that holds a
 * reference to the window object it shows and hides.
 */
#pragma once
// The credits window of the menu.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace engine {
class GameObject;
}

namespace game {

class CreditsWindowController : public engine::Component {
    NIVALOR_COMPONENT(CreditsWindowController, engine::Component)
public:
    // Describe registers this with LatestWins, so a newer controller replaces an older one here.
    static inline engine::Ref<CreditsWindowController> instance;

    engine::Ref<engine::GameObject> window;

    static void Describe(engine::TypeDescriber<CreditsWindowController>& f);

    void ShowWindow();
    void CloseWindow();
};

}  // namespace game
