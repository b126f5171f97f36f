// The neighbourhood's house door and the van's map: the locked door refuses, its key
// unlocks it, the map found inside solves the puzzle once, and on coming back the level
// shows the puzzle solved without a sound, a message or a second analytics event.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Actors/PlayerInteraction.h"
#include "Flow/GamePlayController.h"
#include "Flow/TransitionManager.h"
#include "World/OneDirectionDoor.h"
#include "World/PuzlesManager.h"
#include "app/HeadlessScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "support/GameRun.h"
#include "support/ProcessRun.h"

namespace {

const std::string kScript = std::string(NIVALOR_TEST_SCRIPTS) + "/open_locked_door_and_place_map.txt";

// What a player notices of the run, one word per line that matters here.
template <class Lines>
std::vector<std::string> Story(const Lines& lines) {
    std::vector<std::string> seen;
    for (const auto& l : lines) {
        const std::string ev = l["ev"];
        if (ev == "message") seen.push_back("message " + l["term"].template get<std::string>());
        if (ev == "hand" && l["state"] == "HELD") seen.push_back("held " + l["item"].template get<std::string>());
        if (ev == "sound" && (l["group"] == "unlock_padlock" || l["group"] == "put_map"))
            seen.push_back(l["group"].template get<std::string>());
        if (ev == "state" && l["component"] == "HouseDoor") seen.push_back("door " + l["value"].template get<std::string>());
        if (ev == "analytics" && l["name"] == "SolvePuzzle")
            seen.push_back("solved " + l["params"]["PuzzleName"].template get<std::string>());
        if (ev == "scene_loaded") seen.push_back("scene " + std::to_string(l["index"].template get<int>()));
    }
    return seen;
}

// True when `want` appears in `seen` in order (other lines may come between).
bool InOrder(const std::vector<std::string>& seen, const std::vector<std::string>& want) {
    size_t at = 0;
    for (const auto& s : seen)
        if (at < want.size() && s == want[at]) ++at;
    return at == want.size();
}

int Count(const std::vector<std::string>& seen, const std::string& what) {
    int n = 0;
    for (const auto& s : seen) n += s == what;
    return n;
}

TEST(DoorsAndPuzzle, TheBinaryOpensTheLockedDoorWithItsKeyAndSolvesThePuzzleOnce) {
    const auto run = testsupport::RunNivalor("--script " + kScript);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const auto seen = Story(run.trace);
    // The door is built locked (its state is traced as the scene is built, before it is
    // reported loaded).
    const std::vector<std::string> want = {
        "door CLOSED_WITH_KEY", "scene 3", "message message_locked_housedoor", "held LLAVE_CASA",
        "unlock_padlock", "door CLOSED",         "door OPENING",                     "door OPENED",
        "held MAP",      "solved COLOCAR_MAPA",  "put_map",                          "solved LEER_MAPA",
        "scene 5"};
    EXPECT_TRUE(InOrder(seen, want)) << testing::PrintToString(seen);
    EXPECT_EQ(Count(seen, "solved COLOCAR_MAPA"), 1);
    // Unlocking leaves the door shut: it opens only at the next tap.
    EXPECT_EQ(Count(seen, "door OPENING"), 1);
}

// The same run in-process, then back to the neighbourhood: the solved puzzle is replayed
// as it stands (the holder gone, the van's map shown), silently.
TEST(DoorsAndPuzzle, BackInTheNeighbourhoodThePuzzleIsShownSolvedSilently) {
    testsupport::GameRun run;
    std::string error;
    ASSERT_EQ(run.session().Run(app::LoadScript(kScript), &error), 0) << error;
    ASSERT_TRUE(run.world().loadedScene() && run.world().loadedScene()->buildIndex() == 5);
    const size_t before = run.trace().lines().size();

    game::GamePlayController::instance->OnNewLocationSelected(game::GameScene::BARRIO);
    ASSERT_TRUE(run.UntilScene(3, 60));
    run.Seconds(4.0);

    std::vector<nlohmann::ordered_json> after(run.trace().lines().begin() + static_cast<long>(before),
                                              run.trace().lines().end());
    const auto seen = Story(after);
    EXPECT_EQ(Count(seen, "solved COLOCAR_MAPA"), 0) << testing::PrintToString(seen);
    EXPECT_EQ(Count(seen, "put_map"), 0) << testing::PrintToString(seen);
    for (const auto& s : seen) EXPECT_EQ(s.rfind("message ", 0), std::string::npos) << s;
    EXPECT_TRUE(game::PuzlesManager::instance->IsCompleted(game::PuzleName::COLOCAR_MAPA));

    auto* holder = run.world().FindObject("MapHolder", true);
    auto* travelMap = run.world().FindObject("TravelMap", true);
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(travelMap, nullptr);
    EXPECT_FALSE(holder->activeInHierarchy());
    EXPECT_TRUE(travelMap->activeInHierarchy());
}

// The start room's back door opens from inside the room only: the interaction ray from
// either side of the real leaf, and the door's answer.
TEST(DoorsAndPuzzle, TheStartRoomsBackDoorOpensFromTheRoomSideOnly) {
    testsupport::GameRun run;
    ASSERT_TRUE(run.UntilScene(2));
    game::TransitionManager::instance->FadeOut(3, 0.1f);
    ASSERT_TRUE(run.UntilScene(3));
    run.Seconds(0.5);
    auto* object = run.world().FindObject("StartRoomBackDoor");
    ASSERT_NE(object, nullptr);
    auto* door = object->GetComponent<game::OneDirectionDoor>();
    auto* ray = game::PlayerInteraction::instance.get();
    ASSERT_TRUE(door && ray && ray->interactionOrigin.get());
    // Eyes in front of the leaf's middle, looking at it along x.
    auto tap = [&](float x, float yaw) {
        auto& eyes = *ray->interactionOrigin.get();
        eyes.setPosition({x, 1.6f, 19.4f});
        eyes.setRotation(engine::Quat::Euler({0.f, yaw, 0.f}));
        ray->CheckInteraction();
        ASSERT_TRUE(ray->lastInteractionHit && ray->lastInteractionHit->object.get() == object);
        door->Interact();
    };
    const size_t before = run.Lines("message").size();
    tap(-0.6f, -90.f);  // from the hall
    EXPECT_EQ(door->state.current(), game::ContainerState::CLOSED);
    const auto messages = run.Lines("message");
    ASSERT_EQ(messages.size(), before + 1);
    EXPECT_EQ(messages.back()["term"], "canenter_direction");

    tap(-2.4f, 90.f);  // from the room
    EXPECT_EQ(door->state.current(), game::ContainerState::OPENING);
    run.Seconds(1.5);  // open, then shut by itself with nobody in the way
    EXPECT_EQ(door->state.current(), game::ContainerState::CLOSED);
}

}  // namespace
