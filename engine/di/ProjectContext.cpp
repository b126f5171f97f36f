#include "engine/di/ProjectContext.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/di/MonoInstaller.h"

namespace engine {

namespace {

void CollectInstallers(GameObject& go, std::vector<MonoInstaller*>& out) {
    for (MonoInstaller* i : go.GetComponents<MonoInstaller>()) out.push_back(i);
    for (Transform* child : go.transform().children()) CollectInstallers(child->gameObject(), out);
}

}  // namespace

DiResult ProjectContext::Boot(World& world, const std::filesystem::path& file, SceneLoadOptions options) {
    Container& container = world.Service<Container>();
    Scene& process = world.processScene();
    const std::vector<GameObject*> before = process.GetRootGameObjects();
    auto newRoots = [&] {
        std::vector<GameObject*> roots = process.GetRootGameObjects();
        std::erase_if(roots, [&](GameObject* g) { return std::find(before.begin(), before.end(), g) != before.end(); });
        return roots;
    };

    DiResult result;
    bool started = false;
    // Steps 2 and 3, once every object of the context exists with its fields set.
    auto start = [&] {
        started = true;
        std::vector<MonoInstaller*> installers;
        for (GameObject* root : newRoots()) CollectInstallers(*root, installers);
        const size_t known = container.bindErrors().size();
        for (MonoInstaller* installer : installers) {
            container.SetInstaller(std::string(installer->typeName()));
            installer->InstallBindings(container);
        }
        container.SetInstaller({});
        const auto& errors = container.bindErrors();
        for (size_t i = known; i < errors.size(); ++i) result.Add(errors[i]);
        if (result.ok()) result.Append(container.InstantiateTemplates());
    };

    if (options.assetsRoot.empty()) options.assetsRoot = file.parent_path();
    // The loader calls this for every component of the context after all of them are
    // built and set, before any wakes: the first call binds and makes the services, so
    // that each call can then inject (step 4).
    options.injector = [&](Component& c) {
        if (!started) start();
        if (!result.ok()) return false;
        DiResult r = container.InjectInto(c);
        result.Append(r);
        return r.ok();
    };

    world.BeginBuild();
    const bool built = LoadSceneFile(file, world, process, options);
    if (built && !started) start();  // a context without components
    if (!built && result.ok()) result.Add(file.string() + ": the project context failed to build");
    if (!result.ok()) {
        Log::Error("project context: " + result.message());
        for (GameObject* root : newRoots()) world.DestroyImmediate(*root);
    }
    world.EndBuild();
    return result;
}

}  // namespace engine
