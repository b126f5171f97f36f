// The travel map in a level: lives and the current location when it opens, the ending
// condition's refusals, and buttons that are no entry of the map.
#include <gtest/gtest.h>

#include "Actors/PlayerController.h"
#include "Flow/GameManager.h"
#include "Flow/GamePlayController.h"
#include "Flow/MapSelectionItemBehaviour.h"
#include "Flow/SelectMapWindowController.h"
#include "Flow/TransitionManager.h"
#include "World/PuzleItemBehaviour.h"
#include "engine/ui/Label.h"
#include "support/GameRun.h"

using game::GameScene;
using game::SelectMapWindowController;
using testsupport::GameRun;

namespace {

class MapWindow : public ::testing::Test {
protected:
    GameRun run;
    void SetUp() override {
        ASSERT_TRUE(run.UntilScene(2));
        game::TransitionManager::instance->FadeOut(4, 0.1f);
        ASSERT_TRUE(run.UntilScene(4, 20));
        ASSERT_NE(SelectMapWindowController::instance.get(), nullptr);
    }
    SelectMapWindowController& map() { return *SelectMapWindowController::instance; }
    engine::GameObject& Button(GameScene scene) { return map().GetMapData(scene)->item->gameObject(); }
};

TEST_F(MapWindow, OpensWithTheLivesLeftAndTheCurrentLocationSelected) {
    game::GameManager::instance->usedLifesAmount = 3;
    map().ShowWindow();
    EXPECT_TRUE(map().window->activeSelf());
    EXPECT_EQ(map().lifesCountText->text, "0");
    ASSERT_EQ(map().mapDataItems.size(), 6u);
    for (auto& entry : map().mapDataItems)
        EXPECT_EQ(entry.item->selected(), entry.scene == GameScene::CASETA) << engine::EnumName(entry.scene);
    EXPECT_EQ(map().GetMapData(4)->nameKey, "map_name_caseta");
    EXPECT_EQ(map().GetMapData(GameScene::ESTACION)->nameKey, "map_name_estacion");
}

TEST_F(MapWindow, GoingHomeIsRefusedWithoutTheKeysOrTheChildrenAndTheWindowStays) {
    map().ShowWindow();
    EXPECT_FALSE(map().ClickedMapItem(&Button(GameScene::BARRIO)));
    EXPECT_EQ(run.Lines("message").back()["term"], "message_needcagekey");
    EXPECT_EQ(run.Lines("message").back()["seconds"], 10);
    EXPECT_TRUE(map().window->activeSelf());
    EXPECT_FALSE(game::GameManager::instance->gameCompleted);
}

TEST_F(MapWindow, WithTheSpareKeysButNotBothChildrenInTheVanHomeIsStillRefused) {
    auto& w = run.world();
    auto& body = w.CreateGameObject("Player");
    auto& player = body.AddComponent<game::PlayerController>();
    auto& keys = w.CreateGameObject("SpareKeys").AddComponent<game::PuzleItemBehaviour>();
    keys.itemName = static_cast<game::PuzleItemName>(90);
    player.currentItem = &keys;
    player.carryingItem = true;
    map().ShowWindow();
    EXPECT_FALSE(map().ClickedMapItem(&Button(GameScene::BARRIO)));
    EXPECT_EQ(run.Lines("message").back()["term"], "message_need_convince_friends");
    EXPECT_TRUE(map().window->activeSelf());
    EXPECT_FALSE(game::GameManager::instance->gameCompleted);
}

TEST_F(MapWindow, ANullOrForeignButtonLogsAndKeepsTheWindowOpen) {
    map().ShowWindow();
    auto& stranger = run.world().CreateGameObject("NotAMapButton");
    EXPECT_FALSE(map().ClickedMapItem(nullptr));
    EXPECT_FALSE(map().ClickedMapItem(&stranger));
    EXPECT_TRUE(map().window->activeSelf());
    EXPECT_EQ(game::GamePlayController::instance->gameplayState == game::GameplayState::Ending, false);
}

TEST_F(MapWindow, ChoosingAnotherLocationClosesTheWindowAndStartsTheTrip) {
    map().ShowWindow();
    EXPECT_TRUE(map().ClickedMapItem(&Button(GameScene::CAMPING)));
    EXPECT_FALSE(map().window->activeSelf());
    ASSERT_TRUE(run.UntilScene(7, 20));
}

}  // namespace
