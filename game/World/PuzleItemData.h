#pragma once
// The catalogue's records of carriable items: where each may start, where it was last left,
// and its run state (moved, used, in the van, carried out of a scene).
#include <optional>
#include <string>
#include <vector>

#include "Flow/GameTypes.h"
#include "World/PuzleItemName.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"
#include "engine/reflect/FieldTypes.h"

namespace game {

// A pose: world values for a free location, local values under a holder.
struct PuzleItemLocationData {
    engine::Vec3 position;
    engine::Vec3 rotation;  // Euler angles, degrees
    static void Describe(engine::RecordDescriber<PuzleItemLocationData>& f);
};

// Where an item was last taken or left: always world values, with the scene.
struct PuzleItemTempLocation : PuzleItemLocationData {
    GameScene scene = GameScene::MENU;
    PuzleItemTempLocation() = default;
    PuzleItemTempLocation(GameScene s, engine::Vec3 p, engine::Vec3 r) : PuzleItemLocationData{p, r}, scene(s) {}
    static void Describe(engine::RecordDescriber<PuzleItemTempLocation>& f);
};

// One possible start location. holderID −1 is a free location; else the ID of the holder
// under which the pose is local.
struct PuzleItemLocationByScene {
    GameScene scene = GameScene::MENU;
    int holderID = -1;
    PuzleItemLocationData startLocation;
    static void Describe(engine::RecordDescriber<PuzleItemLocationByScene>& f);
};

struct PuzleItemData {
    PuzleItemName name = PuzleItemName::NONE;
    engine::Ref<engine::GameObject> puzleItemTemplate;  // null: the catalogue makes no object
    engine::AssetRef icon;
    std::vector<PuzleItemLocationByScene> locations;
    std::optional<PuzleItemLocationByScene> sceneLocation;  // drawn for this run
    PuzleItemTempLocation tempLocation;
    bool isDirty = false;
    bool isUsed = false;
    bool insideVan = false;
    bool travellingWithPlayer = false;
    bool disableOnUse = false;
    bool locationTipAvailableSinceStart = false;
    std::string nameKey;
    std::string interactionKey;
    engine::AssetRef interactSprite;
    engine::Ref<engine::GameObject> instance;  // the created object
    static void Describe(engine::RecordDescriber<PuzleItemData>& f);
};

}  // namespace game
