#include "Flow/SelectMapWindowController.h"

#include "Flow/GameManager.h"
#include "engine/core/Instance.h"
#include "engine/core/Log.h"

namespace game {

void MapData::Describe(engine::RecordDescriber<MapData>& f) {
    f.field("nameKey", &MapData::nameKey);
    f.field("descriptionKey", &MapData::descriptionKey);
    f.field("scene", &MapData::scene);
}

void SelectMapWindowController::Describe(engine::TypeDescriber<SelectMapWindowController>& f) {
    f.instance(&SelectMapWindowController::instance, engine::InstancePolicy::LatestWins);
    f.field("mapDataItems", &SelectMapWindowController::mapDataItems);
}

void SelectMapWindowController::Awake() {
    if (mapDataItems.empty()) engine::Log::Error("No hay items en la lista de mapas...");
}

const MapData* SelectMapWindowController::GetMapData(int sceneNumber) const {
    auto* gm = GameManager::instance.get();
    return GetMapData(gm ? gm->GetScene(sceneNumber) : GameScene::BARRIO);
}

const MapData* SelectMapWindowController::GetMapData(GameScene scene) const {
    for (const auto& m : mapDataItems)
        if (m.scene == scene) return &m;
    return nullptr;
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::SelectMapWindowController)
