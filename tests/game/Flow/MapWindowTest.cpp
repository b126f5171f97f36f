// The travel map in a level: lives and the current location when it opens, the ending
// condition's refusals, and buttons that are no entry of the map.
#include <gtest/gtest.h>

#include "Actors/PlayerController.h"
#include "Flow/GameManager.h"
#include "Flow/GamePlayController.h"
#include "Flow/MapSelectionItemBehaviour.h"
#include "Flow/SelectMapWindowController.h"
#include "Flow/TransitionManager.h"
#include "World/InteractableItemsManager.h"
#include "World/PuzleItemBehaviour.h"
#include "World/PuzleItemName.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"
#include "support/GameRun.h"

using game::GameScene;
using game::SelectMapWindowController;
using testsupport::GameRun;

namespace {

// Plays the real game into scene 4 and works the travel map through its controller: ShowWindow
// opens it, and ClickedMapItem takes a button's object and returns whether the trip was accepted.
// The tests first set lives, hand and catalogue directly on the live singletons, then click.
// Refusals are read back from the run's "message" trace lines, while accepted trips are followed
// by stepping the run until the next scene arrives.
class MapWindow : public ::testing::Test {
protected:
    GameRun run;
    void SetUp() override {
        ASSERT_TRUE(run.UntilScene(2));
        // The fade only starts the change of scene. UntilScene then runs the game until scene 4 is
        // there, and the map's instance is checked after that.
        game::TransitionManager::instance->FadeOut(4, 0.1f);
        ASSERT_TRUE(run.UntilScene(4, 20));
        ASSERT_NE(SelectMapWindowController::instance.get(), nullptr);
    }
    SelectMapWindowController& map() { return *SelectMapWindowController::instance; }
    // Dereferences the looked-up entry without a check, so the scene passed in must be one the map
    // lists.
    engine::GameObject& Button(GameScene scene) { return map().GetMapData(scene)->item->gameObject(); }
};

TEST_F(MapWindow, OpensWithTheLivesLeftAndTheCurrentLocationSelected) {
    // Three used lives must show as 0. The pause window's test expects 2 after one used life, so
    // both labels count down from three.
    game::GameManager::instance->usedLifesAmount = 3;
    map().ShowWindow();
    EXPECT_TRUE(map().window->activeSelf());
    EXPECT_EQ(map().lifesCountText->text, "0");
    ASSERT_EQ(map().mapDataItems.size(), 6u);
    // Each entry is compared, not only the current one, so a second selected location would fail
    // under its own scene name.
    for (auto& entry : map().mapDataItems)
        EXPECT_EQ(entry.item->selected(), entry.scene == GameScene::CASETA) << engine::EnumName(entry.scene);
    // Scene number 4 is the level the fixture travelled to, and its record is the CASETA one that
    // was selected above.
    EXPECT_EQ(map().GetMapData(4)->nameKey, "map_name_caseta");
    EXPECT_EQ(map().GetMapData(GameScene::ESTACION)->nameKey, "map_name_estacion");
}

TEST_F(MapWindow, GoingHomeIsRefusedWithoutTheKeysOrTheChildrenAndTheWindowStays) {
    map().ShowWindow();
    // The test arranges neither keys nor children, and the keys message is the one expected: with
    // both conditions unmet, the keys are reported first.
    EXPECT_FALSE(map().ClickedMapItem(&Button(GameScene::BARRIO)));
    EXPECT_EQ(run.Lines("message").back()["term"], "message_needcagekey");
    EXPECT_EQ(run.Lines("message").back()["seconds"], 10);
    EXPECT_TRUE(map().window->activeSelf());
    EXPECT_FALSE(game::GameManager::instance->gameCompleted);
}

// The ending reads the hand and the catalogue's van flags: each missing condition keeps the
// window open with its own message, and only the full set completes the run and drives home.
TEST_F(MapWindow, GoingHomeNeedsTheSpareKeysInHandAndBothChildrenInTheVan) {
    // The three flags are the inputs. The refusal serves as both the expected message term and the
    // expected outcome, since a null turns the checks in the loop round to acceptance.
    struct Case {
        bool keys, lis, charlie;
        const char* refusal;  // null: accepted
    };
    // The accepted row has to stay last. The loop never clears gameCompleted, so a refusal after
    // it would find the flag still true, and the trip home that it starts is awaited after the
    // loop.
    const Case cases[] = {
        {false, true, true, "message_needcagekey"},
        {true, false, false, "message_need_convince_friends"},
        {true, true, false, "message_need_convince_friends"},
        {true, false, true, "message_need_convince_friends"},
        {true, true, true, nullptr},
    };
    auto& w = run.world();
    auto& player = w.CreateGameObject("Player").AddComponent<game::PlayerController>();
    auto& keys = w.CreateGameObject("SpareKeys").AddComponent<game::PuzleItemBehaviour>();
    keys.itemName = game::PuzleItemName::LLAVES_REPUESTO;
    auto& catalogue = *game::InteractableItemsManager::instance;
    for (auto name : {game::PuzleItemName::LIS, game::PuzleItemName::CHARLIE}) {
        // The records must be absent before they are added. With two records of one name, the flag
        // set in the loop and the flag the map reads could belong to different ones.
        ASSERT_EQ(catalogue.GetPuzleItemData(name), nullptr) << "the kept catalogue gained a record";
        game::PuzleItemData record;
        record.name = name;
        catalogue.puzleItems.push_back(record);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keys << c.lis << c.charlie);
        // The hand is described by two fields, the item and the carrying flag, so they are set
        // together to keep each row consistent.
        player.currentItem = c.keys ? &keys : nullptr;
        player.carryingItem = c.keys;
        catalogue.GetPuzleItemData(game::PuzleItemName::LIS)->insideVan = c.lis;
        catalogue.GetPuzleItemData(game::PuzleItemName::CHARLIE)->insideVan = c.charlie;
        // Reopened for each row, so that the window's state afterwards is the result of this row's
        // click.
        map().ShowWindow();
        const bool accepted = map().ClickedMapItem(&Button(GameScene::BARRIO));
        EXPECT_EQ(accepted, c.refusal == nullptr);
        EXPECT_EQ(game::GameManager::instance->gameCompleted, c.refusal == nullptr);
        if (c.refusal) {
            EXPECT_EQ(run.Lines("message").back()["term"], c.refusal);
            EXPECT_TRUE(map().window->activeSelf());
        } else {
            EXPECT_FALSE(map().window->activeSelf());
            EXPECT_EQ(run.Lines("analytics").back()["name"], "CompleteGame");
        }
    }
    // Acceptance alone does not prove the journey: the run must also arrive in scene 3.
    ASSERT_TRUE(run.UntilScene(3, 20));
}

// Without a catalogue the children cannot be in the van: the trip home is refused, no crash.
TEST_F(MapWindow, WithoutTheCatalogueHomeIsRefused) {
    auto& w = run.world();
    auto& player = w.CreateGameObject("Player").AddComponent<game::PlayerController>();
    auto& keys = w.CreateGameObject("SpareKeys").AddComponent<game::PuzleItemBehaviour>();
    keys.itemName = game::PuzleItemName::LLAVES_REPUESTO;
    // The keys are in hand here, which leaves the children as the only condition that can refuse
    // the trip.
    player.currentItem = &keys;
    player.carryingItem = true;
    engine::Destroy(game::InteractableItemsManager::instance->gameObject());
    // Gives the game a frame to carry out the destruction before the map is opened.
    run.Frames(1);
    map().ShowWindow();
    EXPECT_FALSE(map().ClickedMapItem(&Button(GameScene::BARRIO)));
    EXPECT_EQ(run.Lines("message").back()["term"], "message_need_convince_friends");
}

TEST_F(MapWindow, ANullOrForeignButtonLogsAndKeepsTheWindowOpen) {
    map().ShowWindow();
    // A live object that belongs to no map entry, so the lookup by button finds nothing, unlike
    // the null case, which has no object at all.
    auto& stranger = run.world().CreateGameObject("NotAMapButton");
    EXPECT_FALSE(map().ClickedMapItem(nullptr));
    EXPECT_FALSE(map().ClickedMapItem(&stranger));
    EXPECT_TRUE(map().window->activeSelf());
    // A click that matches no entry must not set off the ending either.
    EXPECT_EQ(game::GamePlayController::instance->gameplayState == game::GameplayState::Ending, false);
}

TEST_F(MapWindow, ChoosingAnotherLocationClosesTheWindowAndStartsTheTrip) {
    map().ShowWindow();
    // No keys or children are arranged, yet the trip is accepted: the ending's conditions apply to
    // BARRIO and not to this location, which leads to scene 7.
    EXPECT_TRUE(map().ClickedMapItem(&Button(GameScene::CAMPING)));
    EXPECT_FALSE(map().window->activeSelf());
    ASSERT_TRUE(run.UntilScene(7, 20));
}

}  // namespace
