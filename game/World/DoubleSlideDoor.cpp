/*
 * Slides two leaves between stored positions and turns an optional ramp with them, while
 * ContainerBehaviour runs the action as a whole. The float coordinates from the scene data become
 * Vec3 targets in BuildPositions, and Slide later tweens to those targets, so
 * SetStartConfiguration has to run before the first movement. A tap sets lastInteracted on this
 * component, and while it is set the start, end and finish steps are passed on to the partner.
 * OnFinishAction clears it, which leaves the pair ready for a tap on either side.
 */
#include "World/DoubleSlideDoor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

namespace game {

// The Vec3 targets, navMeshCut and lastInteracted are not described, because the code below works
// them out at run time.
void DoubleSlideDoor::Describe(engine::TypeDescriber<DoubleSlideDoor>& f) {
    f.field("axisType", &DoubleSlideDoor::axisType);
    f.field("door1", &DoubleSlideDoor::door1);
    f.field("openedPositionDoor1", &DoubleSlideDoor::openedPositionDoor1);
    f.field("closedPositionDoor1", &DoubleSlideDoor::closedPositionDoor1);
    f.field("navMeshCutDoor1", &DoubleSlideDoor::navMeshCutDoor1);
    f.field("door2", &DoubleSlideDoor::door2);
    f.field("openedPositionDoor2", &DoubleSlideDoor::openedPositionDoor2);
    f.field("closedPositionDoor2", &DoubleSlideDoor::closedPositionDoor2);
    f.field("rampa", &DoubleSlideDoor::rampa);
    f.field("rampaOpened", &DoubleSlideDoor::rampaOpened);
    f.field("rampaClosed", &DoubleSlideDoor::rampaClosed);
    f.method("GetOpenedPosition", &DoubleSlideDoor::GetOpenedPosition);
    f.method("GetClosedPosition", &DoubleSlideDoor::GetClosedPosition);
    f.method("PreviewOpenedPosition", &DoubleSlideDoor::PreviewOpenedPosition);
    f.method("PreviewClosedPosition", &DoubleSlideDoor::PreviewClosedPosition);
}

void DoubleSlideDoor::Initialize() {
    // Both values are set before the base Initialize runs, so whatever it does already sees them.
    interactableItemName = InteractableItemName::DOOR;
    navMeshCut = gameObject().name();
    ContainerBehaviour::Initialize();
}

DoubleSlideDoor* DoubleSlideDoor::Partner() const { return PartnerLeaf(*this, door1.get(), door2.get()); }

// Each target starts from the leaf's present local position and takes its coordinate on axisType
// from the matching float. It must run again after a float changes, since the vectors do not
// follow by themselves. A missing leaf is skipped and its vectors keep their old values.
void DoubleSlideDoor::BuildPositions() {
    if (auto* t = door1.get()) {
        closedPositionV3Door1 = OnAxis(t->localPosition, axisType, closedPositionDoor1);
        openedPositionV3Door1 = OnAxis(t->localPosition, axisType, openedPositionDoor1);
    }
    if (auto* t = door2.get()) {
        closedPositionV3Door2 = OnAxis(t->localPosition, axisType, closedPositionDoor2);
        openedPositionV3Door2 = OnAxis(t->localPosition, axisType, openedPositionDoor2);
    }
}

void DoubleSlideDoor::SetStartConfiguration() {
    engine::Log::Debug("SetStartConfiguration");
    BuildPositions();
    // Both closed states count as shut, with or without a key; any other starting state places the
    // leaves open.
    const bool shut = startingState == ContainerState::CLOSED || startingState == ContainerState::CLOSED_WITH_KEY;
    if (auto* t = door1.get()) t->localPosition = shut ? closedPositionV3Door1 : openedPositionV3Door1;
    if (auto* t = door2.get()) t->localPosition = shut ? closedPositionV3Door2 : openedPositionV3Door2;
    if (auto* r = rampa.get()) r->setLocalEulerAngles({shut ? rampaClosed : rampaOpened, 0.f, 0.f});
    // The cut is on when the door is open, the same sense that OnStartOpen (true) and OnStartClose
    // (false) use.
    SwitchCut(navMeshCut, !shut);
}

void DoubleSlideDoor::Open(bool rod) {
    // Set before the base call so that the steps which follow from it already know that this leaf
    // leads.
    lastInteracted = true;
    ContainerBehaviour::Open(rod);
}

void DoubleSlideDoor::Close(bool rod) {
    lastInteracted = true;
    ContainerBehaviour::Close(rod);
}

void DoubleSlideDoor::OnStartOpen(bool rod) {
    SwitchCut(navMeshCut, true);
    // The partner's step is called directly, not its Open, so its own lastInteracted stays false
    // and it does not call back. With leaf A tapped, A calls B.OnStartOpen, B finds its flag false
    // and the chain stops there; if both flags were set, the two would call each other without
    // end.
    if (lastInteracted)
        if (auto* partner = Partner()) partner->OnStartOpen(rod);
    ContainerBehaviour::OnStartOpen(rod);
}

void DoubleSlideDoor::OnStartClose(bool rod) {
    SwitchCut(navMeshCut, false);
    if (lastInteracted)
        if (auto* partner = Partner()) partner->OnStartClose(rod);
    ContainerBehaviour::OnStartClose(rod);
}

// Moves this component's own leaves and ramp; nothing is passed to the partner here. The targets
// are the vectors left by the last BuildPositions, not the floats.
void DoubleSlideDoor::Slide(bool opening) {
    const float seconds = opening ? openTime : closeTime;
    if (auto* t = door1.get()) {
        engine::Tween tween =
            engine::Tween::MoveLocal(*t, opening ? openedPositionV3Door1 : closedPositionV3Door1, seconds);
        Ease(tween, opening);
        // EndsMovement gets the door1 tween alone. The door2 tween has the same duration and
        // easing, so both leaves arrive together.
        EndsMovement(tween);
    }
    if (auto* t = door2.get()) {
        engine::Tween tween =
            engine::Tween::MoveLocal(*t, opening ? openedPositionV3Door2 : closedPositionV3Door2, seconds);
        Ease(tween, opening);
    }
    // The ramp turns for the same number of seconds but without Ease, and its local y and z angles
    // are driven to 0.
    if (auto* r = rampa.get())
        engine::Tween::RotateLocal(*r, engine::Vec3{opening ? rampaOpened : rampaClosed, 0.f, 0.f}, seconds);
}

void DoubleSlideDoor::OnAnimateOpen() { Slide(true); }
void DoubleSlideDoor::OnAnimateClose() { Slide(false); }

void DoubleSlideDoor::OnEndOpen() {
    ContainerBehaviour::OnEndOpen();
    if (lastInteracted)
        if (auto* partner = Partner()) partner->OnEndOpen();
}

void DoubleSlideDoor::OnEndClose() {
    ContainerBehaviour::OnEndClose();
    if (lastInteracted)
        if (auto* partner = Partner()) partner->OnEndClose();
}

// The flag is cleared last, because the test above it still needs it to reach the partner.
// Clearing it earlier would leave the partner's action unfinished.
void DoubleSlideDoor::OnFinishAction() {
    ContainerBehaviour::OnFinishAction();
    if (lastInteracted)
        if (auto* partner = Partner()) partner->OnFinishAction();
    lastInteracted = false;
}

// Returns nothing despite its name: it stores where the leaves stand now as their opened
// coordinates. The Vec3 targets stay as they were until BuildPositions runs again.
void DoubleSlideDoor::GetOpenedPosition() {
    if (auto* t = door1.get()) openedPositionDoor1 = AlongAxis(t->localPosition, axisType);
    if (auto* t = door2.get()) openedPositionDoor2 = AlongAxis(t->localPosition, axisType);
}

void DoubleSlideDoor::GetClosedPosition() {
    if (auto* t = door1.get()) closedPositionDoor1 = AlongAxis(t->localPosition, axisType);
    if (auto* t = door2.get()) closedPositionDoor2 = AlongAxis(t->localPosition, axisType);
}

void DoubleSlideDoor::PreviewOpenedPosition() {
    // Rebuilt first so that the preview shows the present floats, including any just captured by
    // GetOpenedPosition.
    BuildPositions();
    if (auto* t = door1.get()) t->localPosition = openedPositionV3Door1;
    if (auto* t = door2.get()) t->localPosition = openedPositionV3Door2;
}

void DoubleSlideDoor::PreviewClosedPosition() {
    BuildPositions();
    if (auto* t = door1.get()) t->localPosition = closedPositionV3Door1;
    if (auto* t = door2.get()) t->localPosition = closedPositionV3Door2;
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::DoubleSlideDoor)
