// The item catalogue: the fixed identifier numbers, the run's seeded start draws, which
// items a level shows and where, the level-leave rules and the reset at the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Actors/PlayerController.h"
#include "World/InteractableItemName.h"
#include "World/InteractableItemsManager.h"
#include "World/ItemHolderBehaviour.h"
#include "World/LlavePayasoBehaviour.h"
#include "World/PuzleItemBehaviour.h"
#include "World/PuzleItemName.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/Log.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/reflect/SceneLoader.h"

using game::GameScene;
using game::InteractableItemsManager;
using game::ItemHolderBehaviour;
using game::PuzleItemBehaviour;
using game::PuzleItemData;
using game::PuzleItemLocationByScene;
using game::PuzleItemName;

namespace {

// Pins the listed names to their numbers. The numbering has holes (PUZLE items jump from 2 to 10,
// for instance), so it can't be rebuilt by counting, and a member added or moved without its own
// number can shift the ones after it. A failure prints the name that moved.
TEST(Identifiers, KeepTheirNumbersAndGaps) {
    const std::vector<std::pair<PuzleItemName, int>> items = {
        {PuzleItemName::NONE, 0},          {PuzleItemName::MAP, 2},
        {PuzleItemName::PALANCA, 10},      {PuzleItemName::TIRACHINAS, 12},
        {PuzleItemName::LLAVE_PAYASO, 15}, {PuzleItemName::MAPA_LLAVE_ARBOL, 18},
        {PuzleItemName::PALA, 22},         {PuzleItemName::CANA_PESCAR_1, 24},
        {PuzleItemName::MINIMOTO, 28},     {PuzleItemName::PETARDO, 30},
        {PuzleItemName::ZAPATOS, 32},      {PuzleItemName::CABALLO_VERDE, 40},
        {PuzleItemName::INGREDIENTE_SECRETO, 44}, {PuzleItemName::CHARLIE, 46},
        {PuzleItemName::PEZ_1, 80},        {PuzleItemName::GOLDEN_FISH, 85},
        {PuzleItemName::LLAVES_REPUESTO, 90}};
    for (auto [name, value] : items) EXPECT_EQ(static_cast<int>(name), value) << engine::EnumName(name);
    // NameOf answers null for a number no member has. Giving a new item one of these numbers fails
    // here, with the number printed.
    for (int gap : {1, 3, 4, 5, 6, 7, 8, 9, 19, 20, 21, 25, 26, 27, 31, 34, 39, 47, 79, 86, 89})
        EXPECT_EQ(engine::EnumInfoOf<PuzleItemName>().NameOf(gap), nullptr) << gap;

    EXPECT_EQ(static_cast<int>(game::InteractableItemName::NONE), -1);
    EXPECT_EQ(static_cast<int>(game::InteractableItemName::DOOR), 0);
    EXPECT_EQ(static_cast<int>(game::InteractableItemName::LAPIDA), 31);
    EXPECT_EQ(static_cast<int>(game::InteractableItemName::NOTA), 52);
    // The span from -1 to 52 holds exactly 54 numbers, so this count fits the values above with no
    // gap. Adding or removing a member changes it.
    EXPECT_EQ(engine::EnumInfoOf<game::InteractableItemName>().names.size(), 54u);
}

// Builds a start location on the x axis, which lets a test recognise by one coordinate which
// location was used. With the default holder of -1 the item lands at x itself; with a holder's ID,
// x is an offset from that holder.
PuzleItemLocationByScene At(GameScene scene, float x, int holder = -1) {
    PuzleItemLocationByScene l;
    l.scene = scene;
    l.holderID = holder;
    l.startLocation.position = {x, 0.f, 0.f};
    return l;
}

// A catalogue with templates made in code, in a world whose active scene is a level.
class Catalogue : public ::testing::Test {
protected:
    // The default seed gives the fixture the default constructor TEST_F needs and makes its draws
    // repeatable. A test that builds a second world for comparison has to use the same seed, 7.
    explicit Catalogue(uint64_t seed = 7) : world(engine::WorldConfig{1.0 / 60.0, seed}) {}
    engine::World world;
    InteractableItemsManager* catalogue = nullptr;

    // The golden fish's "seen" flag lives in the player preferences, outside the world, so a new
    // world does not clear it. It is deleted before and after a test so that a fish seen in one
    // run cannot make it show at once in another. The result is dropped because it makes no
    // difference whether the key was there.
    void SetUp() override { (void)engine::PlayerPrefs::DeleteKey(InteractableItemsManager::goldenFishUnlockedKey); }
    void TearDown() override { (void)engine::PlayerPrefs::DeleteKey(InteractableItemsManager::goldenFishUnlockedKey); }

    // Adds a record whose template is an inactive object carrying a plain PuzleItemBehaviour. Call
    // it before Build, which copies the list. The returned reference points into the vector, so
    // the next call may invalidate it.
    PuzleItemData& Record(PuzleItemName name, std::vector<PuzleItemLocationByScene> locations) {
        auto& templ = world.CreateGameObject(std::string(engine::EnumName(name)));
        templ.SetActive(false);
        templ.AddComponent<PuzleItemBehaviour>();
        PuzleItemData record;
        record.name = name;
        record.puzleItemTemplate = &templ;
        record.locations = std::move(locations);
        records.push_back(record);
        return records.back();
    }
    // Turns the collected records into a running catalogue. The records have to be assigned before
    // the step, because the instances are made from them during that first frame. Later changes to
    // the fixture's own list do not reach the catalogue; tests change a live record through
    // GetPuzleItemData instead.
    void Build() {
        auto& go = world.CreateGameObject("Catalogue");
        catalogue = &go.AddComponent<InteractableItemsManager>();
        catalogue->puzleItems = records;
        world.Step();  // first frame: the instances
    }
    // Stands in for a level load. The active scene is set first, since the catalogue names it in
    // its messages, and its index is the enum value plus 2: BARRIO is 1 and becomes scene 3. Pass
    // firstTime as true for a run's first level, where the start locations are chosen, and false
    // for later visits.
    void EnterLevel(GameScene scene, bool firstTime, std::vector<engine::Ref<ItemHolderBehaviour>> holders = {}) {
        world.SetActiveScene({static_cast<int>(scene) + 2, "level"});
        catalogue->Initialize(scene, holders, firstTime);
    }
    // Dereferences the lookup unchecked, so it is for items that have a record, and only after
    // Build.
    PuzleItemBehaviour& Item(PuzleItemName name) { return *catalogue->GetPuzleItem(name); }
    // Reads the item's own active flag, which is what the catalogue switches when it shows or
    // hides an item.
    bool Shown(PuzleItemName name) { return Item(name).gameObject().activeSelf(); }

    std::vector<PuzleItemData> records;
};

TEST_F(Catalogue, EveryItemExistsOnceInactiveUnderTheCatalogue) {
    Record(PuzleItemName::PALA, {At(GameScene::BARRIO, 1)});
    // A record named NONE is skipped even though it has a template and a location, so two records
    // give one instance.
    Record(PuzleItemName::NONE, {At(GameScene::BARRIO, 1)});
    Build();
    ASSERT_EQ(catalogue->puzleItemInstances.size(), 1u);
    auto& pala = Item(PuzleItemName::PALA);
    EXPECT_EQ(pala.gameObject().name(), "PuzleItem_PALA");
    EXPECT_FALSE(pala.gameObject().activeSelf());
    EXPECT_EQ(pala.transform().parent(), &catalogue->transform());
    // The record and the item lookup have to lead to the same object; otherwise placement and
    // state changes would act on different ones.
    EXPECT_EQ(catalogue->GetPuzleItemData(PuzleItemName::PALA)->instance.get(), &pala.gameObject());
}

TEST_F(Catalogue, SlingshotAlwaysStartsAtItsFirstLocationAndTheSameSeedDrawsTheSame) {
    Record(PuzleItemName::TIRACHINAS,
           {At(GameScene::CASETA, 1), At(GameScene::BARRIO, 2), At(GameScene::CAMPING, 3)});
    Record(PuzleItemName::PALA, {At(GameScene::BARRIO, 1), At(GameScene::CASETA, 2), At(GameScene::CAMPING, 3)});
    Build();
    EnterLevel(GameScene::BARRIO, true);
    // The first location is in CASETA, so the slingshot stays hidden in BARRIO although its second
    // location is there. A random choice would fail this for some seeds.
    EXPECT_EQ(catalogue->GetPuzleItemData(PuzleItemName::TIRACHINAS)->sceneLocation->scene, GameScene::CASETA);
    EXPECT_FALSE(Shown(PuzleItemName::TIRACHINAS));

    // The slingshot draws nothing: the spade's draw is the run's first on the "items" stream.
    const auto* pala = catalogue->GetPuzleItemData(PuzleItemName::PALA);
    // A second world with the same seed repeats the "items" stream from its start. Range(0, 3)
    // gives 0, 1 or 2, a valid index into the three locations. If another item drew before the
    // spade, the two worlds would be compared at different points of the stream.
    engine::World again(engine::WorldConfig{1.0 / 60.0, 7});
    const int index = again.random("items").Range(0, 3);
    // The three locations lie in different scenes, so comparing scenes is as exact as comparing
    // indices.
    EXPECT_EQ(pala->sceneLocation->scene, pala->locations[static_cast<size_t>(index)].scene);
}

TEST(CatalogueDraws, ThreeLocationsAreDrawnWithEqualChance) {
    std::map<int, int> counts;
    for (uint64_t seed = 1; seed <= 600; ++seed) {
        // A new world per seed makes this the first draw of its stream, the same draw that decides
        // a start location in a run.
        engine::World world(engine::WorldConfig{1.0 / 60.0, seed});
        counts[world.random("items").Range(0, 3)]++;
    }
    ASSERT_EQ(counts.size(), 3u);
    for (auto [index, n] : counts) EXPECT_NEAR(n, 200, 45) << index;
}

TEST_F(Catalogue, AnUnmovedItemShowsOnlyInItsSceneAndAMovedOneWhereItWasLeft) {
    Record(PuzleItemName::PALA, {At(GameScene::CASETA, 5)});
    Build();
    // The run starts in a level that is not the item's, which shows that the start location is
    // kept until its own level is entered on a later visit.
    EnterLevel(GameScene::BARRIO, true);
    EXPECT_FALSE(Shown(PuzleItemName::PALA));
    catalogue->OnGameplaySceneClosed();

    EnterLevel(GameScene::CASETA, false);
    auto& pala = Item(PuzleItemName::PALA);
    ASSERT_TRUE(Shown(PuzleItemName::PALA));
    EXPECT_FLOAT_EQ(pala.transform().position().x, 5.f);

    pala.OnTakeItem(false);  // taken in the hut, carried a little way, dropped
    // The new x of 7 differs from the recorded 5, so the last checks can tell a remembered place
    // from the start place. They leave out the height, which keeps them independent of where the
    // drop settles the item vertically.
    pala.transform().setPosition({7.f, 0.5f, 2.f});
    pala.OnDropItem();
    // Leaving a level takes two calls in this order: FinishGameplayScene applies the leave rules
    // while the level is still there, then OnGameplaySceneClosed hides the items.
    catalogue->FinishGameplayScene();
    catalogue->OnGameplaySceneClosed();
    EXPECT_FALSE(Shown(PuzleItemName::PALA));

    EnterLevel(GameScene::BARRIO, false);
    EXPECT_FALSE(Shown(PuzleItemName::PALA));
    catalogue->OnGameplaySceneClosed();
    EnterLevel(GameScene::CASETA, false);
    ASSERT_TRUE(Shown(PuzleItemName::PALA));
    // Back in the hut the item stands at 7, where it was dropped, and not at its recorded 5.
    EXPECT_FLOAT_EQ(pala.transform().position().x, 7.f);
    EXPECT_FLOAT_EQ(pala.transform().position().z, 2.f);
}

TEST_F(Catalogue, ItemsInTheVanUsedUpOrTravellingAreNotPlaced) {
    Record(PuzleItemName::PALA, {At(GameScene::BARRIO, 1)});
    Record(PuzleItemName::PETARDO, {At(GameScene::BARRIO, 1)});
    Record(PuzleItemName::ZAPATOS, {At(GameScene::BARRIO, 1)});
    Build();
    EnterLevel(GameScene::BARRIO, true);
    auto* pala = catalogue->GetPuzleItemData(PuzleItemName::PALA);
    // The spade is marked as moved and last left in BARRIO, which alone would show it there. Being
    // inside the van has to win over that.
    pala->isDirty = true;
    pala->insideVan = true;
    pala->tempLocation.scene = GameScene::BARRIO;
    auto* petardo = catalogue->GetPuzleItemData(PuzleItemName::PETARDO);
    // Both flags are needed for this case: the item has been used, and it is of the kind that
    // disappears on use.
    petardo->isUsed = petardo->disableOnUse = true;
    catalogue->GetPuzleItemData(PuzleItemName::ZAPATOS)->travellingWithPlayer = true;
    catalogue->OnGameplaySceneClosed();
    // BARRIO is the level where these items would otherwise appear, so it is the real test of the
    // three flags. CAMPING shows they do not turn up elsewhere either.
    for (GameScene s : {GameScene::BARRIO, GameScene::CAMPING}) {
        EnterLevel(s, false);
        EXPECT_FALSE(Shown(PuzleItemName::PALA));
        EXPECT_FALSE(Shown(PuzleItemName::PETARDO));
        EXPECT_FALSE(Shown(PuzleItemName::ZAPATOS));
        catalogue->OnGameplaySceneClosed();
    }
}

TEST_F(Catalogue, AHolderLocationIsLocalToItsHolder) {
    Record(PuzleItemName::PALA, {At(GameScene::BARRIO, 0.5f, 4)});
    Build();
    auto& shelf = world.CreateGameObject("Shelf");
    shelf.transform().setPosition({10.f, 1.f, 0.f});
    auto& holder = shelf.AddComponent<ItemHolderBehaviour>();
    // The ID has to match the location's holder number, 4, before the level is entered, because
    // the holder is looked up during Initialize.
    holder.ID = 4;
    EnterLevel(GameScene::BARRIO, true, {engine::Ref<ItemHolderBehaviour>(&holder)});
    auto& pala = Item(PuzleItemName::PALA);
    EXPECT_EQ(pala.transform().parent(), &shelf.transform());
    // The shelf stands at x = 10 and the location's x is 0.5, so the item ends at 10.5 in the
    // world. Read as a world position, the location would give 0.5.
    EXPECT_FLOAT_EQ(pala.transform().position().x, 10.5f);
    // The link is kept on both sides: the holder lists the item and the item points back at its
    // holder. Code that moves an item has to update both.
    ASSERT_EQ(holder.puzleItems.size(), 1u);
    EXPECT_EQ(pala.currentHolder.get(), &holder);
}

TEST_F(Catalogue, GoldenFishShowsRarelyUntilSeenThenAlways) {
    Record(PuzleItemName::GOLDEN_FISH, {At(GameScene::CAMPING, 1)});
    Build();
    int visits = 0;
    // Enters and leaves the level until the fish appears. At 1 % per visit, 5000 misses in a row
    // are practically impossible, so the limit only stops an endless loop. The visit that shows
    // the fish is counted but not closed, so the checks below run with the level still open.
    while (!Shown(PuzleItemName::GOLDEN_FISH) && visits < 5000) {
        EnterLevel(GameScene::CAMPING, visits == 0);
        if (!Shown(PuzleItemName::GOLDEN_FISH)) catalogue->OnGameplaySceneClosed();
        ++visits;
    }
    ASSERT_TRUE(Shown(PuzleItemName::GOLDEN_FISH));
    EXPECT_GT(visits, 1);  // 1 % per visit
    // Reads the preference by its literal text and not through the constant, so changing the
    // stored key, which would lose players' progress, fails here.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("goldenfish"), 1);
    catalogue->OnGameplaySceneClosed();
    EnterLevel(GameScene::CAMPING, false);
    EXPECT_TRUE(Shown(PuzleItemName::GOLDEN_FISH));
}

TEST_F(Catalogue, LeavingTheNeighbourhoodSendsAMovedSlingshotHome) {
    Record(PuzleItemName::TIRACHINAS, {At(GameScene::BARRIO, 1), At(GameScene::CASETA, 2)});
    Build();
    EnterLevel(GameScene::BARRIO, true);
    auto& sling = Item(PuzleItemName::TIRACHINAS);
    sling.OnTakeItem(false);
    sling.transform().setPosition({9.f, 0.f, 0.f});
    sling.OnDropItem();
    // For the slingshot, finishing the neighbourhood level clears the moved mark. A spade dropped
    // in the hut keeps its place in the test above; this item gives up its place at x = 9.
    catalogue->FinishGameplayScene();
    EXPECT_FALSE(catalogue->GetPuzleItemData(PuzleItemName::TIRACHINAS)->isDirty);
    catalogue->OnGameplaySceneClosed();
    EnterLevel(GameScene::BARRIO, false);
    // With the mark cleared, the next visit uses the first recorded location again, x = 1.
    EXPECT_FLOAT_EQ(sling.transform().position().x, 1.f);
}

TEST_F(Catalogue, ResetDataForgetsTheRunAndTheNextRunShowsUsedItemsAgain) {
    Record(PuzleItemName::PALA, {At(GameScene::BARRIO, 1)});
    Build();
    EnterLevel(GameScene::BARRIO, true);
    auto& pala = Item(PuzleItemName::PALA);
    auto* record = catalogue->GetPuzleItemData(PuzleItemName::PALA);
    record->disableOnUse = true;
    pala.OnTakeItem(false);
    // With disableOnUse set, using the item both hides it and turns off its interaction. The reset
    // has to undo the two separately, as the later checks show.
    pala.OnUse();
    EXPECT_FALSE(pala.gameObject().activeSelf());
    EXPECT_FALSE(pala.interactionAvailable);
    catalogue->OnGameplaySceneClosed();
    catalogue->ResetData();
    EXPECT_FALSE(record->isUsed || record->isDirty || record->insideVan || record->travellingWithPlayer);
    // An empty location means none is chosen yet, so the next run picks one afresh on its first
    // level.
    EXPECT_FALSE(record->sceneLocation.has_value());
    // disableOnUse describes the item and not the run, so it has to survive the reset; clearing it
    // would leave a used item visible in the next run.
    EXPECT_TRUE(record->disableOnUse);
    EXPECT_TRUE(pala.interactionAvailable);
    EXPECT_FALSE(pala.playerOwned);
    EnterLevel(GameScene::BARRIO, true);
    EXPECT_TRUE(Shown(PuzleItemName::PALA));
}

TEST_F(Catalogue, TheHomelessMansKeyIsOutOfReachForTwoSecondsUntilItHasBeenMoved) {
    // The template is built by hand because Record adds a plain PuzleItemBehaviour, and the delay
    // under test belongs to LlavePayasoBehaviour.
    auto& templ = world.CreateGameObject("ClownKey");
    templ.SetActive(false);
    templ.AddComponent<game::LlavePayasoBehaviour>();
    PuzleItemData record;
    record.name = PuzleItemName::LLAVE_PAYASO;
    record.puzleItemTemplate = &templ;
    record.locations = {At(GameScene::CENTRO_COMERCIAL, 1)};
    records.push_back(record);
    Build();
    EnterLevel(GameScene::CENTRO_COMERCIAL, true);
    auto& key = Item(PuzleItemName::LLAVE_PAYASO);
    // The first try on an unmoved key does not take it; it switches the interaction off and starts
    // the wait.
    key.Interact();
    EXPECT_FALSE(key.playerOwned);
    EXPECT_FALSE(key.interactionAvailable);
    // The two advances bracket the two seconds: 1.9 s is still too early, and 1.9 + 0.15 = 2.05 s
    // is just past.
    world.Advance(1.9);
    EXPECT_FALSE(key.interactionAvailable);
    world.Advance(0.15);
    EXPECT_TRUE(key.interactionAvailable);

    // Setting the moved mark by hand replaces an earlier carry. The same call now takes the key at
    // once, with no wait.
    catalogue->GetPuzleItemData(PuzleItemName::LLAVE_PAYASO)->isDirty = true;
    key.Interact();
    EXPECT_TRUE(key.playerOwned);
}

// At a level's start a record with no template whose level has no object of its item is
// one error line naming the catalogue, the field and the scene; a level object serves.
TEST_F(Catalogue, ALevelWithoutTheObjectOfATemplatelessRecordLogsOneLine) {
    PuzleItemData noTemplate;
    noTemplate.name = PuzleItemName::LLAVE_CASA;
    noTemplate.locations = {At(GameScene::BARRIO, 1)};
    records.push_back(noTemplate);
    Record(PuzleItemName::PALA, {At(GameScene::BARRIO, 2)});
    std::vector<std::string> errors;
    // Keeps only the error lines that mention the template field, so unrelated errors do not
    // disturb the count.
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error && text.find("puzleItemTemplate") != std::string_view::npos)
            errors.emplace_back(text);
    });
    Build();
    EnterLevel(GameScene::BARRIO, true);
    EnterLevel(GameScene::CASETA, false);  // not this record's level: nothing to say
    // The level now has its own object of the item, so the third entry logs nothing and the single
    // line comes from the first one.
    world.CreateGameObject("HouseKey").AddComponent<PuzleItemBehaviour>().itemName = PuzleItemName::LLAVE_CASA;
    EnterLevel(GameScene::BARRIO, false);
    // The sink writes into a local vector, so it is removed before the assertions, which may leave
    // the function early.
    engine::Log::RemoveSink(sink);
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
    EXPECT_EQ(errors[0], "Catalogue: field 'puzleItems[0].puzleItemTemplate': the item LLAVE_CASA has no template and "
                         "no object in scene 3 (level)");
    // The faulty record does not stop the others: the spade, listed after it, is still placed.
    EXPECT_TRUE(Shown(PuzleItemName::PALA));
}

// An item record needs its item: a template in the catalogue, or an object in a level
// scene. --check-scenes names the file, the catalogue object and the record's field.
TEST(ItemRecords, CheckScenesRefusesARecordWithNeitherATemplateNorALevelObject) {
    const auto dir = std::filesystem::path(testing::TempDir()) / "item_records";
    // Wraps a comma-separated list of objects in a scene file. An empty string gives a valid scene
    // with no objects.
    auto write = [&](const std::string& file, int index, const std::string& objects) {
        std::ofstream(dir / "scenes" / file) << R"({"format": 1, "index": )" << index << R"(, "name": "S", "objects": [)"
                                             << objects << "]}";
    };
    auto itemObject = [](const char* id, const char* type, const char* item) {
        return std::string(R"({"id": ")") + id + R"(", "components": [{"type": ")" + type +
               R"(", "fields": {"itemName": ")" + item + R"("}}]})";
    };
    // Each case varies the record and the objects of scenes 2 and 3 while the rest of the files
    // stays fixed, so a fault can come only from those three strings.
    struct Case {
        const char* title;
        std::string record;      // the one catalogue record
        std::string menuObjects;  // scene 2, not a level
        std::string levelObjects; // scene 3
        const char* fault;        // "" when the files are sound
    } cases[] = {
        {"a template", R"({"name": "PALA", "puzleItemTemplate": {"ref": "tpl"}})", "", "", ""},
        {"an object in a level", R"({"name": "PALA"})", "", itemObject("shovel", "PuzleItemBehaviour", "PALA"), ""},
        {"an object of a derived item type", R"({"name": "LLAVE_CASA"})", "",
         itemObject("key", "HomeKeyBehaviour", "LLAVE_CASA"), ""},
        {"no record name", R"({"name": "NONE"})", "", "", ""},
        {"nothing", R"({"name": "PALA"})", "", "",
         "01-Kept.json: object 'items': field 'puzleItems[0].puzleItemTemplate': the item PALA has no template"},
        {"a null template", R"({"name": "PALA", "puzleItemTemplate": null})", "", "", "field 'puzleItems[0]"},
        {"an object of another item", R"({"name": "PALA"})", "", itemObject("key", "PuzleItemBehaviour", "LLAVE_CASA"),
         "the item PALA has no template"},
        {"an object only in the menu", R"({"name": "PALA"})", itemObject("shovel", "PuzleItemBehaviour", "PALA"), "",
         "the item PALA has no template"},
    };
    std::vector<std::string> errors;
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The folder is emptied for each case, so no file from the one before can supply the item.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "scenes");
        // The object "tpl" is there in every case, but it serves as a template only when the
        // record refers to it. That is why the "nothing" case is still a fault.
        write("01-Kept.json", 1,
              R"({"id": "tpl", "active": false}, {"id": "items", "components": [{"type": "InteractableItemsManager",)"
              R"( "fields": {"puzleItems": [)" + c.record + "]}}]}");
        write("02-Menu.json", 2, c.menuObjects);
        write("03-Level.json", 3, c.levelObjects);
        errors.clear();
        const int faults = engine::CheckScenes(dir);
        if (std::string(c.fault).empty()) {
            EXPECT_EQ(faults, 0) << testing::PrintToString(errors);
        } else {
            EXPECT_EQ(faults, 1) << testing::PrintToString(errors);
            // Stops here if the count is wrong, because the next line reads the first error.
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
        }
    }
    engine::Log::RemoveSink(sink);
    std::filesystem::remove_all(dir);
}

}  // namespace
