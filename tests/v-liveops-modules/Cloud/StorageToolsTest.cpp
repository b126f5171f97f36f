#include <gtest/gtest.h>

#include "CloudFixture.h"
#include "v-liveops-modules/Code/Data/Cloud/Storage/CloudStorageManagerBase.h"
#include "v-liveops-modules/Code/Data/Cloud/Tools/CloudToolInitializer.h"
#include "engine/core/Scene.h"
#include "engine/reflect/SceneLoader.h"

namespace {

using namespace cloudtest;

const std::filesystem::path kLoginScene = std::filesystem::path(NIVALOR_ASSETS_DIR) / "scenes" / "dev" / "CloudToolLogin.json";

// The developer login scene: the first tool is kept across loads, a second copy
// arriving with the scene again destroys its own object, and the first goes on
// working; the typed id stays with the tool.
TEST_F(CloudTest, CloudToolKeepsItsFirstCopyAndOpensTheTestScene) {
    liveops::CloudStorageManagerBase* storage = nullptr;
    Build("storage", [&](engine::GameObject& go) { storage = &go.AddComponent<liveops::CloudStorageManagerBase>(); });
    const std::string identity = storage->ID();

    engine::Scene first(100, "CloudToolLogin");
    ASSERT_TRUE(engine::LoadSceneFile(kLoginScene, *world, first));
    liveops::CloudToolInitializer* tool = liveops::CloudToolInitializer::Instance();
    ASSERT_NE(tool, nullptr);
    std::vector<std::string> opened;
    tool->sceneLoader = [&](std::string_view path) { opened.emplace_back(path); };

    engine::Scene second(100, "CloudToolLogin");
    ASSERT_TRUE(engine::LoadSceneFile(kLoginScene, *world, second));
    Frames(1);
    EXPECT_EQ(liveops::CloudToolInitializer::Instance(), tool);
    EXPECT_EQ(world->FindAll<liveops::CloudToolInitializer>(true).size(), 1u);

    tool->input->text = "../other-player";
    tool->loginButton->Click();
    EXPECT_EQ(tool->ID(), "../other-player");
    EXPECT_EQ(opened, std::vector<std::string>{liveops::CloudToolInitializer::kTestScenePath});
    EXPECT_EQ(storage->ID(), identity);  // the typed id is not the storage identity

    tool->sceneLoader = nullptr;
    tool->OnClickLogin();
    EXPECT_TRUE(Logged("cannot be opened"));
}

}  // namespace
