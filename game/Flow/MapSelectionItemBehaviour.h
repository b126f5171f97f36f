#pragma once
// One location button of the travel map: its selected look marks where the player is.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
}

namespace game {

class MapSelectionItemBehaviour : public engine::Component {
    NIVALOR_COMPONENT(MapSelectionItemBehaviour, engine::Component)
public:
    engine::Ref<engine::GameObject> button;
    engine::Ref<engine::GameObject> locationName;  // carries a label; its parent an image
    engine::Ref<engine::ui::Image> icon;
    bool iconShadow = false;  // the icon's shadow effect

    static void Describe(engine::TypeDescriber<MapSelectionItemBehaviour>& f);
    void OnSelect();
    void UnSelect();
    bool selected() const { return selected_; }

private:
    void SetLook(bool selected);
    bool selected_ = false;
};

}  // namespace game
