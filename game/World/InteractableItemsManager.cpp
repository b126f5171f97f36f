/*
 * Creates the puzzle items once, then decides in each scene which of them appear and where. A
 * record in puzleItems carries an item's state between scenes: while isDirty is false its place is
 * sceneLocation, drawn at the start of a run, and once it is true the place is tempLocation.
 * Initialize reads that state to place items, FinishGameplayScene writes it back before the scene
 * goes, and ResetData clears it for a new run. The copies live under this object, which outlasts
 * scene loads, and stay inactive until they are placed.
 */
#include "World/InteractableItemsManager.h"

#include <nlohmann/json.hpp>
#include <set>

#include "Actors/PlayerController.h"
#include "Actors/RodBehaviour.h"
#include "Flow/GameManager.h"
#include "World/ItemHolderBehaviour.h"
#include "World/Layers.h"
#include "World/PuzleItemBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/i18n/Localization.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/SceneJson.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/trace/Trace.h"

namespace game {

namespace {

std::string ItemText(PuzleItemName name) { return std::string(engine::EnumName(name)); }

// The position is a parameter because item_left reports the one just stored in the record, while
// item_placed reads the transform.
void TraceItem(const char* event, const PuzleItemBehaviour& item, GameScene scene, engine::Vec3 p) {
    engine::World::Current().Service<engine::Trace>().Emit(
        event, {{"item", ItemText(item.itemName)},
                {"scene", std::string(engine::EnumName(scene))},
                {"position", {p.x, p.y, p.z}}});
}

void TracePlaced(const PuzleItemBehaviour& item, GameScene scene) {
    TraceItem("item_placed", item, scene, item.transform().position());
}

// An item record with no template has its item as an object of a level scene; a record
// with neither would never appear in the game.
std::vector<std::string> ItemRecordsHaveAnItem(const std::vector<engine::CheckedFile>& files) {
    using engine::scene_json::EachComponent;
    using engine::scene_json::EachObject;
    using engine::scene_json::Fields;
    using engine::scene_json::IsA;
    using engine::scene_json::Objects;
    // Names are gathered from all files before any record is checked, since the manager and the
    // item's object may be in different scene files.
    std::set<std::string> placedItems;  // itemName of every item object in a level scene
    for (const auto& file : files) {
        const int index = file.doc->value("index", -1);
        // The first level scene is included and the game over scene is not. A file without an
        // index reads as -1.
        if (index < kFirstLevelScene || index >= kGameOverScene) continue;
        EachObject(Objects(*file.doc), [&](const nlohmann::json& object) {
            EachComponent(object, [&](const nlohmann::json& c) {
                const nlohmann::json* fields = IsA(c, "PuzleItemBehaviour") ? Fields(c) : nullptr;
                if (!fields) return;
                if (auto name = fields->find("itemName"); name != fields->end() && name->is_string())
                    placedItems.insert(name->get<std::string>());
            });
        });
    }
    std::vector<std::string> faults;
    for (const auto& file : files) {
        EachObject(Objects(*file.doc), [&](const nlohmann::json& object) {
            EachComponent(object, [&](const nlohmann::json& c) {
                const nlohmann::json* fields = IsA(c, "InteractableItemsManager") ? Fields(c) : nullptr;
                if (!fields || !fields->contains("puzleItems")) return;
                const nlohmann::json& records = (*fields)["puzleItems"];
                // A puzleItems value that is not an array ends the loop at once.
                for (size_t i = 0; records.is_array() && i < records.size(); ++i) {
                    const nlohmann::json& record = records[i];
                    // A record that is not an object, or has no name, counts as NONE and is
                    // skipped before find is called on it below.
                    const std::string name = record.is_object() ? record.value("name", "NONE") : "NONE";
                    if (name == "NONE") continue;
                    const auto templ = record.find("puzleItemTemplate");
                    // A template written as null counts as no template at all.
                    if (templ != record.end() && !templ->is_null()) continue;
                    if (placedItems.count(name)) continue;
                    // The fault names the exact field: the third record, for instance, is reported
                    // as puzleItems[2].puzleItemTemplate.
                    faults.push_back(file.path + ": object '" + object.value("id", "?") + "': field 'puzleItems[" +
                                     std::to_string(i) + "].puzleItemTemplate': the item " + name +
                                     " has no template and no object in a level scene");
                }
            });
        });
    }
    return faults;
}
// The initialiser registers the check when the program starts; the bool itself is there just to
// make that call happen.
[[maybe_unused]] const bool itemRecordsCheck = engine::AddFilesCheck(ItemRecordsHaveAnItem);

}  // namespace

void PuzleItemLocationData::Describe(engine::RecordDescriber<PuzleItemLocationData>& f) {
    f.field("position", &PuzleItemLocationData::position);
    f.field("rotation", &PuzleItemLocationData::rotation);
}

void PuzleItemTempLocation::Describe(engine::RecordDescriber<PuzleItemTempLocation>& f) {
    f.field("position", &PuzleItemTempLocation::position);
    f.field("rotation", &PuzleItemTempLocation::rotation);
    f.field("scene", &PuzleItemTempLocation::scene);
}

void PuzleItemLocationByScene::Describe(engine::RecordDescriber<PuzleItemLocationByScene>& f) {
    f.field("scene", &PuzleItemLocationByScene::scene);
    f.field("holderID", &PuzleItemLocationByScene::holderID);
    f.field("startLocation", &PuzleItemLocationByScene::startLocation);
}

void PuzleItemData::Describe(engine::RecordDescriber<PuzleItemData>& f) {
    f.field("name", &PuzleItemData::name);
    f.field("puzleItemTemplate", &PuzleItemData::puzleItemTemplate);
    f.field("icon", &PuzleItemData::icon);
    f.field("locations", &PuzleItemData::locations);
    f.field("disableOnUse", &PuzleItemData::disableOnUse);
    f.field("locationTipAvailableSinceStart", &PuzleItemData::locationTipAvailableSinceStart);
    f.field("nameKey", &PuzleItemData::nameKey);
    f.field("interactionKey", &PuzleItemData::interactionKey);
    f.field("interactSprite", &PuzleItemData::interactSprite);
}

void InteractableItemsManager::Describe(engine::TypeDescriber<InteractableItemsManager>& f) {
    f.instance(&InteractableItemsManager::instance, engine::InstancePolicy::LatestWins);
    f.field("puzleItems", &InteractableItemsManager::puzleItems);
    f.field("defaultInteractSprite", &InteractableItemsManager::defaultInteractSprite);
    f.field("interactableItems", &InteractableItemsManager::interactableItems);
}

void InteractableItemsManager::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    // The unlock outlasts the session. A missing preference reads as 0, which means locked.
    goldenFishUnlocked = engine::PlayerPrefs::GetInt(goldenFishUnlockedKey, 0) == 1;
}

void InteractableItemsManager::Start() { CreateItems(); }

// Returns the first record of that name, or null. The pointer leads into puzleItems, so it does
// not survive a change to that vector's size.
PuzleItemData* InteractableItemsManager::GetPuzleItemData(PuzleItemName name) {
    for (auto& record : puzleItems)
        if (record.name == name) return &record;
    return nullptr;
}

const InteractableItemData* InteractableItemsManager::GetInteractableItemData(InteractableItemName name) const {
    for (const auto& record : interactableItems)
        if (record.name == name) return &record;
    return nullptr;
}

// Looks through the created copies only, passing over references whose object has gone.
PuzleItemBehaviour* InteractableItemsManager::GetPuzleItem(PuzleItemName name) const {
    for (const auto& ref : puzleItemInstances)
        if (auto* item = ref.get(); item && item->itemName == name) return item;
    return nullptr;
}

std::string InteractableItemsManager::GetCustomNameByKey(PuzleItemName name) {
    auto* record = GetPuzleItemData(name);
    return record ? engine::Localization::Current().GetTranslation(record->nameKey) : std::string();
}

// Runs its body once. Start and Initialize both call it, so the items exist whichever of the two
// comes first; a second run would duplicate them.
void InteractableItemsManager::CreateItems() {
    if (created_) return;
    created_ = true;
    puzleItemInstances.clear();
    for (auto& record : puzleItems) {
        if (record.name == PuzleItemName::NONE) continue;
        auto* templ = record.puzleItemTemplate.get();
        if (!templ) {
            // With no copy to place, the first location is kept so that ReportRecordsWithoutItem
            // knows which scene should hold the object.
            if (!record.locations.empty()) record.sceneLocation = record.locations.front();
            continue;
        }
        engine::Log::Debug("Instantiate " + ItemText(record.name));
        // The copy becomes a child of this object and so is kept across scene loads. A failed copy
        // skips this item and the rest are still created.
        auto* copy = engine::TryInstantiate(*templ, &transform());
        if (!copy) continue;
        copy->setName("PuzleItem_" + templ->name());
        copy->SetActive(false);
        auto* item = copy->GetComponent<PuzleItemBehaviour>();
        if (!item) {
            engine::Log::Error("The template " + templ->name() + " of item " + ItemText(record.name) +
                               " has no PuzleItemBehaviour");
            engine::Destroy(*copy);
            continue;
        }
        // The record's name replaces whatever the template had, because later lookups go from the
        // item back to its record by itemName.
        item->itemName = record.name;
        record.instance = copy;
        puzleItemInstances.emplace_back(item);
    }
}

// The scene argument is ignored and GameManager's current scene is used instead. Pass firstTime at
// the start of a run: it draws the locations that later calls rely on.
void InteractableItemsManager::Initialize(GameScene, const std::vector<engine::Ref<ItemHolderBehaviour>>& holders,
                                          bool firstTime) {
    CreateItems();
    const GameScene current = GameManager::CurrentScene();
    auto& draws = engine::World::Current().random("items");
    if (firstTime) {
        for (const auto& ref : puzleItemInstances) {
            auto* item = ref.get();
            auto* record = item ? GetPuzleItemData(item->itemName) : nullptr;
            if (!record || record->locations.empty()) continue;
            const int count = static_cast<int>(record->locations.size());
            // The slingshot takes its first location and uses no draw. For the others the result
            // is used directly as an index, so three locations give 0, 1 or 2. The draws follow
            // the order of puzleItemInstances, so reordering the records changes what a given
            // random sequence produces.
            const int index = item->itemName == PuzleItemName::TIRACHINAS ? 0 : draws.Range(0, count);
            record->sceneLocation = record->locations[static_cast<size_t>(index)];
        }
    }
    ReportRecordsWithoutItem(current);
    for (const auto& ref : puzleItemInstances) {
        auto* item = ref.get();
        if (!item) continue;
        auto* record = GetPuzleItemData(item->itemName);
        if (!record) {
            engine::Log::Error("ERROR: No puede ser null el data de un item...");
            continue;
        }
        // An unmoved item needs a configured location, while a moved one can do without because
        // tempLocation places it.
        if (!record->isDirty && record->locations.empty()) {
            engine::Log::Warning("ERROR: Cannot Initialize Item " + item->gameObject().name() +
                                 " has not locations configured");
            continue;
        }
        // A used item goes away only if its record says disableOnUse; otherwise it is placed as
        // before.
        const bool gone = record->isUsed && record->disableOnUse;
        // A missing sceneLocation counts as being elsewhere. This is what makes it valid to read
        // sceneLocation without a check further down.
        const bool elsewhereUnmoved =
            !record->isDirty && (!record->sceneLocation || record->sceneLocation->scene != current);
        // An item in the van passes this test whatever scene its tempLocation names, and is left
        // to the van further down.
        const bool elsewhereMoved = record->isDirty && !record->insideVan && record->tempLocation.scene != current;
        if (gone || record->travellingWithPlayer || elsewhereUnmoved || elsewhereMoved) {
            engine::Log::Debug("El item " + item->gameObject().name() + " no corresponde a esta escena");
            // The item is skipped as it stands: this loop activates items but never deactivates
            // them.
            continue;
        }
        if (item->itemName == PuzleItemName::GOLDEN_FISH && !goldenFishUnlocked) {
            // About one chance in a hundred: a draw of 0.004 unlocks the fish and 0.01 does not.
            // Coming after the scene tests, the draw is made only where the fish would appear, and
            // once unlocked it is not made again.
            if (draws.Value() >= 0.01f) continue;
            goldenFishUnlocked = true;
            (void)engine::PlayerPrefs::SetInt(goldenFishUnlockedKey, 1);
        }
        if (record->isDirty) {
            if (record->insideVan) continue;  // the van puts it back
            item->gameObject().SetActive(true);
            UpdateItemPosition(*item, *record, nullptr);
        } else {
            // The first live holder with the record's ID is used. If none matches, holder stays
            // null and the item is placed at its start location without one.
            ItemHolderBehaviour* holder = nullptr;
            for (const auto& h : holders)
                if (auto* candidate = h.get(); candidate && candidate->ID == record->sceneLocation->holderID) {
                    holder = candidate;
                    break;
                }
            item->gameObject().SetActive(true);
            UpdateItemPosition(*item, *record, holder);
        }
        TracePlaced(*item, current);
    }
}

// Logs an error for each record that should have an object in this scene but has neither a created
// copy nor a scene object. A record without a sceneLocation is passed over, as its scene is
// unknown.
void InteractableItemsManager::ReportRecordsWithoutItem(GameScene current) const {
    std::vector<PuzleItemBehaviour*> objects;
    for (size_t i = 0; i < puzleItems.size(); ++i) {
        const PuzleItemData& record = puzleItems[i];
        if (record.name == PuzleItemName::NONE || record.instance || !record.sceneLocation ||
            record.sceneLocation->scene != current)
            continue;
        // The scene search is put off until a record needs it, and what it finds then serves the
        // records after it.
        if (objects.empty()) objects = engine::World::Current().FindAll<PuzleItemBehaviour>(true);
        bool found = false;
        for (auto* item : objects) found = found || item->itemName == record.name;
        if (found) continue;
        const auto scene = engine::World::Current().activeScene();
        engine::Log::Error(gameObject().name() + ": field 'puzleItems[" + std::to_string(i) +
                           "].puzleItemTemplate': the item " + ItemText(record.name) +
                           " has no template and no object in scene " + std::to_string(scene.buildIndex) + " (" +
                           scene.name + ")");
    }
}

// A moved item uses tempLocation and ignores the holder. An unmoved one must already have a
// sceneLocation, which Initialize makes sure of before calling.
void InteractableItemsManager::UpdateItemPosition(PuzleItemBehaviour& item, PuzleItemData& record,
                                                  ItemHolderBehaviour* holder) {
    if (record.isDirty) {
        // Detached first, so the stored pose, saved from world position and rotation, is not
        // applied under a parent.
        item.transform().SetParent(nullptr, true);
        item.SetLocation(record.tempLocation, nullptr);
        return;
    }
    engine::Log::Debug("Update item position for " + ItemText(item.itemName));
    if (holder) {
        engine::Log::Debug("On holder ID = " + std::to_string(holder->ID));
        // The item is attached and the holder told before SetLocation runs, so the start location
        // is applied with the parent already in place.
        item.transform().SetParent(&holder->transform(), true);
        holder->OnSetItemLocation(item);
    }
    item.SetLocation(record.sceneLocation->startLocation, holder);
}

// Must run while the scene's items still stand where the player left them, because their poses are
// read here. It changes records and parents but does not deactivate anything.
void InteractableItemsManager::FinishGameplayScene() {
    const GameScene current = GameManager::CurrentScene();
    auto* player = PlayerController::instance.get();
    auto* held = player ? player->currentItem.get() : nullptr;
    auto* rod = RodBehaviour::instance.get();
    // True when leaving BARRIO unless the rod reports the player trapped there; a missing rod
    // counts as not trapped.
    const bool slingshotReturns = current == GameScene::BARRIO && !(rod && rod->trappedPlayerOnBarrio);
    for (const auto& ref : puzleItemInstances) {
        auto* item = ref.get();
        auto* record = item ? GetPuzleItemData(item->itemName) : nullptr;
        if (!record) continue;
        // Used-up items, moved items recorded in another scene and the item in the player's hand
        // keep their records as they are.
        if ((record->isUsed && record->disableOnUse) || (record->isDirty && record->tempLocation.scene != current) ||
            item == held)
            continue;
        const bool slingshot = item->itemName == PuzleItemName::TIRACHINAS && slingshotReturns;
        if (record->isDirty && !record->insideVan) {
            item->SetKinematic(true);
            // The world pose is stored together with the scene, so the next Initialize for that
            // scene puts the item back on the same spot.
            record->tempLocation = PuzleItemTempLocation(current, item->transform().position(),
                                                         item->transform().rotation().eulerAngles());
            TraceItem("item_left", *item, current, record->tempLocation.position);
            // Brought back under this object so that it is not lost with the scene; the pose has
            // been saved by then.
            item->transform().SetParent(&transform(), true);
            if (slingshot) {
                // With isDirty cleared, the next Initialize ignores the tempLocation just saved
                // and uses the slingshot's sceneLocation again.
                record->isDirty = false;
                engine::Log::Debug("El tirachinas saldrá en el circo - 1");
            }
        } else if (slingshot) {
            // A slingshot that is unmoved or in the van gets a log line and no change.
            engine::Log::Debug("El tirachinas saldrá en el almacén - 2");
        }
    }
}

void InteractableItemsManager::OnGameplaySceneClosed() {
    for (const auto& ref : puzleItemInstances)
        if (auto* item = ref.get()) item->OnGamePlaySceneClosed();
}

// Returns records and copies to their state before a run, keeping the copies and the golden fish
// unlock. The drawn locations are dropped, so the next Initialize needs firstTime set; without it
// the items count as elsewhere and none is placed.
void InteractableItemsManager::ResetData() {
    for (auto& record : puzleItems) {
        record.isDirty = record.isUsed = record.insideVan = record.travellingWithPlayer = false;
        // The menu is not a level, so the cleared tempLocation points to no place in play.
        record.tempLocation.scene = GameScene::MENU;
        record.sceneLocation.reset();
    }
    const int interactable = LayerNamed("Interactable");
    for (const auto& ref : puzleItemInstances) {
        auto* item = ref.get();
        if (!item) continue;
        item->interactionAvailable = true;
        item->playerOwned = false;
        item->SetColliderEnabled(true);
        item->SetKinematic(true);
        item->Initialize();
        // The layer is set on the item and everything below it, after Initialize, so this value is
        // the one that stays.
        SetLayer(interactable, item->transform());
        // Inactive again, as after CreateItems, until Initialize places the item.
        item->gameObject().SetActive(false);
    }
}

// Recurses through all descendants, since setting a layer on one object does not reach its
// children.
void InteractableItemsManager::SetLayer(int layer, engine::Transform& root) {
    root.gameObject().layer = layer;
    for (auto* child : root.children()) SetLayer(layer, *child);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::InteractableItemsManager)
