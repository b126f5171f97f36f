/*
 * Runs the travel map from opening to choice. Awake clears the marks and hooks the window into the
 * HUD's links, through which the HUD opens it, closes it and hands over clicked buttons. A click
 * is matched to its MapData by the button's component, checked against the ending's conditions if
 * it leads to BARRIO, and then passed to the level controller as a scene. The GetMapData overloads
 * all search mapDataItems from the front and return null when nothing matches.
 */
#include "Flow/SelectMapWindowController.h"

#include "Actors/PlayerController.h"
#include "Flow/GameManager.h"
#include "Flow/GamePlayController.h"
#include "Flow/GameUIManager.h"
#include "Flow/MapSelectionItemBehaviour.h"
#include "Flow/MessagesManager.h"
#include "Flow/WindowTrace.h"
#include "World/InteractableItemsManager.h"
#include "World/PuzleItemBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Label.h"

namespace game {

namespace {

// Catalogue numbers of the items the ending asks for.
constexpr auto kSpareKeys = static_cast<PuzleItemName>(90);
// Both numbers are looked up in the catalogue by InsideVan; unlike the keys, these two are not
// checked in the player's hand.
constexpr auto kLis = static_cast<PuzleItemName>(45);
constexpr auto kCharlie = static_cast<PuzleItemName>(46);

bool CarriesSpareKeys() {
    // The flag and the item reference must both hold: an item left in currentItem while
    // carryingItem is false does not count, and neither does a missing player.
    auto* player = PlayerController::instance.get();
    auto* item = player ? player->currentItem.get() : nullptr;
    return player && player->carryingItem && item && item->itemName == kSpareKeys;
}

// The catalogue record's van flag; an item the catalogue has no record of is not in the van.
bool InsideVan(PuzleItemName name) {
    auto* catalogue = InteractableItemsManager::instance.get();
    // With no catalogue in the scene the answer is also no, which keeps the ending closed.
    const PuzleItemData* record = catalogue ? catalogue->GetPuzleItemData(name) : nullptr;
    return record && record->insideVan;
}

}  // namespace

void MapData::Describe(engine::RecordDescriber<MapData>& f) {
    f.field("nameKey", &MapData::nameKey);
    f.field("descriptionKey", &MapData::descriptionKey);
    f.field("scene", &MapData::scene);
    f.field("item", &MapData::item);
    f.field("selectedIcon", &MapData::selectedIcon);
    f.field("notSelectedIcon", &MapData::notSelectedIcon);
}

void SelectMapWindowController::Describe(engine::TypeDescriber<SelectMapWindowController>& f) {
    f.instance(&SelectMapWindowController::instance, engine::InstancePolicy::LatestWins);
    f.field("mapDataItems", &SelectMapWindowController::mapDataItems);
    f.field("window", &SelectMapWindowController::window);
    f.field("lifesCountText", &SelectMapWindowController::lifesCountText);
    f.method("ShowWindow", &SelectMapWindowController::ShowWindow);
    f.method("CloseWindow", &SelectMapWindowController::CloseWindow);
}

void SelectMapWindowController::Awake() {
    // Setup faults are only logged; the links below are still installed, so the window opens even
    // with an empty list.
    if (mapDataItems.empty()) engine::Log::Error("No hay items en la lista de mapas...");
    for (auto& entry : mapDataItems) {
        if (!entry.item) {
            engine::Log::Error("Hay algun mapa sin referencia del item");
            continue;
        }
        entry.item->UnSelect();
    }
    // The HUD outlives the level: its links look the current window up at each call.
    if (auto* hud = GameUIManager::instance.get()) {
        hud->links.showMapWindow = [] {
            if (auto* map = instance.get()) map->ShowWindow();
        };
        hud->links.closeMapWindow = [] {
            if (auto* map = instance.get()) map->CloseWindow();
        };
        hud->links.clickedMapItem = [](engine::GameObject& button) {
            // With no map window the answer is false, the same as a refused choice.
            auto* map = instance.get();
            return map && map->ClickedMapItem(&button);
        };
    }
}

void SelectMapWindowController::ShowMessage(const char* term) {
    if (auto* messages = MessagesManager::instance.get()) messages->ShowLocalizedMessage(term, kRefusalSeconds);
}

// Opens the window even without a GameManager; it then shows 0 lives and marks no location.
void SelectMapWindowController::ShowWindow() {
    auto* gm = GameManager::instance.get();
    SetWindowShown(window.get(), "MapWindow", true);
    if (auto* label = lifesCountText.get()) label->text = std::to_string(gm ? gm->currentLifes() : 0);
    // Every mark is cleared before the current one is set, because the list may still carry the
    // mark of an earlier opening.
    for (auto& entry : mapDataItems)
        if (auto* item = entry.item.get()) item->UnSelect();
    if (!gm) return;
    if (const MapData* here = GetMapData(gm->CurrentScene()))
        if (auto* item = here->item.get()) item->OnSelect();
}

void SelectMapWindowController::CloseWindow() { SetWindowShown(window.get(), "MapWindow", false); }

// Checks run from button to entry to ending conditions, and each failure returns before anything
// has changed. Only an accepted choice reaches OnSelectItem and closes the window.
bool SelectMapWindowController::ClickedMapItem(engine::GameObject* button) {
    // A button that is no entry of this map is a scene-data fault: the window stays
    // open, so the player can choose again or go back.
    if (!button) {
        engine::Log::Error("El item es null");
        return false;
    }
    // The button must carry the component and that component must be listed in mapDataItems;
    // either one alone is not enough.
    auto* item = button->GetComponent<MapSelectionItemBehaviour>();
    const MapData* entry = item ? GetMapData(*item) : nullptr;
    if (!entry) {
        engine::Log::Error("El item no es un botón de map item");
        return false;
    }
    if (entry->scene == GameScene::BARRIO) {
        // The keys are checked before the van, so a player who lacks both sees only the message
        // about the keys.
        if (!CarriesSpareKeys()) {
            ShowMessage("message_needcagekey");
            return false;
        }
        // One of the two missing from the van is enough to refuse.
        if (!InsideVan(kCharlie) || !InsideVan(kLis)) {
            ShowMessage("message_need_convince_friends");
            return false;
        }
        // The GameManager hears of the ending before the trip is requested; the trip itself then
        // goes the same way as for any other location.
        if (auto* gm = GameManager::instance.get()) gm->OnCompleteGame();
    }
    OnSelectItem(*entry);
    CloseWindow();
    return true;
}

void SelectMapWindowController::OnSelectItem(const MapData& entry) {
    // The level controller carries out the trip; the window only names the destination.
    if (auto* level = GamePlayController::instance.get()) level->OnNewLocationSelected(entry.scene);
}

const MapData* SelectMapWindowController::GetMapData(int sceneNumber) const {
    auto* gm = GameManager::instance.get();
    // Without a GameManager the number cannot be turned into a scene, and the search falls back to
    // BARRIO whatever the number was.
    return GetMapData(gm ? gm->GetScene(sceneNumber) : GameScene::BARRIO);
}

const MapData* SelectMapWindowController::GetMapData(GameScene scene) const {
    // The result points into mapDataItems, so it must not be kept across a change to that vector.
    for (const auto& m : mapDataItems)
        if (m.scene == scene) return &m;
    return nullptr;
}

const MapData* SelectMapWindowController::GetMapData(const MapSelectionItemBehaviour& item) const {
    // Compares the component's address rather than its scene, so two buttons leading to the same
    // scene still find their own entries.
    for (const auto& m : mapDataItems)
        if (m.item.get() == &item) return &m;
    return nullptr;
}

engine::AssetRef SelectMapWindowController::GetSelectedSprite(const MapSelectionItemBehaviour& item) const {
    const MapData* entry = GetMapData(item);
    // An item that is no entry gets an empty asset reference, not an error.
    return entry ? entry->selectedIcon : engine::AssetRef{};
}

engine::AssetRef SelectMapWindowController::GetNotSelectedSprite(const MapSelectionItemBehaviour& item) const {
    const MapData* entry = GetMapData(item);
    return entry ? entry->notSelectedIcon : engine::AssetRef{};
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::SelectMapWindowController)
