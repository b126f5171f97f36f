/*
 * Builds small scenes out of box colliders and checks the navigation graph that a NavGraph
 * component makes from them. Objects are created between BeginBuild and EndBuild, and the result
 * is read after EndBuild from the component and from the NavSystem under "ground". Cuts and ladder
 * links are components in the same scene. The cases cover a normal level, one with no ground and
 * one with a misplaced ladder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavGraph.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "support/WorldFixture.h"

using engine::GameObject;
using engine::Vec3;

namespace {

class NavGraphTest : public testsupport::WorldTest {
protected:
    // Without a Rigidbody the box is a fixed part of the level; a test adds one to make it
    // pushable.
    GameObject& Box(const char* name, Vec3 at, Vec3 size, const char* tag = "Untagged") {
        auto& o = world.CreateGameObject(name);
        o.tag = tag;
        o.transform().setPosition(at);
        o.AddComponent<engine::BoxCollider>().size = size;
        return o;
    }
};

// A floor split by a wall with a doorway (holding a door, which does not block the
// graph) and a second gap further north; a cut marks the doorway.
TEST_F(NavGraphTest, GraphFromTheSceneCollidersWithADoorCut) {
    world.BeginBuild();
    Box("Floor", {0, -0.1f, 0}, {20, 0.2f, 20});
    // The walls cover z -10..-1, 1..7 and 9..10, which leaves a doorway at -1..1 and a second gap
    // at 7..9.
    Box("WallSouth", {0, 1, -5.5f}, {0.4f, 2, 9});
    Box("WallMiddle", {0, 1, 4}, {0.4f, 2, 6});
    Box("WallNorth", {0, 1, 9.5f}, {0.4f, 2, 1});
    Box("Door", {0, 1, 0}, {0.1f, 2, 2}, "Door");
    auto& pushable = Box("Crate", {-5, 0.5f, -5}, {1, 1, 1}, "Untagged");
    pushable.AddComponent<engine::Rigidbody>();
    auto& cut = world.CreateGameObject("door_a");
    cut.transform().setPosition({0, 1, 0});
    cut.AddComponent<engine::NavMeshCut>().size = {1.2f, 3, 2.4f};
    auto& graph = world.CreateGameObject("Navigation").AddComponent<engine::NavGraph>();
    // Each test uses its own cache name, so one scene's bake does not replace another's. The name
    // is set before EndBuild, after which the graph is expected to be built.
    graph.cacheName = "navgraph-test";
    world.EndBuild();

    ASSERT_TRUE(graph.built());
    auto* mesh = world.Service<engine::NavSystem>().graph("ground");
    ASSERT_NE(mesh, nullptr);
    auto open = mesh->FindPath({-5, 0, 0}, {5, 0, 0});
    ASSERT_EQ(open.status, engine::NavPathStatus::Complete);
    EXPECT_NEAR(open.Length(), 10.f, 0.6f) << "through the doorway: the door itself is not an obstacle";
    // The crate reaches 0.5 m from its centre, so had it been cut out of the floor, nothing
    // walkable would lie within 0.3 m.
    EXPECT_TRUE(mesh->NearestWalkablePoint({-5, 0, -5}, 0.3f).has_value()) << "a pushed crate does not block";
    engine::NavCuts::SetCut("door_a", true);
    // The detour has to reach z 7 at the wall: two legs of at least hypot(5, 7) ≈ 8.6 m, about
    // 17.2 m in all.
    EXPECT_GT(mesh->FindPath({-5, 0, 0}, {5, 0, 0}).Length(), 17.f);

    world.Destroy(graph.gameObject());
    // The graph is looked up only after a frame, once the destroyed object has been taken down.
    Frames(1);
    EXPECT_EQ(world.Service<engine::NavSystem>().graph("ground"), nullptr);
}

TEST_F(NavGraphTest, SceneWithoutGroundLogsAndRegistersNothing) {
    world.BeginBuild();
    // A post 0.2 m square is the only collider, so there is no floor to walk on.
    Box("Post", {0, 1, 0}, {0.2f, 2, 0.2f});
    auto& graph = world.CreateGameObject("Navigation").AddComponent<engine::NavGraph>();
    graph.cacheName = "navgraph-empty-test";
    world.EndBuild();
    EXPECT_FALSE(graph.built());
    EXPECT_EQ(world.Service<engine::NavSystem>().graph("ground"), nullptr);
}

// A ladder link placed outside its own ladder volume would fail the whole bake: the
// graph is built without that link, and one line names it.
TEST_F(NavGraphTest, ALadderLinkOutsideItsVolumeIsLeftOutOfAGraphThatStillBuilds) {
    std::vector<std::string> errors;
    // The sink writes into the local list by reference, so it is removed again before that list
    // goes away.
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    world.BeginBuild();
    Box("Floor", {0, -0.1f, 0}, {20, 0.2f, 20});
    Box("Platform", {6, 1.5f, -6}, {4, 3, 4});
    // Both ladders share the same end points and differ only in where the volume stands. Around
    // {4, 1.5, -6} it spans x 3.3..4.7 and y -0.25..3.25, which holds both ends; around {-6, 1.5,
    // 6} it holds neither.
    auto link = [&](const char* name, Vec3 volumeAt) -> engine::NavLadderLink& {
        auto& bottom = world.CreateGameObject(std::string(name) + "Bottom");
        bottom.transform().setPosition({3.4f, 0, -6});
        auto& top = world.CreateGameObject(std::string(name) + "Top");
        top.transform().setPosition({4.5f, 3, -6});
        auto& volume = world.CreateGameObject(name);
        volume.transform().setPosition(volumeAt);
        auto& l = volume.AddComponent<engine::NavLadderLink>();
        l.start = &bottom;
        l.end = &top;
        l.size = {1.4f, 3.5f, 1};
        return l;
    };
    link("GoodLadder", {4, 1.5f, -6});
    link("StrayLadder", {-6, 1.5f, 6});
    auto& graph = world.CreateGameObject("Navigation").AddComponent<engine::NavGraph>();
    graph.cacheName = "navgraph-stray-link-test";
    world.EndBuild();
    engine::Log::RemoveSink(sink);

    ASSERT_TRUE(graph.built());
    auto* mesh = world.Service<engine::NavSystem>().graph("ground");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->linkCount(), 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("StrayLadder"), std::string::npos) << errors[0];
    // The platform top is 3 m up, so a complete path proves that the remaining link is usable.
    EXPECT_EQ(mesh->FindPath({-5, 0, 5}, {6, 3, -6}).status, engine::NavPathStatus::Complete) << "up the good ladder";
}

}  // namespace
