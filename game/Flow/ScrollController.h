#pragma once
// The hints window's handle on an eased scroll view: it turns the window's rows into
// focus points of the view's focus controller and scrolls to them.
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace engine {
class Transform;
namespace ui {
class FocusController;
}
}  // namespace engine

namespace game {

class ScrollController : public engine::Component {
    NIVALOR_COMPONENT(ScrollController, engine::Component)
public:
    engine::Ref<engine::ui::FocusController> controller;

    static void Describe(engine::TypeDescriber<ScrollController>& f);
    // Each row becomes a focus point, in order; a row with a size focus effect has it
    // linked to its point. A row already registered keeps its one point.
    void InitializeFocusController(std::span<engine::Transform* const> items);
    // Eases the view to the row; CenterOn puts it there at once. Both focus it.
    void MoveTo(engine::Transform& item);
    void CenterOn(engine::Transform& item);
};

}  // namespace game
