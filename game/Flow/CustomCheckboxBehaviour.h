#pragma once
// A check box bound to a setting. Boxes of the same type in a scene form a radio
// group: exactly one is selected, and selecting it writes its value. A lone box
// toggles between its value and 0.
#include <vector>

#include "Flow/GameTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/reflect/Describe.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
}

namespace game {

class CustomCheckboxBehaviour : public engine::Component {
    NIVALOR_COMPONENT(CustomCheckboxBehaviour, engine::Component)
public:
    CheckBoxType checkBoxType = CheckBoxType::TUTORIAL;
    int enabledValue = 1;
    bool isEnabled = false;
    engine::Ref<engine::GameObject> checkGraphic;
    std::vector<engine::Ref<CustomCheckboxBehaviour>> otherChecks;
    engine::Ref<engine::ui::Button> btn;

    static void Describe(engine::TypeDescriber<CustomCheckboxBehaviour>& f);
    void Start() override;
    void OnEnable() override;

    bool isMultipleCheck() const { return !otherChecks.empty(); }
    void Refresh();
    void OnSelect();
    void OnUnselect();
    virtual void UpdateGraphics();

private:
    void UpdateEvents();
    engine::Subscription click_;
    bool started_ = false;
};

}  // namespace game
