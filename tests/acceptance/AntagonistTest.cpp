// The antagonist in the neighbourhood, through the binary and its driver scripts: it
// walks its zones, a noise draws it, it sees and chases the player until he is out of
// sight, and in GHOST mode it never sees him. Each script runs under a fixed seed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "support/ProcessRun.h"

namespace {

using nlohmann::json;

testsupport::ProcessRun RunScript(const std::string& name) {
    return testsupport::RunNivalor("--seed 7 --script " + std::string(NIVALOR_TEST_SCRIPTS) + "/" + name);
}

// The antagonist's states in order, each with the time it was entered.
struct StateChange {
    double t;
    std::string value;
};
std::vector<StateChange> RodStates(const std::vector<json>& trace) {
    std::vector<StateChange> out;
    for (const auto& l : trace)
        if (l["ev"] == "state" && l["component"] == "RodBehaviour") out.push_back({l["t"], l["value"]});
    return out;
}

std::vector<json> Events(const std::vector<json>& trace, const std::string& ev) {
    std::vector<json> out;
    for (const auto& l : trace)
        if (l["ev"] == ev) out.push_back(l);
    return out;
}

bool Entered(const std::vector<StateChange>& states, const std::string& value) {
    for (const auto& s : states)
        if (s.value == value) return true;
    return false;
}

TEST(Antagonist, WalksFromZoneToZoneWhileThePlayerStaysAtTheVanStop) {
    const auto run = RunScript("antagonist_patrol.txt");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const auto states = RodStates(run.trace);
    ASSERT_FALSE(states.empty()) << "entering the front garden starts the antagonist";
    EXPECT_EQ(states.front().value, "IDLE");
    // Every walk to a way point ends in the way point's own state.
    int arrivals = 0;
    for (size_t i = 0; i + 1 < states.size(); ++i)
        if (states[i].value == "RANDOM_WAY" && (states[i + 1].value == "IDLE" || states[i + 1].value == "SLEEP")) ++arrivals;
    EXPECT_GE(arrivals, 2);
    EXPECT_FALSE(Entered(states, "FOLLOWING_PLAYER")) << "the van stop is never watched";
    std::set<std::string> zones;
    for (const auto& z : Events(run.trace, "rod_zone")) zones.insert(z["zone"]);
    EXPECT_GE(zones.size(), 2u);
    for (const auto& wp : Events(run.trace, "rod_waypoint")) {
        EXPECT_NE(wp["zone"], "ZoneVanStop") << "a start room is never walked to";
        EXPECT_NE(wp["zone"], "ZoneStartRoom");
    }
    EXPECT_TRUE(Events(run.trace, "rod_catch").empty());
}

TEST(Antagonist, HearsTheDroppedShovelSeesThePlayerAndGivesUpOnceHeIsOutOfSight) {
    const auto run = RunScript("antagonist_sight_and_chase.txt");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const auto heard = Events(run.trace, "rod_heard");
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front()["radius"], 5.0) << "a dropped item's noise radius";
    const auto states = RodStates(run.trace);
    double chaseStart = -1, chaseEnd = -1;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].value == "FOLLOWING_PLAYER" && chaseStart < 0) {
            chaseStart = states[i].t;
            ASSERT_LT(i + 1, states.size()) << "the chase ends";
            chaseEnd = states[i + 1].t;
            // Out of sight after the grace period: where he was last seen, or idle once he is
            // at the van stop, which it does not watch.
            EXPECT_TRUE(states[i + 1].value == "FOLLOWING_LAST_SEEN_POSITION" || states[i + 1].value == "IDLE")
                << states[i + 1].value;
        }
    ASSERT_GE(chaseStart, 0) << "it saw him";
    EXPECT_LT(heard.front()["t"].get<double>(), chaseStart) << "the noise turned it toward him";
    // The chase music starts with mutual sight and stops on the eleventh second without it.
    double musicStart = -1, musicEnd = -1;
    for (const auto& m : Events(run.trace, "music")) {
        if (m["playlist"] == "Chase" && musicStart < 0) musicStart = m["t"];
        if (musicStart >= 0 && m["playlist"] == "Game" && musicEnd < 0) musicEnd = m["t"];
    }
    ASSERT_GE(musicStart, 0);
    ASSERT_GE(musicEnd, 0) << "the chase music ends";
    EXPECT_GT(musicEnd - chaseEnd, 10.0);
    EXPECT_TRUE(Events(run.trace, "rod_catch").empty());
}

TEST(Antagonist, TheHouseDoorOpenedWithinItsRadiusDrawsIt) {
    const auto run = RunScript("antagonist_door_noise.txt");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const auto heard = Events(run.trace, "rod_heard");
    ASSERT_FALSE(heard.empty());
    const json& door = heard.front();
    EXPECT_EQ(door["tag"], "Door");
    EXPECT_EQ(door["radius"], 2.5) << "an openable's noise radius";
    EXPECT_EQ(door["x"], 1.0);
    EXPECT_EQ(door["z"], 11.0) << "at the house door";
    // Heard at once: the walk to the noise starts in the same frame.
    bool drawn = false;
    for (const auto& s : RodStates(run.trace))
        drawn = drawn || (s.value == "FOLLOWING_LAST_HEARD_POSITION" && s.t == door["t"].get<double>());
    EXPECT_TRUE(drawn);
    // It finds him at the door: the catch names the level it happens in.
    const auto catches = Events(run.trace, "rod_catch");
    ASSERT_FALSE(catches.empty());
    EXPECT_EQ(catches.front()["scene"], "Barrio");
}

TEST(Antagonist, InGhostModeComesToTheNoiseAndNeverSeesThePlayer) {
    const auto run = RunScript("antagonist_ghost.txt");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_FALSE(Events(run.trace, "rod_heard").empty()) << "a ghost run's antagonist still hears";
    const auto states = RodStates(run.trace);
    EXPECT_TRUE(Entered(states, "FOLLOWING_LAST_HEARD_POSITION"));
    EXPECT_TRUE(Entered(states, "LOOKING_AROUND")) << "it reached the noise, facing the player";
    EXPECT_FALSE(Entered(states, "FOLLOWING_PLAYER"));
    for (const auto& m : Events(run.trace, "music")) EXPECT_NE(m["playlist"], "Chase");
}

}  // namespace
