// The player in the neighbourhood: walk to an item, take it, throw it down, leave the
// level and come back to find it where it fell.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Actors/PlayerController.h"
#include "Flow/GamePlayController.h"
#include "Flow/TransitionManager.h"
#include "Flow/UIEventsManager.h"
#include "World/InteractableItemsManager.h"
#include "World/PuzleItemBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "support/GameRun.h"

namespace {

namespace fs = std::filesystem;

// Checks carrying an item in two ways. The trace tests run a script in a child process, boil its
// events down to short strings and look for the wanted steps in order. The fixture test steps the
// game in its own process, feeding virtual input and UI clicks and reading positions from live
// objects. There the order matters: reach the menu, travel to the level, wait until the player can
// move, and only then send input.
std::vector<nlohmann::json> RunScript(const std::string& name) {
    const fs::path dir = testsupport::FreshDataDir();
    const fs::path trace = dir / "trace.jsonl";
    const std::string cmd = std::string(NIVALOR_BINARY) + " --headless --data-dir " + (dir / "data").string() +
                            " --trace " + trace.string() + " --script " + NIVALOR_TEST_SCRIPTS + "/" + name +
                            " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. After a failed run the lines read so far still go back to the caller.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    std::vector<nlohmann::json> lines;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    fs::remove_all(dir);
    return lines;
}

TEST(CarryItem, TheDriverWalksToTheShovelTakesItAndThrowsItDown) {
    const auto lines = RunScript("take_and_throw_item.txt");
    std::vector<std::string> seen;
    for (const auto& l : lines) {
        if (l["ev"] == "sound" && l["group"] == "grab_item") seen.push_back("grab_item");
        if (l["ev"] == "hand") seen.push_back("hand " + l["state"].get<std::string>());
        if (l["ev"] == "ray_target" && l["object"] == "PuzleItem_Shovel") seen.push_back("target shovel");
    }
    // Looking at the shovel, taking it (the glide, then held), dropping it.
    const std::vector<std::string> want = {"target shovel", "grab_item", "hand GLIDING", "hand HELD", "hand EMPTY"};
    size_t at = 0;
    // Matches want as an ordered subsequence: at advances only on the next wanted step and other
    // events are passed over. Seeing "target shovel", "target shovel", "grab_item" moves it to 1,
    // leaves it at 1, then moves it to 2.
    for (const auto& s : seen)
        if (at < want.size() && s == want[at]) ++at;
    EXPECT_EQ(at, want.size()) << testing::PrintToString(seen);
}

TEST(CarryItem, TheDriverTravelsByTheVansMapsAndFindsTheDroppedItemWhereItFell) {
    const auto lines = RunScript("leave_and_return_with_item.txt");
    // The path a player sees, in order: the shovel taken in the neighbourhood, the map
    // window opened from the van, the shovel still in hand in the new quarter, dropped
    // there, left lying when the level is left, and shown there again on return.
    std::vector<std::string> seen;
    // Empty until the matching event is seen, so "never happened" differs from a position at the
    // origin.
    std::optional<nlohmann::json> left, placedOnReturn;
    int lastScene = -1;
    for (const auto& l : lines) {
        const std::string ev = l["ev"];
        if (ev == "sound" && l["group"] == "grab_item") seen.push_back("grab_item");
        if (ev == "hand") seen.push_back("hand " + l["state"].get<std::string>());
        // Only the opening counts; the event for hiding the window has the same name.
        if (ev == "window" && l["name"] == "MapWindow" && l["shown"] == true) seen.push_back("map");
        if (ev == "scene_loaded") {
            lastScene = l["index"];
            seen.push_back("scene " + std::to_string(lastScene));
        }
        if (ev == "item_left" && l["item"] == "PALA") {
            seen.push_back("left " + l["scene"].get<std::string>());
            left = l["position"];
        }
        // Counts a placement only in scene 5 and only after the item was left behind, so an
        // earlier placement cannot pass for the one on return. A later match overwrites the
        // position.
        if (ev == "item_placed" && l["item"] == "PALA" && lastScene == 5 && left) {
            seen.push_back("placed " + l["scene"].get<std::string>());
            placedOnReturn = l["position"];
        }
    }
    const std::vector<std::string> want = {"scene 3",    "grab_item",  "hand HELD",        "map",
                                           "hand TRAVELLING", "scene 5", "hand HELD",      "hand EMPTY",
                                           "map",        "left BARRIONUEVO", "scene 6",    "map",
                                           "scene 5",    "placed BARRIONUEVO"};
    size_t at = 0;
    for (const auto& s : seen)
        if (at < want.size() && s == want[at]) ++at;
    ASSERT_EQ(at, want.size()) << testing::PrintToString(seen);
    ASSERT_TRUE(left && placedOnReturn);
    EXPECT_LT((*left)[1].get<double>(), 0.5);  // on the ground, not in the hand
    // Compares x, y and z in turn; the index in the message tells which axis is off.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR((*placedOnReturn)[i].get<double>(), (*left)[i].get<double>(), 1e-4) << i;
    EXPECT_EQ(lines.back()["ev"], "run_end");
    // "quit" shows that the run was ended on request, not by reaching the end of the script, which
    // gives "script_end".
    EXPECT_EQ(lines.back()["reason"], "quit");
}

class Neighbourhood : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so each one starts with its own game.
    testsupport::GameRun run;
    engine::VirtualInput& input() { return run.world().Service<engine::VirtualInput>(); }
    // A failed ASSERT here returns from this helper only and the test body goes on, so callers
    // check what they need afterwards.
    void Travel(int scene) {
        game::TransitionManager::instance->FadeOut(scene, 0.1f);
        ASSERT_TRUE(run.UntilScene(scene));
    }
    // Leaves the level by the travel map, as the map window's choice does.
    void TravelByMap(game::GameScene to) {
        game::GamePlayController::instance->OnNewLocationSelected(to);
        // Scene indices lie two above the enum's values: a value of 1 waits for scene 3.
        ASSERT_TRUE(run.UntilScene(static_cast<int>(to) + 2, 60));
    }
    void Click(const char* key) { game::UIEventsManager::instance->OnClickedUI(key, nullptr, ""); }
    // Searches the events of one kind from index from onwards. Passing a count taken earlier skips
    // the events already there, and a start past the end gives false. Each searched event must
    // have the field, since a const JSON object cannot be indexed by a missing key.
    bool Traced(const char* ev, const char* field, const std::string& value, size_t from) {
        const auto lines = run.Lines(ev);
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i][field] == value) return true;
        return false;
    }
};

TEST_F(Neighbourhood, AThrownItemIsWhereItFellWhenThePlayerComesBack) {
    ASSERT_TRUE(run.UntilScene(2));
    Travel(3);  // from the menu: a new run
    auto* player = game::PlayerController::instance.get();
    ASSERT_NE(player, nullptr);
    // Input waits for this flag, so the one-second walk below is not spent while the player is
    // still held.
    ASSERT_TRUE(run.StepUntil([&] { return player->canMove; }, 10));

    input().SetJoystick(0.f, 1.f);
    run.Seconds(1.0);
    input().SetJoystick(0.f, 0.f);
    input().AddLook(0.f, -200.f);
    // The click waits until the trace names the shovel as the ray's target.
    ASSERT_TRUE(run.StepUntil([&] { return Traced("ray_target", "object", "PuzleItem_Shovel", 0); }, 3));
    Click("interact_clickbutton");
    ASSERT_TRUE(run.StepUntil([&] { return player->handState() == game::HandState::HELD; }, 2));
    EXPECT_TRUE(Traced("sound", "group", "grab_item", 0));

    // Takes back half of the earlier look: -200 and then +100 leaves -100.
    input().AddLook(0.f, 100.f);
    run.Seconds(0.5);
    Click("drop_clickbutton");
    // No frame is stepped after the click, so the hand must be empty as soon as the call returns.
    EXPECT_EQ(player->handState(), game::HandState::EMPTY);
    // Gives the item time to come to rest; a position read in mid-fall would be useless for the
    // comparison after the return.
    run.Seconds(3.0);
    auto* shovel = game::InteractableItemsManager::instance->GetPuzleItem(game::PuzleItemName::PALA);
    ASSERT_NE(shovel, nullptr);
    const engine::Vec3 fell = shovel->transform().position();
    EXPECT_LT(fell.y, 0.5f);  // on the ground, off the bench

    TravelByMap(game::GameScene::CASETA);
    // The same pointer is used across both journeys: the object must outlive the level change and
    // merely be inactive meanwhile.
    EXPECT_FALSE(shovel->gameObject().activeInHierarchy());
    // Taken before the return journey, so that only placements from here on count. With two events
    // so far, the search starts at index 2.
    const size_t placed = run.Lines("item_placed").size();
    TravelByMap(game::GameScene::BARRIO);
    run.Seconds(0.5);
    ASSERT_TRUE(shovel->gameObject().activeInHierarchy());
    const engine::Vec3 back = shovel->transform().position();
    EXPECT_NEAR(back.x, fell.x, 1e-3f);
    EXPECT_NEAR(back.y, fell.y, 1e-3f);
    EXPECT_NEAR(back.z, fell.z, 1e-3f);
    EXPECT_TRUE(Traced("item_placed", "item", "PALA", placed));
}

}  // namespace
