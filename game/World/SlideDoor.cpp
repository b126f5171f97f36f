/*
 * Slides one part between two local positions and switches a navigation cut along with it.
 * SetStartConfiguration builds both end positions and puts the part at one of them, so it must run
 * before the animations that move to them. The base container drives the opening and closing
 * steps; this class supplies the tweens and the cut.
 */
#include "World/SlideDoor.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace game {

void SlideDoor::Describe(engine::TypeDescriber<SlideDoor>& f) {
    f.field("openedPosition", &SlideDoor::openedPosition);
    f.field("closedPosition", &SlideDoor::closedPosition);
    f.field("axisType", &SlideDoor::axisType);
    f.field("navMeshCut", &SlideDoor::navMeshCut);
    f.method("GetOpenedPosition", &SlideDoor::GetOpenedPosition);
    f.method("GetClosedPosition", &SlideDoor::GetClosedPosition);
}

void SlideDoor::Initialize() {
    // The name is filled in before the base set-up, so the cut already has its final name while
    // that runs.
    if (navMeshCut.empty()) navMeshCut = gameObject().name();
    ContainerBehaviour::Initialize();
}

void SlideDoor::SetStartConfiguration() {
    auto* t = mTrans.get();
    if (!t) return;
    closedPositionV3 = OnAxis(t->localPosition, axisType, closedPosition);
    openedPositionV3 = OnAxis(t->localPosition, axisType, openedPosition);
    // States other than these two start at the opened position with the cut on.
    const bool shut = startingState == ContainerState::CLOSED || startingState == ContainerState::CLOSED_WITH_KEY;
    t->localPosition = shut ? closedPositionV3 : openedPositionV3;
    SwitchCut(navMeshCut, !shut);
}

void SlideDoor::OnStartOpen(bool) {
    SwitchCut(navMeshCut, true);
    // The base gets false whatever the caller passed, so opening with the rod is handled like any
    // other opening.
    ContainerBehaviour::OnStartOpen(false);
}

void SlideDoor::OnAnimateOpen() {
    if (auto* t = mTrans.get()) {
        engine::Tween tween = engine::Tween::MoveLocal(*t, openedPositionV3, openTime);
        Ease(tween, true);
        // The tween is handed to EndsMovement after easing is set; closing follows the same order.
        EndsMovement(tween);
    }
}

// The cut goes off before the close steps run.
void SlideDoor::Close(bool) {
    SwitchCut(navMeshCut, false);
    ContainerBehaviour::Close(false);
}

void SlideDoor::OnAnimateClose() {
    if (auto* t = mTrans.get()) {
        engine::Tween tween = engine::Tween::MoveLocal(*t, closedPositionV3, closeTime);
        Ease(tween, false);
        EndsMovement(tween);
    }
}

void SlideDoor::GetOpenedPosition() {
    if (auto* t = mTrans.get()) openedPosition = AlongAxis(t->localPosition, axisType);
}

void SlideDoor::GetClosedPosition() {
    if (auto* t = mTrans.get()) closedPosition = AlongAxis(t->localPosition, axisType);
}

void Drawer::Initialize() {
    // Set before the base set-up, so that code already sees a drawer.
    interactableItemName = InteractableItemName::DRAWER;
    SlideDoor::Initialize();
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::SlideDoor)
NIVALOR_REGISTER_COMPONENT(game::Drawer)
