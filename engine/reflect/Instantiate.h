#pragma once
// Copies of object trees and instances of prefab files, built like a scene: construct,
// set fields, inject (the world's injector, see SetInjector), then Awake / OnEnable in
// tree order, unless a build batch is open (then when it ends).
#include <filesystem>

#include "engine/reflect/SceneLoader.h"

namespace engine {

class GameObject;
class Transform;

// Clones `original` and its subtree in the current world. Described fields are copied;
// a reference to an object or component inside the tree points to its copy, one to
// anything outside keeps its target. Undescribed fields and injected services start as
// the constructor leaves them (the copy is injected anew). The copy keeps each object's
// activeSelf and each component's enabled flag, so a copy of an inactive template stays
// inactive. With a parent the copy takes the original's local position, rotation and
// scale under it; without one it is a root of the active scene at the original's world
// position and rotation. The name is the original's.
// Returns null (logging why, nothing left behind) when a component type is not
// registered or injection fails.
[[nodiscard]] GameObject* TryInstantiate(const GameObject& original, Transform* parent = nullptr);

// As TryInstantiate, for callers that cannot handle a failure: a faulty copy is still
// returned, but inactive (no Awake runs with missing fields or services), after the
// error line.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);

// Builds the prefab file (absolute, or relative to options.assetsRoot when that is set)
// under `parent`, or as a root of the active scene. Returns its root, or null after
// logging one error line (nothing is left behind).
[[nodiscard]] GameObject* InstantiatePrefab(const std::filesystem::path& file, Transform* parent = nullptr,
                                            const SceneLoadOptions& options = {});

}  // namespace engine
