#pragma once
// Binds a button to the UI event dispatcher: on a click the button's key, the object
// it carries and its click sound go to UIEventsManager, which plays the sound and
// routes the key. It replaces every other click listener of its button.
//
// eventName is the button's one key: when it wakes it becomes the key of the button on
// its object, which the headless driver's `click` and the HUD's `ui` trace lines read.
// `--check-scenes` refuses an object whose button carries a different key of its own.
#include <string>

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

class UIButtonBehaviour : public engine::Component {
    NIVALOR_COMPONENT(UIButtonBehaviour, engine::Component)
public:
    std::string eventName;                     // the UI key, in any letter case
    engine::Ref<engine::GameObject> itemRef;   // passed along with the key (a map entry, ...)
    std::string soundName = "click_button";    // empty: no sound
    engine::Ref<engine::ui::Button> btn;       // the button on the same object

    static void Describe(engine::TypeDescriber<UIButtonBehaviour>& f);
    void Awake() override;
    void Start() override;
    virtual void OnClickUIButton();

private:
    engine::Subscription clickSubscription_;
};

}  // namespace game
