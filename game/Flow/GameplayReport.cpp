/*
 * Relays gameplay events to the current level controller through static calls. Each call looks the
 * controller up anew through Level(), so nothing has to be registered again when the controller
 * changes. No state is held and no report is queued: one sent while no controller is live is lost,
 * not delivered later.
 */
#include "Flow/GameplayReport.h"

#include "Flow/GamePlayController.h"

namespace game {

namespace {
// The one check: reports outside a level go nowhere.
GamePlayController* Level() { return GamePlayController::instance.get(); }
}  // namespace

void GameplayReport::OnUsePuzleItem(PuzleName puzle, bool completedNow) {
    if (auto* level = Level()) level->OnUsePuzleItem(puzle, completedNow);
}
// The argument types pick the overload: an item name alone comes here, a puzzle name with its flag
// goes to the one above.
void GameplayReport::OnUsePuzleItem(PuzleItemName itemName) {
    if (auto* level = Level()) level->OnUsePuzleItem(itemName);
}
void GameplayReport::OnMakePuzleAction(PuzleName puzle, bool completedNow) {
    if (auto* level = Level()) level->OnMakePuzleAction(puzle, completedNow);
}
// This relay keeps no reference to the action or its data once the call returns.
void GameplayReport::OnDoAnimationAction(UseAnimationAction& action, const AnimationActionData& data) {
    if (auto* level = Level()) level->OnDoAnimationAction(action, data);
}
void GameplayReport::OnStartAnimationAction(UseAnimationAction& action) {
    if (auto* level = Level()) level->OnStartAnimationAction(action);
}
void GameplayReport::OnEndAnimationAction(UseAnimationAction& action) {
    if (auto* level = Level()) level->OnEndAnimationAction(action);
}
void GameplayReport::OnTakePuzleItem(PuzleItemBehaviour& item) {
    if (auto* level = Level()) level->OnTakePuzleItem(item);
}
void GameplayReport::OnDropPuzleItem(PuzleItemBehaviour& item) {
    if (auto* level = Level()) level->OnDropPuzleItem(item);
}
void GameplayReport::OnPlayerHide() {
    if (auto* level = Level()) level->OnPlayerHide();
}
void GameplayReport::OnPlayerUnHide() {
    if (auto* level = Level()) level->OnPlayerUnHide();
}
void GameplayReport::OnStartGetAttacked() {
    if (auto* level = Level()) level->OnStartGetAttacked();
}
// This report, the ragdoll start and the final death are independent here; nothing in the relay
// orders them or makes one lead to another.
void GameplayReport::OnDie() {
    if (auto* level = Level()) level->OnDie();
}
void GameplayReport::OnStartPlayerRagdoll() {
    if (auto* level = Level()) level->OnStartPlayerRagdoll();
}
void GameplayReport::OnPlayerFinallyDie() {
    if (auto* level = Level()) level->OnPlayerFinallyDie();
}

}  // namespace game
