// The antagonist's scene rules at `--check-scenes`: one small level file, clean, then
// with one fault at a time; each fault is one line naming the file and the object.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/reflect/SceneLoader.h"
#include "support/GameRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Builds one object entry, using the id as its name too. The children key is written only when
// there are some, so a plain object has no such key at all.
json Object(const std::string& id, json position, json components, json children = json::array()) {
    json o = {{"id", id}, {"name", id}, {"transform", {{"position", position}}}, {"components", components}};
    if (!children.empty()) o["children"] = children;
    return o;
}
json Box(json size, bool trigger) { return {{"type", "BoxCollider"}, {"fields", {{"size", size}, {"isTrigger", trigger}}}}; }
// The form in which a field points at another object: its id under "ref", not the object's
// contents.
json Ref(const std::string& id) { return {{"ref", id}}; }

// A 20 × 20 m floor with a navigation graph, a start zone holding the antagonist's and
// the player's start points and a way point, and a ladder up a 3-m block.
json Level() {
    // The state sits in the first component's fields, and the fault cases reach it as
    // components[0], so this component has to stay first.
    json wp = Object("wp", {1, -1, 1}, {{{"type", "WaypointBehaviour"}, {"fields", {{"state", "IDLE"}}}}});
    // The coordinates fit together. The floor's top is at y 0 (-0.5 + 0.5) and the block spans x 5
    // to 7 with its top at y 3. The zone covers -5 to 5 in x and z and -0.5 to 2.5 in y, so both
    // starts lie inside. The ladder volume spans x 4 to 5, which holds the bottom point at 4.1,
    // while the top point at 5.4 stands on the block.
    return {
        {"format", 1},
        {"index", 3},
        {"name", "Checked"},
        {"objects",
         {Object("floor", {0, -0.5, 0}, {Box({20, 1, 20}, false)}),
          Object("block", {6, 1.5, 6}, {Box({2, 3, 2}, false)}),
          Object("nav", {0, 0, 0}, {{{"type", "NavGraph"}}}),
          Object("zone", {0, 1, 0}, {Box({10, 3, 10}, true), {{"type", "WayPointsZoneBehaviour"}}}, {wp}),
          Object("rodStart", {-2, 0, -2}, json::array()),
          Object("playerStart", {2, 1, -2}, {{{"type", "PlayerSceneController"},
                                              {"fields", {{"startPosition", Ref("playerStart")}, {"startZone", Ref("zone")}}}}}),
          Object("rodScene", {0, 0, 0},
                 {{{"type", "RodSceneController"},
                   {"fields", {{"startPositions", {Ref("rodStart")}}, {"startZone", Ref("zone")}}}}}),
          Object("ladder", {4.5, 1.5, 6},
                 {Box({1, 3.5, 1.2}, true),
                  {{"type", "LadderTriggerBehaviour"}},
                  {{"type", "NavLadderLink"},
                   {"fields", {{"start", Ref("ladderBottom")}, {"end", Ref("ladderTop")}, {"size", {1, 3.5, 1.2}}}}}}),
          Object("ladderBottom", {4.1, 0, 6}, json::array()),
          Object("ladderTop", {5.4, 3, 6}, json::array())}}};
}

// Looks through the top-level objects and one level of children, which is as deep as Level()
// nests. The result refers into doc, so assigning through it edits the document, and doc must
// outlive it.
json& Find(json& doc, const std::string& id) {
    for (json& o : doc["objects"]) {
        if (o["id"] == id) return o;
        // The key is tested first because operator[] on a mutable json object inserts a null entry
        // for a missing key, so a mere search would alter the level.
        if (o.contains("children"))
            for (json& c : o["children"])
                if (c["id"] == id) return c;
    }
    // A mistyped id stops the test here instead of leaving the level unspoiled.
    throw std::runtime_error("no object " + id);
}

// Gives each test its own data directory and collects the error lines. Tests edit the document
// from Level() in memory and hand it to Check, which takes it through a real file.
class RodSceneChecks : public ::testing::Test {
protected:
    fs::path dir = testsupport::FreshDataDir();
    std::vector<std::string> errors;
    int sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    ~RodSceneChecks() override {
        // The sink goes first, while the vector it writes to still exists.
        engine::Log::RemoveSink(sink);
        fs::remove_all(dir);
    }
    // Writes the document as the directory's level and returns the checker's result: the tests
    // expect 0 for a sound level and 1 for a level with one fault.
    int Check(const json& doc) {
        fs::create_directories(dir / "scenes");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the checker opens the file. The fixed name means a later call overwrites the
        // earlier level instead of adding a second one.
        std::ofstream(dir / "scenes" / "03-Checked.json") << doc.dump(2);
        // Drops the lines of an earlier call, as the fault test calls this once per case.
        errors.clear();
        return engine::CheckScenes(dir);
    }
};

TEST_F(RodSceneChecks, TheCleanLevelPasses) { EXPECT_EQ(Check(Level()), 0) << testing::PrintToString(errors); }

TEST_F(RodSceneChecks, EachFaultIsOneLineNamingTheFileAndTheObject) {
    struct Case {
        const char* what;
        std::function<void(json&)> spoil;
        // For a misplaced antagonist start this is the controller that refers to the point,
        // "rodScene", not the point that was moved.
        const char* object;  // the id the line names
        const char* says;
    };
    // Each edit breaks one rule while keeping the others. The start moved to (8, 0, -8) is outside
    // the zone but still over the floor, which reaches 10 m each way; the start lifted to y 1.4
    // leaves the mesh but stays below the zone's top at 2.5. Moving the ladder to x -6 takes its
    // volume away from the end points, which stay where they were.
    const Case cases[] = {
        {"a way point naming ATTACK", [](json& d) { Find(d, "wp")["components"][0]["fields"]["state"] = "ATTACK"; }, "wp",
         "WaypointBehaviour.state ATTACK"},
        {"a way point naming RANDOM_WAY", [](json& d) { Find(d, "wp")["components"][0]["fields"]["state"] = "RANDOM_WAY"; },
         "wp", "RANDOM_WAY"},
        {"a way point naming a chase", [](json& d) {
             Find(d, "wp")["components"][0]["fields"]["state"] = "FOLLOWING_LAST_HEARD_POSITION";
         }, "wp", "FOLLOWING_LAST_HEARD_POSITION"},
        {"a zone without way points", [](json& d) { Find(d, "zone").erase("children"); }, "zone", "without way points"},
        {"the antagonist's start outside its zone", [](json& d) { Find(d, "rodStart")["transform"]["position"] = {8, 0, -8}; },
         "rodScene", "start position 'rodStart' lies outside its start zone 'zone'"},
        {"the player's start outside his zone", [](json& d) { Find(d, "playerStart")["transform"]["position"] = {8, 1, 8}; },
         "playerStart", "lies outside its start zone"},
        {"the antagonist's start off the mesh", [](json& d) { Find(d, "rodStart")["transform"]["position"] = {-2, 1.4, -2}; },
         "rodScene", "off the navigation mesh"},
        {"a ladder link outside every ladder volume",
         [](json& d) { Find(d, "ladder")["transform"]["position"] = {-6, 1.5, 6}; }, "ladder", "outside every ladder volume"},
        {"walkable geometry that yields no mesh", [](json& d) {
             // Both solid boxes have to go, as the rest of the level's boxes are triggers. The
             // start points then have no mesh under them either, yet a single line is expected:
             // the missing mesh must not bring follow-on complaints about them.
             Find(d, "floor")["components"] = json::array();
             Find(d, "block")["components"] = json::array();
         }, "nav", "yields no navigation mesh"},
    };
    for (const Case& c : cases) {
        // A fresh document for each case, so that faults do not add up.
        json doc = Level();
        c.spoil(doc);
        EXPECT_EQ(Check(doc), 1) << c.what << ": " << testing::PrintToString(errors);
        // The checks below read errors[0] and describe a single line, so a case with another
        // number of lines goes no further.
        if (errors.size() != 1) continue;
        const std::string& line = errors[0];
        EXPECT_NE(line.find("03-Checked.json"), std::string::npos) << c.what << ": " << line;
        // The quotes are part of the search, so an id that merely occurs inside a longer word does
        // not count.
        EXPECT_NE(line.find(std::string("'") + c.object + "'"), std::string::npos) << c.what << ": " << line;
        EXPECT_NE(line.find(c.says), std::string::npos) << c.what << ": " << line;
    }
}

TEST_F(RodSceneChecks, ASleepingPointIsAWayPointLikeAnyOther) {
    json doc = Level();
    Find(doc, "wp")["components"][0]["fields"]["state"] = "SLEEP";
    EXPECT_EQ(Check(doc), 0) << testing::PrintToString(errors);
}

}  // namespace
