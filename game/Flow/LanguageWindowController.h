#pragma once
// The language window of the menu: one box per language, the selected one tinted.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace engine {
class GameObject;
}

namespace game {

class LanguageWindowController : public engine::Component {
    NIVALOR_COMPONENT(LanguageWindowController, engine::Component)
public:
    static inline engine::Ref<LanguageWindowController> instance;

    engine::Ref<engine::GameObject> window;
    engine::Color selectedColor{1.f, 1.f, 1.f, 1.f};
    engine::Color unselectedColor{0.5f, 0.5f, 0.5f, 1.f};

    static void Describe(engine::TypeDescriber<LanguageWindowController>& f);

    void ShowWindow();
    void CloseWindow();
};

}  // namespace game
