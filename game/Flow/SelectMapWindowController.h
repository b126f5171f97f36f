#pragma once
// The travel map of a level scene: answers which map entry (name and description
// terms) belongs to a scene.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"
#include "Flow/GameTypes.h"

namespace game {

struct MapData {
    std::string nameKey;
    std::string descriptionKey;
    GameScene scene = GameScene::BARRIO;
    static void Describe(engine::RecordDescriber<MapData>& f);
};

class SelectMapWindowController : public engine::Component {
    NIVALOR_COMPONENT(SelectMapWindowController, engine::Component)
public:
    static inline engine::Ref<SelectMapWindowController> instance;
    std::vector<MapData> mapDataItems;

    static void Describe(engine::TypeDescriber<SelectMapWindowController>& f);
    void Awake() override;

    // The first entry for a scene number (through GameManager.GetScene) or a GameScene;
    // null when there is none.
    const MapData* GetMapData(int sceneNumber) const;
    const MapData* GetMapData(GameScene scene) const;
};

}  // namespace game
