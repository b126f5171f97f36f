/*
 * Turns rows of a list into focus points of a scroll view's focus controller and passes scroll
 * requests on to it. InitializeFocusController gives a row the ScrollPoint that MoveTo and
 * CenterOn later look up through PointOf, so a row without one has to be initialised first.
 */
#include "Flow/ScrollController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/ScrollView.h"

namespace game {

namespace {

engine::ui::ScrollPoint* PointOf(engine::Transform& item) {
    auto* point = item.gameObject().GetComponent<engine::ui::ScrollPoint>();
    // Lookup here only reports: no point is added, and the caller drops the request.
    if (!point) engine::Log::Error("ScrollController: " + item.gameObject().name() + " is not a scroll row");
    return point;
}

}  // namespace

void ScrollController::Describe(engine::TypeDescriber<ScrollController>& f) {
    f.field("controller", &ScrollController::controller);
}

void ScrollController::InitializeFocusController(std::span<engine::Transform* const> items) {
    auto* focus = controller.get();
    if (!focus) {
        engine::Log::Error("ScrollController " + gameObject().name() + " has no focus controller");
        return;
    }
    for (engine::Transform* item : items) {
        if (!item) continue;
        auto& object = item->gameObject();
        auto* point = object.GetComponent<engine::ui::ScrollPoint>();
        if (!point) point = &object.AddComponent<engine::ui::ScrollPoint>();
        // A row without the effect leaves the point's present link as it is.
        if (auto* effect = object.GetComponent<engine::ui::SizeFocusEffect>()) point->focusEffect = effect;
        const engine::Ref<engine::ui::ScrollPoint> ref(point);
        // Repeated calls add nothing: three rows passed twice still give three focus points.
        if (std::find(focus->focusPoints.begin(), focus->focusPoints.end(), ref) == focus->focusPoints.end())
            focus->focusPoints.push_back(ref);
    }
}

void ScrollController::MoveTo(engine::Transform& item) {
    // The row's point is looked up first, so a wrong row is logged even when no controller is set.
    if (auto* point = PointOf(item); point && controller) controller->MoveTo(*point);
}

void ScrollController::CenterOn(engine::Transform& item) {
    if (auto* point = PointOf(item); point && controller) controller->CenterOn(*point);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::ScrollController)
