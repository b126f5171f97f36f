/*
 * Scene files written to a temporary folder are loaded and checked, to pin down what good data
 * does and how bad data is reported. A test writes its scene, and its own layer table if the
 * default one won't do, then runs LoadSceneFile on the file, CheckScenes on the folder, or both. A
 * log sink gathers the error lines, whose number and wording the tests compare. The good scenes go
 * on to ray casts and a controller move, which shows that names in the data reach the physics
 * queries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/physics/CharacterController.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Describe.h"
#include "engine/reflect/SceneLoader.h"

namespace physics_test {

// A component with a layer mask field, as game components have.
class MaskProbe : public engine::Component {
    NIVALOR_COMPONENT(MaskProbe, engine::Component)
public:
    engine::LayerMask mask;
    // The name given here is the key under "fields" in a scene, and it appears in errors as
    // "MaskProbe.mask".
    static void Describe(engine::TypeDescriber<MaskProbe>& f) { f.field("mask", &MaskProbe::mask); }
};
// Lets a scene file create the component by its type name.
NIVALOR_REGISTER_COMPONENT(MaskProbe)

namespace {

// Gives each test a fresh data folder with a valid table and collects what is logged as an error.
class PhysicsSceneData : public ::testing::Test {
protected:
    std::vector<std::string> errors;
    engine::World world;
    int sink = 0;
    std::filesystem::path dir;

    void SetUp() override {
        sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            // Other levels are left out, so a warning can't upset the tests that count exactly one
            // error.
            if (level == engine::LogLevel::Error) errors.emplace_back(text);
        });
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string leaf = std::string(info->test_suite_name()) + "." + info->name();
        // Names of parameterised tests contain slashes, which would otherwise nest folders:
        // "Cases/BadPhysicsData" becomes "Cases_BadPhysicsData".
        std::replace(leaf.begin(), leaf.end(), '/', '_');
        dir = std::filesystem::path(::testing::TempDir()) / "nivalor-physics" / leaf;
        // Files left by an earlier run would be picked up by CheckScenes, which gets the folder
        // and not a file name.
        std::filesystem::remove_all(dir);
        // Must come before the first Write, since a file stream doesn't create missing folders.
        std::filesystem::create_directories(dir / "scenes");
        // The default table. Tests that need another one write over it before they load or check.
        Write(dir / "tags-and-layers.json",
              R"({"format": 1, "tags": ["Player", "Grass"], "layers": {"Default": 0, "Interactable": 8}})");
    }
    // The sink captures this fixture, so it has to go before the fixture does.
    void TearDown() override { engine::Log::RemoveSink(sink); }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // loader opens the file.
    static void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }
    // Takes the text of a JSON array and wraps it as a whole scene. The file name is fixed, so a
    // second call in one test replaces the first scene.
    std::filesystem::path Scene(const std::string& objects) {
        auto file = dir / "scenes" / "00-level.json";
        Write(file, R"({"format": 1, "index": 0, "name": "Level", "objects": )" + objects + "}");
        return file;
    }
};

struct BadCase {
    const char* title;
    const char* objects;
    std::vector<std::string> expected;  // parts of the one error line
};

// A row holds one fault in otherwise valid data, because the test demands exactly one error. For
// example, three vertices have indices 0 to 2, so 3 is the first one outside, and in the mask row
// "Default" is known and only "Ceiling" is not. Names in these rows are judged against the default
// table from SetUp.
const BadCase kBad[] = {
    {"box of zero size", R"([{"id": "crate", "components": [{"type": "BoxCollider", "fields": {"size": [1, 0, 1]}}]}])",
     {"object 'crate'", "BoxCollider.size", "greater than zero"}},
    {"box of negative size", R"([{"id": "crate", "components": [{"type": "BoxCollider", "fields": {"size": [-1, 1, 1]}}]}])",
     {"object 'crate'", "BoxCollider.size", "greater than zero"}},
    {"sphere of zero radius", R"([{"id": "ball", "components": [{"type": "SphereCollider", "fields": {"radius": 0}}]}])",
     {"object 'ball'", "SphereCollider.radius"}},
    {"capsule of negative height",
     R"([{"id": "pole", "components": [{"type": "CapsuleCollider", "fields": {"height": -2}}]}])",
     {"object 'pole'", "CapsuleCollider.height"}},
    {"controller of zero radius",
     R"([{"id": "player", "components": [{"type": "CharacterController", "fields": {"radius": 0}}]}])",
     {"object 'player'", "CharacterController.radius"}},
    {"mesh without triangles",
     R"([{"id": "rock", "components": [{"type": "MeshCollider", "fields": {"vertices": [[0,0,0],[1,0,0],[0,1,0]]}}]}])",
     {"object 'rock'", "MeshCollider.triangles", "at least one triangle"}},
    {"mesh index outside its vertices",
     R"([{"id": "rock", "components": [{"type": "MeshCollider", "fields": {"vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0, 1, 3]}}]}])",
     {"object 'rock'", "MeshCollider.triangles", "index 3"}},
    {"unknown layer name", R"([{"id": "door", "layer": "Interactible"}])", {"object 'door'", "layer", "unknown layer 'Interactible'"}},
    {"layer number without a name", R"([{"id": "door", "layer": 5}])", {"object 'door'", "layer", "layer 5 has no name"}},
    {"unknown tag", R"([{"id": "lawn", "tag": "Gras"}])", {"object 'lawn'", "tag", "unknown tag 'Gras'"}},
    {"unknown layer in a mask",
     R"([{"id": "ray", "components": [{"type": "MaskProbe", "fields": {"mask": {"layers": ["Default", "Ceiling"]}}}]}])",
     {"object 'ray'", "MaskProbe.mask", "unknown layer 'Ceiling'"}},
};

class BadPhysicsData : public PhysicsSceneData, public ::testing::WithParamInterface<BadCase> {};

// The same file goes through the loader and then the checker, and both must report the same parts.
TEST_P(BadPhysicsData, FailsLoadAndCheckWithOneLineNamingFileObjectAndField) {
    const BadCase& c = GetParam();
    auto file = Scene(c.objects);
    engine::Scene scene(0, "Level");
    EXPECT_FALSE(engine::LoadSceneFile(file, world, scene));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("00-level.json"), std::string::npos) << errors[0];
    for (const std::string& part : c.expected) EXPECT_NE(errors[0].find(part), std::string::npos) << part << " not in: " << errors[0];
    // A failed load must leave no half-built objects in the scene.
    EXPECT_TRUE(scene.GetRootGameObjects().empty());
    // Without this the loader's line would be counted with the checker's below.
    errors.clear();
    EXPECT_EQ(engine::CheckScenes(dir), 1);
    ASSERT_EQ(errors.size(), 1u);
    for (const std::string& part : c.expected) EXPECT_NE(errors[0].find(part), std::string::npos) << part << " not in: " << errors[0];
}

INSTANTIATE_TEST_SUITE_P(Cases, BadPhysicsData, ::testing::ValuesIn(kBad), [](const auto& info) {
    std::string n = info.param.title;
    // GoogleTest accepts only letters, digits and underscores here: "box of zero size" becomes
    // "box_of_zero_size". Titles must still differ after the change, as duplicate names are
    // refused. The cast is needed because isalnum is undefined for negative values.
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST_F(PhysicsSceneData, NamedLayersTagsAndMasksLoadAndDriveQueries) {
    auto file = Scene(R"([
        {"id": "wall", "tag": "Grass", "layer": "Interactable", "transform": {"position": [0, 0, 5]},
         "components": [{"type": "BoxCollider", "fields": {"size": [4, 4, 1]}}]},
        {"id": "ray", "components": [{"type": "MaskProbe", "fields": {"mask": {"layers": ["Interactable"]}}}]},
        {"id": "none", "components": [{"type": "MaskProbe", "fields": {"mask": {"layers": []}}}]}])");
    engine::Scene scene(0, "Level");
    // A load could fail without logging anything, so the message looks at the list before it reads
    // the first entry.
    ASSERT_TRUE(engine::LoadSceneFile(file, world, scene)) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(engine::CheckScenes(dir), 0);
    // Searches root objects only and returns null if the name isn't there.
    auto find = [&](const std::string& name) -> engine::GameObject* {
        for (engine::GameObject* g : scene.GetRootGameObjects())
            if (g->name() == name) return g;
        return nullptr;
    };
    auto* wall = find("wall");
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->layer, 8);
    // A mask has one bit per layer number, so layer 8 alone gives 256.
    EXPECT_EQ(find("ray")->GetComponent<MaskProbe>()->mask.value(), 1u << 8);
    // No world step comes between the load and this ray: the wall can be queried at once.
    auto hit = engine::Physics::Raycast({{0, 0, 0}, {0, 0, 1}, 10, find("ray")->GetComponent<MaskProbe>()->mask});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->gameObject(), wall);
    // An empty list in the data matches no layer, unlike a default mask in a query, which lets the
    // ray meet the wall in the query tests.
    EXPECT_FALSE(engine::Physics::Raycast({{0, 0, 0}, {0, 0, 1}, 10, find("none")->GetComponent<MaskProbe>()->mask}));
    EXPECT_EQ(engine::LayerMask::NameToLayer("Interactable"), 8);
    EXPECT_EQ(engine::LayerMask::LayerToName(8), "Interactable");
}

TEST_F(PhysicsSceneData, AFaultyTableFailsTheCheckWithItsFile) {
    Write(dir / "tags-and-layers.json", R"({"format": 1, "layers": {"Default": 0, "Twice": 40}})");
    // With no objects in the scene, the one error can come only from the table.
    Scene("[]");
    EXPECT_EQ(engine::CheckScenes(dir), 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("tags-and-layers.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("layers.Twice"), std::string::npos) << errors[0];
}

// Layer pairs the table says never touch: a controller walks through a wall on such a
// layer, which a ray on that layer's mask still meets.
TEST_F(PhysicsSceneData, IgnoredLayerPairsTouchNothingYetRaysSeeThem) {
    // "Everything" stands for all layers, so the pair also covers the walker, which names no layer
    // of its own. The table must be in place before the scene is loaded.
    Write(dir / "tags-and-layers.json", R"({"format": 1, "layers": {"Default": 0, "Ghost": 9},
        "ignoredCollisions": [["Ghost", "Everything"]]})");
    auto file = Scene(R"([
        {"id": "wall", "layer": "Ghost", "transform": {"position": [0, 1, 2]},
         "components": [{"type": "BoxCollider", "fields": {"size": [4, 2, 0.2]}}]},
        {"id": "walker", "transform": {"position": [0, 1, 0]},
         "components": [{"type": "CharacterController", "fields": {"height": 1.6, "radius": 0.3}}]}])");
    engine::Scene scene(0, "Level");
    ASSERT_TRUE(engine::LoadSceneFile(file, world, scene)) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(engine::CheckScenes(dir), 0) << (errors.empty() ? "" : errors[0]);
    engine::GameObject* walker = nullptr;
    for (engine::GameObject* g : scene.GetRootGameObjects())
        if (g->name() == "walker") walker = g;
    ASSERT_TRUE(walker);
    // The wall spans z = 1.9 to 2.1. If it blocked, the capsule of radius 0.3 would stop near 1.6
    // instead of reaching 4.
    walker->GetComponent<engine::CharacterController>()->Move({0, 0, 4});
    EXPECT_NEAR(walker->transform().position().z, 4.f, 1e-3f) << "through the wall";
    // The ignored pair governs contact and not queries, so a mask that names the layer still finds
    // the wall.
    EXPECT_TRUE(engine::Physics::Raycast({{0, 1, 0}, {0, 0, 1}, 10, engine::LayerMask::Of({"Ghost"})}));
}

TEST_F(PhysicsSceneData, AnIgnoredPairNamingNoLayerFailsTheCheck) {
    // "Ghost" isn't among the layers of this table, so the pair can't be resolved. The scene is
    // empty again, which leaves the table as the one source of errors.
    Write(dir / "tags-and-layers.json",
          R"({"format": 1, "layers": {"Default": 0}, "ignoredCollisions": [["Default", "Ghost"]]})");
    Scene("[]");
    EXPECT_EQ(engine::CheckScenes(dir), 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ignoredCollisions"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace physics_test
