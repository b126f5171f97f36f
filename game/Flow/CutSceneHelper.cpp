/*
 * Moves its own object onto the start or end point of an animated action and later returns it to a
 * remembered pose. Init records the world pose and sibling index, the four Set methods reparent
 * and place the object, and EndCutScene restores the recorded values. Init therefore has to run
 * before the first placement. StartCutScene and EndCutScene also work as a pair on the action's
 * object, which is switched on and later given back its earlier active state.
 */
#include "Flow/CutSceneHelper.h"

#include "World/UseAnimationAction.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

void CutSceneHelper::Describe(engine::TypeDescriber<CutSceneHelper>& f) {
    f.field("startLocalPosition", &CutSceneHelper::startLocalPosition);
    f.field("startLocalForward", &CutSceneHelper::startLocalForward);
    f.field("endLocalPosition", &CutSceneHelper::endLocalPosition);
    f.field("endLocalForward", &CutSceneHelper::endLocalForward);
    f.field("cutscene", &CutSceneHelper::cutscene);
    f.field("defaultPosition", &CutSceneHelper::defaultPosition);
    f.field("defaultRotation", &CutSceneHelper::defaultRotation);
    f.field("siblingIndex", &CutSceneHelper::siblingIndex);
    f.method("Init", &CutSceneHelper::Init);
    f.method("RevertInit", &CutSceneHelper::RevertInit);
    f.method("StartCutScene", &CutSceneHelper::StartCutScene);
    f.method("EndCutScene", &CutSceneHelper::EndCutScene);
    f.method("CancelCutScene", &CutSceneHelper::CancelCutScene);
    f.method("SetForwardStartPosition", &CutSceneHelper::SetForwardStartPosition);
    f.method("SetReverseStartPosition", &CutSceneHelper::SetReverseStartPosition);
    f.method("SetForwardEndPosition", &CutSceneHelper::SetForwardEndPosition);
    f.method("SetReverseEndPosition", &CutSceneHelper::SetReverseEndPosition);
}

void CutSceneHelper::Init() {
    auto& t = transform();
    // Each call replaces the stored pose with the current one, whatever initialized says, so it
    // belongs before a placement, not after.
    defaultPosition = t.position();
    defaultRotation = t.rotation().eulerAngles();
    siblingIndex = t.GetSiblingIndex();
    initialized = true;
}

void CutSceneHelper::StartCutScene() {
    cutSceneStarted = true;
    if (auto* action = cutscene.get()) {
        // The state is read before the object is switched on; read afterwards, it would no longer
        // tell EndCutScene that the object had been off.
        cutSceneEnabledOnStart = action->gameObject().activeSelf();
        action->gameObject().SetActive(true);
    }
}

void CutSceneHelper::EndCutScene() {
    cutSceneStarted = false;
    auto& t = transform();
    // A placement leaves the object under a start point. Detaching comes first, so that the
    // sibling index counts among the root objects and the pose is applied without a parent.
    t.SetParent(nullptr);
    t.SetSiblingIndex(siblingIndex);
    t.setPosition(defaultPosition);
    t.setRotation(engine::Quat::Euler(defaultRotation));
    if (auto* action = cutscene.get()) action->gameObject().SetActive(cutSceneEnabledOnStart);
}

bool CutSceneHelper::CheckData() {
    auto* action = cutscene.get();
    if (!action) {
        engine::Log::Debug("Debes asignar un componente UseAnimationAction para obtener la informacion");
        startLocalPosition = startLocalForward = endLocalPosition = endLocalForward = {};
        return false;
    }
    // Only the forward points are tested, for the reverse operations too; the Snap methods check
    // the points of the animation they are given. Unlike the case above, the stored frames are
    // kept.
    if (!action->forwardAnimation.startPoint || !action->forwardAnimation.endPoint) {
        engine::Log::Debug("Debes asignar una posicion de inicio y final para obtener la información");
        return false;
    }
    return true;
}

void CutSceneHelper::SnapToStart(const AnimationActionData& animation) {
    auto* start = animation.startPoint.get();
    if (!start) return;
    auto& t = transform();
    t.SetParent(&start->transform(), false);
    // With the start point as parent, a zero local position and zero angles place the object
    // exactly on it, turned the same way.
    t.localPosition = {};
    t.setLocalEulerAngles({});
}

void CutSceneHelper::SnapToEnd(const AnimationActionData& animation) {
    auto* start = animation.startPoint.get();
    auto* end = animation.endPoint.get();
    if (!start || !end) return;
    auto& t = transform();
    t.SetParent(&start->transform(), false);
    // The parent is the start point here too, but the pose is the end point's world pose. It is
    // set after the parenting, since a change of parent could shift it.
    t.setPosition(end->transform().position());
    t.setRotation(engine::Quat::Euler(end->transform().rotation().eulerAngles()));
}

void CutSceneHelper::SetForwardStartPosition() {
    if (CheckData()) SnapToStart(cutscene->forwardAnimation);
}
void CutSceneHelper::SetReverseStartPosition() {
    if (CheckData()) SnapToStart(cutscene->reverseAnimation);
}
void CutSceneHelper::SetForwardEndPosition() {
    if (CheckData()) SnapToEnd(cutscene->forwardAnimation);
}
void CutSceneHelper::SetReverseEndPosition() {
    if (CheckData()) SnapToEnd(cutscene->reverseAnimation);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::CutSceneHelper)
