#pragma once
// The travel map of a level scene: one button per location, the current location
// marked, and the lives left. Choosing a location starts the trip; choosing the
// neighbourhood ends the game and is accepted only with the spare keys in hand and
// both children in the van. Also answers which map entry belongs to a scene.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"
#include "engine/reflect/FieldTypes.h"
#include "Flow/GameTypes.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Label;
}

namespace game {

class MapSelectionItemBehaviour;

struct MapData {
    std::string nameKey;
    std::string descriptionKey;
    GameScene scene = GameScene::BARRIO;
    engine::Ref<MapSelectionItemBehaviour> item;
    engine::AssetRef selectedIcon;
    engine::AssetRef notSelectedIcon;
    static void Describe(engine::RecordDescriber<MapData>& f);
};

class SelectMapWindowController : public engine::Component {
    NIVALOR_COMPONENT(SelectMapWindowController, engine::Component)
public:
    static inline engine::Ref<SelectMapWindowController> instance;

    static constexpr float kRefusalSeconds = 10.f;

    std::vector<MapData> mapDataItems;
    engine::Ref<engine::GameObject> window;
    engine::Ref<engine::ui::Label> lifesCountText;

    static void Describe(engine::TypeDescriber<SelectMapWindowController>& f);
    void Awake() override;

    void ShowWindow();
    void CloseWindow();
    // True when the window has done its part (the HUD then hides itself); false when
    // the choice was refused or the button is no map entry, and the window stays open.
    bool ClickedMapItem(engine::GameObject* button);
    void OnSelectItem(const MapData& entry);

    // The first entry for a scene number (through GameManager.GetScene) or a GameScene;
    // null when there is none.
    const MapData* GetMapData(int sceneNumber) const;
    const MapData* GetMapData(GameScene scene) const;
    const MapData* GetMapData(const MapSelectionItemBehaviour& item) const;
    engine::AssetRef GetSelectedSprite(const MapSelectionItemBehaviour& item) const;
    engine::AssetRef GetNotSelectedSprite(const MapSelectionItemBehaviour& item) const;

private:
    static void ShowMessage(const char* term);
};

}  // namespace game
