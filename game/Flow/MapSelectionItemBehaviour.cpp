/*
 * Switches one map location between its selected and plain look. OnSelect and UnSelect both go
 * through SetLook, which handles the same parts for either state, so repeating a call gives the
 * same look. The sprites come from the live SelectMapWindowController.
 */
#include "Flow/MapSelectionItemBehaviour.h"

#include "Flow/SelectMapWindowController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace game {

void MapSelectionItemBehaviour::Describe(engine::TypeDescriber<MapSelectionItemBehaviour>& f) {
    f.field("button", &MapSelectionItemBehaviour::button);
    f.field("locationName", &MapSelectionItemBehaviour::locationName);
    f.field("icon", &MapSelectionItemBehaviour::icon);
}

void MapSelectionItemBehaviour::OnSelect() { SetLook(true); }

void MapSelectionItemBehaviour::UnSelect() { SetLook(false); }

void MapSelectionItemBehaviour::SetLook(bool selected) {
    selected_ = selected;
    // The button object is active only while the location is not selected.
    if (auto* b = button.get()) b->SetActive(!selected);
    if (auto* image = icon.get()) {
        // Without a live map window the sprite stays as it was, while the other parts still
        // change.
        if (auto* map = SelectMapWindowController::instance.get())
            image->sprite = selected ? map->GetSelectedSprite(*this) : map->GetNotSelectedSprite(*this);
    }
    iconShadow = selected;
    if (auto* name = locationName.get()) {
        if (auto* parent = name->transform().parent())
            if (auto* back = parent->gameObject().GetComponent<engine::ui::Image>()) back->SetEnabled(selected);
        // Black text goes with the enabled image behind it, white with the disabled one; the
        // label's own alpha is kept in both cases.
        if (auto* label = name->GetComponent<engine::ui::Label>())
            label->color = selected ? engine::Color{0.f, 0.f, 0.f, label->color.a} : engine::Color{1.f, 1.f, 1.f, label->color.a};
    }
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::MapSelectionItemBehaviour)
