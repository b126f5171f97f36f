// Every shipped scene loads, dumps, and loads again to the same dump: the scene files and
// the components' descriptions stay in step.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/DataFolder.h"
#include "engine/di/ProjectContext.h"
#include "engine/reflect/SceneLoader.h"
#include "support/GameRun.h"

namespace {

namespace fs = std::filesystem;

// Builds `file` as scene `index` in a fresh world with the project's services.
nlohmann::json LoadAndDump(const fs::path& file, int index, const fs::path& dataDir) {
    engine::World world;
    EXPECT_TRUE(world.Service<engine::DataFolder>().Set(dataDir));
    const fs::path assets = app::DefaultAssetsDir();
    auto boot = engine::ProjectContext::Boot(world, assets / "project.json");
    EXPECT_TRUE(boot.ok()) << boot.message();
    engine::Scene scene(index, "round-trip");
    engine::SceneLoadOptions options;
    options.assetsRoot = assets;
    EXPECT_TRUE(engine::LoadSceneFile(file, world, scene, options)) << file;
    return engine::DumpScene(scene);
}

TEST(SceneFiles, EverySceneLoadsDumpsAndReloadsToTheSameDump) {
    const fs::path dir = testsupport::FreshDataDir();
    int scenes = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(app::DefaultAssetsDir()) / "scenes")) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().filename().string());
        const int index = std::stoi(entry.path().filename().string().substr(0, 2));
        nlohmann::json first = LoadAndDump(entry.path(), index, dir / "a");
        const fs::path copy = dir / entry.path().filename();
        std::ofstream(copy) << first.dump(2);
        nlohmann::json second = LoadAndDump(copy, index, dir / "b");
        EXPECT_EQ(first, second);
        ++scenes;
    }
    EXPECT_EQ(scenes, 11);
    fs::remove_all(dir);
}

}  // namespace
