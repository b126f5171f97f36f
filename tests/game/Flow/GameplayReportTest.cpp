/*
 * Calls the gameplay reports one after another in a test world with no level set up, on a prop
 * that carries a puzzle item and an animation action, then checks that the prop is still active.
 */
#include "Flow/GameplayReport.h"

#include <gtest/gtest.h>

#include "World/PuzleItemBehaviour.h"
#include "World/UseAnimationAction.h"
#include "support/WorldFixture.h"

namespace {

class GameplayReportTest : public testsupport::WorldTest {};

// Outside a level (menus, tests of single props) every report is dropped quietly.
TEST_F(GameplayReportTest, ReportsWithoutALevelGoNowhere) {
    auto& go = world.CreateGameObject("prop");
    auto& item = go.AddComponent<game::PuzleItemBehaviour>();
    auto& action = go.AddComponent<game::UseAnimationAction>();
    // Stays default-built, as does the item name passed below, so the reports have to cope with
    // values nobody has filled in.
    game::AnimationActionData data;
    game::GameplayReport::OnUsePuzleItem(game::PuzleName::LEER_MAPA, true);
    game::GameplayReport::OnUsePuzleItem(item.itemName);
    game::GameplayReport::OnMakePuzleAction(game::PuzleName::LEER_MAPA, true);
    game::GameplayReport::OnDoAnimationAction(action, data);
    game::GameplayReport::OnStartAnimationAction(action);
    game::GameplayReport::OnEndAnimationAction(action);
    game::GameplayReport::OnTakePuzleItem(item);
    game::GameplayReport::OnDropPuzleItem(item);
    game::GameplayReport::OnPlayerHide();
    game::GameplayReport::OnPlayerUnHide();
    game::GameplayReport::OnStartGetAttacked();
    game::GameplayReport::OnDie();
    game::GameplayReport::OnStartPlayerRagdoll();
    game::GameplayReport::OnPlayerFinallyDie();
    // Two frames pass before the check, so an effect that shows up only on a later update is
    // caught too.
    Frames(2);
    EXPECT_TRUE(go.activeSelf());
}

}  // namespace
