// Bad placement data met when a level starts: the antagonist logs one line and stays
// parked instead of standing where it can never walk; a way point naming a state the
// antagonist cannot take on arrival is taken as IDLE.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Actors/RodBehaviour.h"
#include "Actors/RodSceneController.h"
#include "Actors/WaypointBehaviour.h"
#include "Actors/WayPointsZoneBehaviour.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavGraph.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/BoxCollider.h"
#include "support/NavFixture.h"
#include "support/WorldFixture.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// Sets up a level with one zone in which the antagonist can start correctly; a test then breaks
// one thing, or nothing, and triggers the start itself. Error lines are collected so that tests
// can count them as well as read them.
class RodPlacement : public testsupport::WorldTest {
protected:
    std::vector<std::string> errors;
    // Declared after errors because members are initialised in declaration order: the callback
    // writes into that vector, so it must exist before the sink is registered.
    int sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    // The destructor body runs before the members are destroyed, so the callback is gone while the
    // vector it captured through this is still alive.
    ~RodPlacement() override { engine::Log::RemoveSink(sink); }

    game::RodSceneController* scene = nullptr;
    game::WayPointsZoneBehaviour* zone = nullptr;
    GameObject* start = nullptr;
    game::RodBehaviour* rod = nullptr;

    void SetUp() override {
        auto built = engine::NavMesh::Build(navtest::SmallLevel());
        ASSERT_TRUE(built) << built.error;
        world.Service<engine::NavSystem>().AddGraph("ground", std::shared_ptr<engine::NavMesh>(std::move(built.mesh)));
        scene = &GameObject::Create("RodScene").AddComponent<game::RodSceneController>();
        auto& z = GameObject::Create("ZoneWest");
        z.transform().setPosition({-5, 1, 0});
        auto& box = z.AddComponent<engine::BoxCollider>();
        // Centred on the object at (-5, 1, 0), this spans x -10 to 0, y -0.5 to 2.5 and z -10 to
        // 10. The start point at (-5, 0, -4) is therefore inside, and the bad cases below are
        // chosen against these limits.
        box.size = {10, 3, 20};
        box.isTrigger = true;
        zone = &z.AddComponent<game::WayPointsZoneBehaviour>();
        auto& wp = GameObject::Create("ZoneWestPoint");
        wp.transform().SetParent(&z.transform());
        wp.transform().setPosition({-5, 0, 5});
        wp.AddComponent<game::WaypointBehaviour>();
        start = &GameObject::Create("RodStart");
        start->transform().setPosition({-5, 0, -4});
        scene->startPositions = {start};
        scene->startZone = zone;
        rod = &GameObject::Create("Rod").AddComponent<game::RodBehaviour>();
        // One frame lets the new components wake and start. Whatever they log while doing so is
        // dropped on the next line, so a test counts just the lines its own steps cause.
        Frames(1);
        errors.clear();
    }
};

// One way to break the fixture's level. The spoil member is a plain function pointer, so it
// accepts only lambdas without captures; what they need comes in as arguments.
struct BadPlacement {
    // Becomes part of the generated test name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* what;
    void (*spoil)(engine::World& world, GameObject& start);
    const char* says;
};

// Each row breaks one rule and leaves the others intact, since the test demands a single line.
// Lifting the start to y 2 keeps it below the zone's top at 2.5, so just the mesh rule applies;
// moving it to x 5 takes it past the zone's edge at x 0.
const BadPlacement kBadPlacements[] = {
    {"NoGraph",
     [](engine::World& world, GameObject&) {
         auto& nav = world.Service<engine::NavSystem>();
         // Removal takes the graph as well as its name, so the registered one is looked up first.
         nav.RemoveGraph("ground", nav.graph("ground"));
     },
     "no navigation graph"},
    {"StartOffTheMesh", [](engine::World&, GameObject& start) { start.transform().setPosition({-5, 2, -4}); },
     "RodStart lies off the navigation mesh"},
    {"StartOutsideItsZone", [](engine::World&, GameObject& start) { start.transform().setPosition({5, 0, 4}); },
     "RodStart lies outside the start zone ZoneWest"},
};

class RodBadPlacement : public RodPlacement, public ::testing::WithParamInterface<BadPlacement> {};

TEST_P(RodBadPlacement, LeavesTheAntagonistParkedWithOneLine) {
    GetParam().spoil(world, *start);
    scene->StartRodInNewScene();
    EXPECT_FALSE(rod->gameObject().activeSelf());
    // Fatal on purpose: the checks below read errors[0], which does not exist when nothing was
    // logged.
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("RodScene"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().says), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(Cases, RodBadPlacement, ::testing::ValuesIn(kBadPlacements),
                         [](const auto& info) { return std::string(info.param.what); });

// The counterpart of the bad cases: the same fixture left unspoiled must start, which shows that
// the parking above comes from the spoiled data and not from the setup.
TEST_F(RodPlacement, AGoodPlacementStartsTheAntagonistIdleInItsZone) {
    scene->StartRodInNewScene();
    EXPECT_TRUE(rod->gameObject().activeSelf());
    EXPECT_EQ(rod->state, game::RodState::IDLE);
    EXPECT_EQ(rod->currentZone.get(), zone);
    EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
}

TEST_F(RodPlacement, AWayPointNamingAStateTheAntagonistCannotTakeOnArrivalIsTakenAsIdle) {
    for (auto bad : {game::RodState::ATTACK, game::RodState::RANDOM_WAY, game::RodState::FOLLOWING_PLAYER}) {
        auto& o = GameObject::Create("BadPoint");
        // The object is switched off before the component is added so that waking waits for
        // SetActive(true). Otherwise the component would wake with its default state, before the
        // bad one is assigned.
        o.SetActive(false);
        auto& wp = o.AddComponent<game::WaypointBehaviour>();
        wp.state = bad;
        o.SetActive(true);  // wakes
        EXPECT_EQ(wp.state, game::RodState::IDLE);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("BadPoint"), std::string::npos) << errors[0];
        // Emptied in each round so that the next state is again held to exactly one line.
        errors.clear();
    }
    auto& o = GameObject::Create("Bed");
    o.SetActive(false);
    auto& bed = o.AddComponent<game::WaypointBehaviour>();
    // SLEEP is a valid arrival state, so the same wake-up has to leave it untouched and log
    // nothing.
    bed.state = game::RodState::SLEEP;
    o.SetActive(true);
    EXPECT_EQ(bed.state, game::RodState::SLEEP);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
