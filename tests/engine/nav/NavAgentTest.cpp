/*
 * Runs navigation agents on a small level and checks their searches, movement and callbacks frame
 * by frame. The fixture builds the mesh and registers it with the world's NavSystem as "ground"; a
 * test then spawns an agent, gives it a destination and advances the frames. The agent subclass
 * records what the base class reports, so tests can tell a finished search from a reached target.
 * Door cuts are switched through NavCuts and affect an agent at its next search.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/trace/Trace.h"
#include "support/NavFixture.h"
#include "support/WorldFixture.h"

using engine::NavAgent;
using engine::Vec3;

namespace {

// Leaves out height, so an agent settling onto the floor does not count as having moved.
float HorizontalDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Update and OnPathComplete call the base first, because the agent's own work happens there; the
// recording then sees the state after it.
class RecordingAgent : public NavAgent {
public:
    std::vector<bool> completions;
    int reached = 0;
    int linkFrames = 0;

protected:
    void OnPathComplete(bool success) override {
        NavAgent::OnPathComplete(success);
        completions.push_back(success);
    }
    void OnTargetReached() override { ++reached; }
    void Update() override {
        NavAgent::Update();
        if (traversingOffMeshLink) ++linkFrames;
    }
};

class NavAgentTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        auto built = engine::NavMesh::Build(navtest::SmallLevel());
        ASSERT_TRUE(built) << built.error;
        world.Service<engine::NavSystem>().AddGraph("ground", std::shared_ptr<engine::NavMesh>(std::move(built.mesh)));
    }
    // With a synchronous search the path is there in the frame that asks for it; otherwise the
    // result comes one update later. Tests that count frames depend on this choice.
    RecordingAgent& Spawn(Vec3 at, bool synchronous = true) {
        auto& go = world.CreateGameObject("agent");
        go.transform().setPosition(at);
        auto& a = go.AddComponent<RecordingAgent>();
        a.synchronousSearch = synchronous;
        a.maxSpeed = 3.f;
        a.endReachedDistance = 0.3f;
        return a;
    }
    // Frames are 1/60 s long, and adding 0.5 rounds to the nearest whole count: 5 s is 300 frames.
    void RunSeconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
};

TEST_F(NavAgentTest, WalksToItsDestinationAndReportsTheTargetOncePerPath) {
    auto& a = Spawn(navtest::kWest);
    a.repathRate = 100.f;  // one path only
    a.destination = navtest::kEast;
    Frames(1);
    ASSERT_EQ(a.completions, std::vector<bool>{true});
    EXPECT_TRUE(a.hasPath());
    RunSeconds(5);  // 10 m at 3 m/s
    EXPECT_EQ(a.reached, 1);
    EXPECT_TRUE(a.reachedEndOfPath());
    EXPECT_TRUE(a.isOnLastPart());
    // The agent may stop 0.3 m short, its endReachedDistance; 0.05 m is left as tolerance.
    EXPECT_LT(Vec3::Distance(a.feetPosition(), navtest::kEast), 0.35f);
    EXPECT_LT(Vec3::Distance(a.transform().position(), a.feetPosition()), 1e-4f);
    RunSeconds(1);
    EXPECT_EQ(a.reached, 1) << "latched until the next path";

    // A new destination: a new path, the latch cleared, reached again.
    a.destination = navtest::kWest;
    // The search timer is at 100 s, so the second path can only come from the changed destination.
    RunSeconds(5);
    EXPECT_EQ(a.completions.size(), 2u);
    EXPECT_EQ(a.reached, 2);
}

TEST_F(NavAgentTest, SearchesAtTheNextUpdateAndEveryHalfSecondWhileAllowed) {
    auto& a = Spawn(navtest::kWest, /*synchronous=*/false);
    // Standing still keeps the target from being reached, so only the search timing is tested.
    a.canMove = false;
    a.destination = navtest::kEast;
    Frames(1);
    EXPECT_TRUE(a.pathPending());
    EXPECT_TRUE(a.completions.empty()) << "the result lands one update later";
    Frames(1);
    EXPECT_EQ(a.completions.size(), 1u);
    // The first search ran in frame 1 and this ends at frame 31, exactly 30 frames later. A search
    // started now still has its result pending, hence the count of 1 here and 2 after two more
    // frames.
    Frames(29);  // 0.5 s after the first search
    EXPECT_EQ(a.completions.size(), 1u);
    Frames(2);
    EXPECT_EQ(a.completions.size(), 2u);
    a.canSearch = false;
    RunSeconds(2);
    EXPECT_EQ(a.completions.size(), 2u);
    EXPECT_LT(HorizontalDistance(a.transform().position(), navtest::kWest), 1e-4f) << "canMove false: it stays";
}

TEST_F(NavAgentTest, StoppedOrNotAllowedToMoveItStaysAndReachesNothing) {
    for (int mode = 0; mode < 2; ++mode) {
        auto& a = Spawn(navtest::kWest);
        if (mode == 0) a.isStopped = true;
        else a.canMove = false;
        a.destination = navtest::kEast;
        RunSeconds(2);
        EXPECT_EQ(a.reached, 0) << mode;
        EXPECT_LT(HorizontalDistance(a.feetPosition(), navtest::kWest), 1e-4f) << mode;
        // The steering target lies ahead on the path, which proves that a path was found and the
        // agent is held back by its flag.
        EXPECT_GT(Vec3::Distance(a.steeringTarget(), navtest::kWest), 0.5f) << mode;
    }
}

TEST_F(NavAgentTest, ClosingTheDoorCutReroutesAWalkingAgentAtItsNextSearch) {
    auto& a = Spawn(navtest::kWest);
    a.destination = navtest::kEast;
    // Lets the agent take the short path through the door first, so that closing it forces a
    // change of route.
    Frames(1);
    engine::NavCuts::SetCut("door_a", true);
    bool wentNorth = false;
    // Gives up after 12 s, or 720 frames, so an agent that gets stuck fails the test instead of
    // hanging it.
    for (int i = 0; i < 60 * 12 && a.reached == 0; ++i) {
        Frames(1);
        wentNorth |= a.feetPosition().z > 6.5f;
        // It never walks through the closed door.
        EXPECT_FALSE(std::fabs(a.feetPosition().x) < 0.3f && std::fabs(a.feetPosition().z) < 1.f);
    }
    EXPECT_EQ(a.reached, 1);
    EXPECT_TRUE(wentNorth);
    const auto& lines = world.Service<engine::Trace>().lines();
    bool traced = false;
    for (const auto& l : lines) traced |= l["ev"] == "nav_cut" && l["name"] == "door_a" && l["on"] == true;
    EXPECT_TRUE(traced);
}

TEST_F(NavAgentTest, CutsOnBeforeAGraphArrivesApplyToIt) {
    engine::NavCuts::SetCut("door_a", true);
    auto built = engine::NavMesh::Build(navtest::SmallLevel());
    ASSERT_TRUE(built);
    // Ownership moves to the NavSystem on the next line. The raw pointer is kept to inspect the
    // mesh and to name the graph to remove; it must not be followed after the removal.
    auto* raw = built.mesh.get();
    world.Service<engine::NavSystem>().AddGraph("late", std::shared_ptr<engine::NavMesh>(std::move(built.mesh)));
    EXPECT_TRUE(raw->IsCutOn("door_a"));
    EXPECT_GT(raw->FindPath(navtest::kWest, navtest::kEast).Length(), 17.f);
    world.Service<engine::NavSystem>().RemoveGraph("late", raw);
    EXPECT_EQ(world.Service<engine::NavSystem>().graph("late"), nullptr);
}

TEST_F(NavAgentTest, ClimbsTheLadderLinkTraversingOnTheWay) {
    auto& a = Spawn(navtest::kBelowPlatform);
    a.repathRate = 100.f;
    a.destination = navtest::kPlatformTop;
    RunSeconds(6);
    EXPECT_EQ(a.reached, 1);
    // More than ten frames on the link mean that the agent climbs over time and does not jump to
    // the top.
    EXPECT_GT(a.linkFrames, 10);
    EXPECT_FALSE(a.traversingOffMeshLink);
    EXPECT_NEAR(a.feetPosition().y, 3.f, 0.3f);
}

TEST_F(NavAgentTest, AgentOffTheMeshOrWithoutAGraphFailsItsSearchAndStaysPut) {
    auto& off = Spawn({40, 0, 40});
    off.destination = navtest::kEast;
    auto& lost = Spawn(navtest::kWest);
    lost.graph = "no_such_graph";
    lost.destination = navtest::kEast;
    RunSeconds(1);
    for (auto* a : {&off, &lost}) {
        ASSERT_FALSE(a->completions.empty());
        EXPECT_FALSE(a->completions.front());
        EXPECT_FALSE(a->hasPath());
        EXPECT_EQ(a->reached, 0);
    }
    // Compared exactly: without a mesh below it the agent must not even fall.
    EXPECT_EQ(off.transform().position(), (Vec3{40, 0, 40}));
}

TEST_F(NavAgentTest, FallsOntoTheFloorUnderGravityAndTurnsTowardItsMotion) {
    auto& a = Spawn({-5, 3, 0});
    a.canMove = false;
    a.canSearch = false;
    // Ten frames are 1/6 s, in which a free fall at 9.81 m/s² covers about 0.14 m, far from the
    // floor 3 m below.
    Frames(10);
    EXPECT_GT(a.feetPosition().y, 0.5f) << "falling, not snapped";
    RunSeconds(2);
    EXPECT_NEAR(a.feetPosition().y, 0.f, 0.2f);

    a.canMove = true;
    a.canSearch = true;
    a.rotationSpeed = 90.f;
    a.destination = {-5, 0, -8};  // due south: yaw 180 from 0
    Frames(30);
    float yaw = a.transform().rotation().eulerAngles().y;
    // South is equally far by either turn, so the sign is dropped: a yaw of 315 becomes -45 and
    // then 45.
    EXPECT_NEAR(std::fabs(std::remainder(yaw, 360.f)), 45.f, 3.f) << "90 degrees per second for half a second";
}

}  // namespace
