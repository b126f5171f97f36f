#include "Flow/GameplayReport.h"

#include "Flow/GamePlayController.h"

namespace game {

namespace {
GamePlayController* Live() { return GamePlayController::instance.get(); }
}  // namespace

void GameplayReport::OnTakePuzleItem(PuzleItemBehaviour& item) {
    if (auto* level = Live()) level->OnTakePuzleItem(item);
}
void GameplayReport::OnDropPuzleItem(PuzleItemBehaviour& item) {
    if (auto* level = Live()) level->OnDropPuzleItem(item);
}
void GameplayReport::OnPlayerHide() {
    if (auto* level = Live()) level->OnPlayerHide();
}
void GameplayReport::OnPlayerUnHide() {
    if (auto* level = Live()) level->OnPlayerUnHide();
}

}  // namespace game
