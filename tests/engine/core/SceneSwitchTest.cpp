/*
 * These tests check when a requested scene load takes effect, which objects survive it and in what
 * order its callbacks run. The fixture supplies a source of three small scenes whose build step
 * creates one named object, and both that step and the loaded event write to a shared journal. A
 * load request only queues the switch, so each test steps one frame before it looks at the result.
 * Objects live on across a switch when they belong to the process scene instead of the loaded one.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "support/WorldFixture.h"

namespace {

class SceneSwitch : public testsupport::WorldTest {
protected:
    std::vector<std::string> events;
    engine::Subscription sub;
    void SetUp() override {
        engine::SceneSource source;
        source.count = [] { return 3; };
        source.name = [](int i) { return "scene" + std::to_string(i); };
        source.build = [this](int i, engine::World& w, engine::Scene& s) {
            events.push_back("build " + std::to_string(i));
            // Passing the scene ties the object to it, so a later switch removes "obj0" along with
            // scene 0.
            w.CreateGameObject("obj" + std::to_string(i), &s);
            return true;
        };
        world.SetSceneSource(source);
        // The subscription is kept in a member so that it lasts through the test body and not just
        // through this function.
        sub = world.sceneLoaded.Subscribe([this](engine::SceneHandle h) {
            events.push_back("loaded " + std::to_string(h.buildIndex) + " " + h.name);
        });
    }
};

TEST_F(SceneSwitch, LoadIsQueuedToTheSwitchPointAndEverySceneRaisesLoaded) {
    world.LoadScene(0);
    EXPECT_TRUE(events.empty());
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"build 0", "loaded 0 scene0"}));
    EXPECT_EQ(world.activeScene().buildIndex, 0);
}

TEST_F(SceneSwitch, LoadReplacesTheSceneAndKeepsKeptObjects) {
    world.LoadScene(0);
    Frames(1);
    // The new object's own scene is read back to prove that it began in the loaded scene and would
    // have gone with it.
    auto* keep = world.CreateGameObject("keep", world.loadedScene()).transform().gameObject().scene();
    ASSERT_EQ(keep, world.loadedScene());
    auto& kept = *world.FindObject("keep");
    engine::DontDestroyOnLoad(kept);
    world.LoadScene(1);
    Frames(1);
    EXPECT_EQ(world.FindObject("obj0"), nullptr);
    EXPECT_NE(world.FindObject("obj1"), nullptr);
    // Comparing addresses shows that the same object survived, not another of the same name.
    EXPECT_EQ(world.FindObject("keep"), &kept);
}

TEST_F(SceneSwitch, LoadRequestedFromTheHandlerWaitsForTheNextFrame) {
    // This second handler asks for scene 2 while the loaded event of scene 1 is still being
    // raised. The request must not be served within that same frame.
    auto chain = world.sceneLoaded.Subscribe([this](engine::SceneHandle h) {
        if (h.buildIndex == 1) world.LoadScene(2);
    });
    world.LoadScene(1);
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"build 1", "loaded 1 scene1"}));
    Frames(1);
    EXPECT_EQ(events.back(), "loaded 2 scene2");
}

TEST_F(SceneSwitch, UnknownSceneIsAnErrorNotACrash) {
    // The source has scenes 0 to 2, so index 7 must neither reach the build step nor raise the
    // loaded event.
    world.LoadScene(7);
    Frames(1);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(world.loadedScene(), nullptr);
}

TEST_F(SceneSwitch, ReparentingMovesAnObjectToTheScene0fItsRootAndUnparentingLeavesIt) {
    world.LoadScene(0);
    Frames(1);
    auto& keeper = world.CreateGameObject("keeper");
    engine::DontDestroyOnLoad(keeper);
    auto& child = world.CreateGameObject("child");
    child.transform().SetParent(&keeper.transform());
    EXPECT_TRUE(child.scene()->isProcessScene());
    // Detaching does not send the child back to the loaded scene, which is why it outlives the
    // switch below.
    child.transform().SetParent(nullptr);
    EXPECT_TRUE(child.scene()->isProcessScene());
    world.LoadScene(1);
    Frames(1);
    EXPECT_EQ(world.FindObject("child"), &child);
}

}  // namespace
