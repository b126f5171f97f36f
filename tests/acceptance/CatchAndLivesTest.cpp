// Catches through the real binary: the neighbourhood's catch costs nothing and wakes the
// player in the hut; every catch in the hut costs a life and shows the capture text with
// the lives left; once no life is left the next catch ends the run in the game-over scene.
// And the kept rig's ragdoll: an electric shot on its head knocks it out in the hut.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Actors/RodBehaviour.h"
#include "Actors/RodSceneController.h"
#include "Flow/TransitionManager.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/GameRun.h"
#include "support/ProcessRun.h"

namespace {

struct CatchRecord {
    std::string scene;  // where the catch happened
    int livesShown;     // the lives panel of the fade that follows it, -1 without one
    std::string text;   // that fade's overlay text
    int fadeTo;         // the scene that fade leads to
};

// Each catch with the first fade out after it.
std::vector<CatchRecord> Catches(const std::vector<nlohmann::json>& trace) {
    std::vector<CatchRecord> out;
    bool open = false;
    for (const auto& l : trace) {
        if (l["ev"] == "rod_catch") {
            out.push_back({l["scene"].get<std::string>(), -1, "", -1});
            open = true;
        } else if (open && l["ev"] == "fade" && l["dir"] == "out") {
            out.back().livesShown = l.contains("lives") ? l["lives"].get<int>() : -1;
            out.back().text = l["text"].is_string() ? l["text"].get<std::string>() : "";
            out.back().fadeTo = l["scene"].get<int>();
            open = false;
        }
    }
    return out;
}

testsupport::ProcessRun RunScript(const std::string& script) {
    return testsupport::RunNivalor(std::string("--seed 7 --script ") + NIVALOR_TEST_SCRIPTS + "/" + script);
}

TEST(CatchAndLives, EachCatchInTheHutCostsALifeInNormalAndTheFourthEndsTheRun) {
    const auto run = RunScript("catches_in_the_hut.txt");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const auto catches = Catches(run.trace);
    ASSERT_EQ(catches.size(), 5u);
    // The neighbourhood's catch is free: it reloads the neighbourhood behind the loading
    // text, with no lives panel, and the hut's first catch still leaves 2 of 3.
    EXPECT_EQ(catches[0].scene, "Barrio");
    EXPECT_EQ(catches[0].fadeTo, 3) << "a catch in the neighbourhood reloads it";
    EXPECT_EQ(catches[0].livesShown, -1);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(catches[i].scene, "Caseta") << i;
        EXPECT_EQ(catches[i].livesShown, 3 - i) << i;
        EXPECT_EQ(catches[i].fadeTo, 4) << "back to the hut after catch " << i;
        EXPECT_EQ(catches[i].text, catches[1].text) << "the capture text";
    }
    EXPECT_FALSE(catches[1].text.empty());
    EXPECT_NE(catches[1].text, catches[0].text);
    EXPECT_EQ(catches[4].scene, "Caseta");
    EXPECT_EQ(catches[4].fadeTo, 9) << "the fourth costly catch is a game over";
    EXPECT_EQ(catches[4].livesShown, -1);
    EXPECT_NE(catches[4].text, catches[1].text) << "the game-over text, not the capture text";
}

TEST(CatchAndLives, ExtremeHasOneLifeAndIsTheSameUnderTheSameSeed) {
    const auto first = RunScript("extreme_has_one_life.txt");
    ASSERT_EQ(first.exitCode, 0) << first.stderrText;
    const auto catches = Catches(first.trace);
    ASSERT_EQ(catches.size(), 3u);
    EXPECT_EQ(catches[0].fadeTo, 3) << "the neighbourhood's catch reloads it and costs none";
    EXPECT_EQ(catches[1].livesShown, 0) << "one life granted, the hut's first catch takes it";
    EXPECT_EQ(catches[1].fadeTo, 4);
    EXPECT_EQ(catches[2].fadeTo, 9);

    const auto again = RunScript("extreme_has_one_life.txt");
    ASSERT_EQ(again.exitCode, 0) << again.stderrText;
    auto frames = [](const testsupport::ProcessRun& r) {
        std::vector<long> out;
        for (const auto& l : r.trace)
            if (l["ev"] == "rod_catch" || (l["ev"] == "state" && l["component"] == "RodBehaviour"))
                out.push_back(l["frame"].get<long>());
        return out;
    };
    EXPECT_EQ(frames(first), frames(again)) << "the antagonist's states and catches fall on the same frames";
}

TEST(CatchAndLives, AnElectricShotOnTheRigsHeadKnocksItOutAndItStandsUpInTheYardWhereItFell) {
    testsupport::GameRun run;
    ASSERT_TRUE(run.UntilScene(2));
    game::TransitionManager::instance->FadeOut(4, 0.1f);
    ASSERT_TRUE(run.UntilScene(4));
    game::RodSceneController::instance->StartRodInNewScene();
    auto* rod = game::RodBehaviour::instance.get();
    ASSERT_NE(rod, nullptr);
    ASSERT_GE(rod->ragdollJoints.size(), 2u);
    run.Seconds(0.5);

    // A shot dropped onto the head from just above it.
    engine::GameObject* head = nullptr;
    for (auto& bone : rod->ragdollJoints)
        if (bone.head) head = &bone.rb->gameObject();
    ASSERT_NE(head, nullptr);
    auto& shot = run.world().CreateGameObject("Shot");
    shot.tag = "ElectricShoot";
    shot.transform().setPosition(head->transform().position() + engine::Vec3{0, 0.4f, 0});
    shot.AddComponent<engine::Rigidbody>().setVelocity({0, -4, 0});
    shot.AddComponent<engine::SphereCollider>().radius = 0.05f;
    run.Seconds(0.2);
    EXPECT_EQ(rod->state, game::RodState::DEAD) << "stunned standing";
    engine::Destroy(shot);
    run.Seconds(5);  // the stun's 3 s, then the bones fall
    for (auto& bone : rod->ragdollJoints) EXPECT_FALSE(bone.rb->isKinematic) << bone.rb->gameObject().name();
    const engine::Vec3 pelvis = rod->ragdollJoints.front().rb->transform().position();
    EXPECT_LT(pelvis.y, 0.5f) << "the first bone lies on the ground";

    run.Seconds(40);  // the first knock-out lasts the 40 s set at creation
    EXPECT_EQ(rod->state, game::RodState::IDLE);
    const engine::Vec3 at = rod->transform().position();
    EXPECT_LT(std::hypot(at.x - pelvis.x, at.z - pelvis.z), 0.05f) << "stands where its first bone lay";
    EXPECT_NEAR(at.y, 0.f, 0.15f);
    for (auto& bone : rod->ragdollJoints) EXPECT_TRUE(bone.rb->isKinematic);
}

}  // namespace
