#pragma once
// The project context: the objects of the project context file (assets/project.json,
// scene data like any other) that carry the installers and the service templates,
// built into the process scene before the first scene loads.
#include <filesystem>

#include "engine/di/Container.h"
#include "engine/reflect/SceneLoader.h"

namespace engine {

class World;

class ProjectContext {
public:
    // Boots the world's container (World::Service<Container>) from `file`, inside one
    // build batch:
    //   1. the context's objects are constructed and their fields set, in the process
    //      scene;
    //   2. InstallBindings runs on every installer of the context (file order);
    //   3. every template-made service is copied into the process scene;
    //   4. every marked field of the context's components and of the services is
    //      injected (class-made services come into being as they are asked for);
    //   5. the batch ends: the context and the services wake (Awake, OnEnable).
    // Scenes, prefab instances and copies built afterwards are injected by the container
    // in their build phase. `options.assetsRoot` defaults to the file's own folder.
    // On failure every problem is logged and returned, and nothing of the context or of
    // its services is left in the world (the bindings stay: the run should end).
    [[nodiscard]] static DiResult Boot(World& world, const std::filesystem::path& file, SceneLoadOptions options = {});
};

}  // namespace engine
