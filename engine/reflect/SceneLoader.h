#pragma once
// Scene and prefab files: building them into a World, checking them, dumping objects
// back to the file form.
//
// Scene file (assets/scenes/NN-name.json):
//     {"format": 1, "index": 2, "name": "Menu", "objects": [ object, ... ]}
// Object:
//     {"id": "menu", "name": "Menu", "tag": "Untagged", "layer": 0, "active": true,
//      "transform": {"position": [x,y,z], "rotation": [x,y,z] (Euler degrees), "scale": [x,y,z]},
//      "components": [ {"type": "FirstMenuController", "enabled": true, "fields": {...}} ],
//      "children": [ object, ... ]}
// Only "id" is required; name defaults to the id, tag to "Untagged", layer to 0, active
// to true, the transform to the identity. Ids are unique in their file.
// Prefab file (assets/prefabs/...json): {"format": 1, "root": object}.
// Prefab instance (an object entry in a scene or another prefab):
//     {"id": "door1", "prefab": "prefabs/door.json", "name": ..., "tag": ..., "layer": ...,
//      "active": ..., "transform": ...,
//      "overrides": {"<prefab-object-id>/<ComponentType>": {fields...}}}
// The instance's name, tag, layer, active and transform, when given, replace those of
// the prefab's root. An override sets fields of the first component of that type on
// that prefab object, after the prefab's own values; "<id>" may name an object of a
// prefab nested in the prefab ("inner/handle/Lamp"). Inside the instance, prefab ids
// become "door1/<id>" and the root is also "door1", so ids never clash and the scene
// can refer to any object of the instance. Override values resolve their references in
// the file that holds them; the prefab's own values in the prefab.
// Paths ("prefab", {"asset": ...}) are relative to the assets folder, without "..".
//
// Building runs in phases: every file is read and every value, type and reference is
// checked before anything is made; then (1) every object and component is constructed
// inside a World build batch, (2) fields are set and references resolved, (3) the
// injector runs on every component and required injected fields are checked, (4) the
// batch ends, which runs Awake / OnEnable object by object in file order. Any fault
// logs ONE error line "<file>: object '<id>' (<name>): <Type.field>: <problem>" and
// leaves nothing of the build behind.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/World.h"

namespace engine {

class Component;
class GameObject;
class Scene;
class Transform;

struct SceneLoadOptions {
    // Phase 3, called for each new component in file order. Returning false fails the
    // build (the injector logs why). Empty: the world's injector (SetInjector), if any.
    std::function<bool(Component&)> injector;
    // The folder that prefab and asset paths are relative to. Empty: the parent of the
    // folder holding the file (assets/scenes/x.json → assets).
    std::filesystem::path assetsRoot;
};

// Installs the injector used by scene builds without an injector of their own, by
// Instantiate and by InstantiatePrefab (the DI container calls this).
void SetInjector(World& world, std::function<bool(Component&)> injector);

// Builds a scene file into `scene` of `world` (which must be the current world). Returns
// false after logging one error line; then nothing of the file is left in the world.
// Inside an outer build batch (World::SetSceneSource builds) the wake-up happens when
// the outer batch ends.
[[nodiscard]] bool LoadSceneFile(const std::filesystem::path& file, World& world, Scene& scene,
                                 const SceneLoadOptions& options = {});

// A scene source for World::SetSceneSource: scene N is the file "NN-*.json" of
// `scenesFolder` (scanned once, now); its name is the file's "name". The count is the
// highest index + 1; a missing index fails to build with an error line.
SceneSource MakeSceneSource(const std::filesystem::path& scenesFolder, SceneLoadOptions options = {});

// Checks every scene file in <assetsFolder>/scenes (and scenes/dev), every prefab file under
// <assetsFolder>/prefabs and <assetsFolder>/project.json (when there) without building anything or running game code: file names
// and indices, JSON, types, fields, value kinds, references and prefab overrides, and
// the registry's own problems. Logs one error line per fault; returns the fault count.
int CheckScenes(const std::filesystem::path& assetsFolder);

// A rule over one object entry of a scene or prefab file that the field descriptions
// cannot say (two components of the object that must agree). It gets the object's JSON
// (its "components" as written) and returns a fault, or "" when the object is fine.
// CheckScenes runs every registered rule on every object, children included, and
// reports a fault with the file and the object's id. Register at static initialisation.
using ObjectCheck = std::function<std::string(const nlohmann::json& object)>;
bool AddObjectCheck(ObjectCheck check);

// A rule across files, for what one object entry cannot show (an item record in the kept
// scene with neither a template nor an object in any level; a cut that no door switches).
// It gets every scene file that read cleanly (numbered, then developer scenes, then the
// project context), as written (prefab instances not expanded), and returns its faults,
// each a whole line that names the file and the object. Register at static initialisation.
struct CheckedFile {
    std::string path;
    const nlohmann::json* doc = nullptr;
};
using FilesCheck = std::function<std::vector<std::string>(const std::vector<CheckedFile>& files)>;
bool AddFilesCheck(FilesCheck check);

// The object tree in the object form above. Ids are the scene-file ids of objects
// loaded from a scene file, else "#<instanceId>"; prefab instances come out expanded.
nlohmann::json DumpObject(const GameObject& object);
// The scene in the scene-file form (its roots, in order).
nlohmann::json DumpScene(const Scene& scene);

namespace reflect_detail {
// Builds a prefab file under `parent` (null: a root of the active scene). Used by
// InstantiatePrefab.
GameObject* BuildPrefabFile(const std::filesystem::path& file, Transform* parent, const SceneLoadOptions& options);
}  // namespace reflect_detail

}  // namespace engine
