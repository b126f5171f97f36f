// The puzzle record: per-scene completion, the first-solution event, zones, per-run draws.
#include <gtest/gtest.h>

#include <set>

#include "Flow/TransitionManager.h"
#include "World/PuzlesManager.h"
#include "support/GameRun.h"

using game::GameScene;
using game::PuzleName;
using game::PuzlesManager;
using testsupport::GameRun;

namespace {

class PuzlesManagerTest : public ::testing::Test {
protected:
    GameRun run;
    void SetUp() override { ASSERT_TRUE(run.UntilScene(2)); }
    PuzlesManager& puzles() { return *PuzlesManager::instance; }
    void GoToLevel(int scene) {
        game::TransitionManager::instance->FadeOut(scene, 0.1f);
        ASSERT_TRUE(run.UntilScene(scene, 20));
    }
    int SolveEvents(std::string_view puzzle) {
        int n = 0;
        for (const auto& l : run.Lines("analytics"))
            if (l["name"] == "SolvePuzzle" && l["params"]["PuzzleName"] == puzzle) ++n;
        return n;
    }
};

TEST_F(PuzlesManagerTest, FirstSolutionIsSentOnceAndReplaysStaySilent) {
    GoToLevel(3);
    puzles().OnCompletePuzle(PuzleName::ROMPER_CERRADURA_FURGO);
    puzles().OnCompletePuzle(PuzleName::ROMPER_CERRADURA_FURGO);
    run.Frames(1);
    EXPECT_EQ(SolveEvents("ROMPER_CERRADURA_FURGO"), 1);
    EXPECT_TRUE(puzles().IsCompleted(PuzleName::ROMPER_CERRADURA_FURGO));
    // A puzzle of another scene is not found from here: a warning, nothing marked.
    puzles().OnCompletePuzle(PuzleName::CAMBIAR_VIAS);
    run.Frames(1);
    EXPECT_FALSE(puzles().IsCompleted(PuzleName::CAMBIAR_VIAS));
    EXPECT_EQ(SolveEvents("CAMBIAR_VIAS"), 0);
    // A new run reopens every record and sends the event again.
    puzles().OnStartGame();
    EXPECT_FALSE(puzles().IsCompleted(PuzleName::ROMPER_CERRADURA_FURGO));
    puzles().OnCompletePuzle(PuzleName::ROMPER_CERRADURA_FURGO);
    run.Frames(1);
    EXPECT_EQ(SolveEvents("ROMPER_CERRADURA_FURGO"), 2);
}

TEST_F(PuzlesManagerTest, ANameSolvedInItsSecondSceneReadsAsSolvedThere) {
    // The map is read in every level: solving it in the hut marks only the hut's record.
    GoToLevel(4);
    puzles().OnCompletePuzle(PuzleName::LEER_MAPA);
    EXPECT_TRUE(puzles().IsCompleted(PuzleName::LEER_MAPA));
    ASSERT_NE(puzles().GetPuzleData(PuzleName::LEER_MAPA), nullptr);
    EXPECT_EQ(puzles().GetPuzleData(PuzleName::LEER_MAPA)->scene, GameScene::BARRIO);
    EXPECT_FALSE(puzles().GetPuzleData(PuzleName::LEER_MAPA)->completed);
    GoToLevel(3);
    EXPECT_FALSE(puzles().IsCompleted(PuzleName::LEER_MAPA));
    // No record at all: false, and a lookup finds nothing.
    EXPECT_FALSE(puzles().IsCompleted(PuzleName::NONE));
    EXPECT_EQ(puzles().GetPuzleData(PuzleName::NONE), nullptr);
}

TEST_F(PuzlesManagerTest, ZonesTrackTheOpenPuzzleTheyHold) {
    GoToLevel(3);
    puzles().OnEnterPuzleTrigger(PuzleName::ACCEDER_BARRIO);
    EXPECT_EQ(puzles().playerNearPuzle, PuzleName::ACCEDER_BARRIO);
    // Solved while inside: leaving changes nothing, the solved name stays.
    puzles().OnCompletePuzle(PuzleName::ACCEDER_BARRIO);
    puzles().OnLeavePuzleTrigger(PuzleName::ACCEDER_BARRIO);
    EXPECT_EQ(puzles().playerNearPuzle, PuzleName::ACCEDER_BARRIO);
    // A solved puzzle's zone is ignored; an open one's leave clears the name.
    puzles().OnEnterPuzleTrigger(PuzleName::ACCEDER_BARRIO);
    EXPECT_EQ(puzles().playerNearPuzle, PuzleName::ACCEDER_BARRIO);
    puzles().OnEnterPuzleTrigger(PuzleName::USAR_EASTEREGG_FRIGO);
    EXPECT_EQ(puzles().playerNearPuzle, PuzleName::USAR_EASTEREGG_FRIGO);
    puzles().OnLeavePuzleTrigger(PuzleName::USAR_EASTEREGG_FRIGO);
    EXPECT_EQ(puzles().playerNearPuzle, PuzleName::NONE);
}

TEST_F(PuzlesManagerTest, PerRunDrawsStayInRangeWithDistinctDigits) {
    std::set<std::string> codes;
    std::set<int> holes;
    for (int i = 0; i < 200; ++i) {
        puzles().OnStartGame();
        const std::string& code = puzles().viasNumber;
        ASSERT_EQ(code.size(), 3u);
        EXPECT_TRUE(code[0] != code[1] && code[1] != code[2] && code[0] != code[2]) << code;
        for (char c : code) EXPECT_TRUE(c >= '0' && c <= '9') << code;
        EXPECT_GE(puzles().campamento_id_hueco, 0);
        EXPECT_LT(puzles().campamento_id_hueco, PuzlesManager::kHoleCount);
        EXPECT_EQ(puzles().huecos_cavados.size(), static_cast<size_t>(PuzlesManager::kHoleCount));
        codes.insert(code);
        holes.insert(puzles().campamento_id_hueco);
    }
    EXPECT_GT(codes.size(), 100u);  // drawn, not fixed
    EXPECT_GT(holes.size(), 20u);
    puzles().OnDig(29);
    puzles().OnDig(30);  // outside the camping's holes: ignored
    puzles().OnDig(-1);
    EXPECT_TRUE(puzles().huecos_cavados[29]);
}

TEST_F(PuzlesManagerTest, ARecordListedTwiceForOneSceneIsRefused) {
    auto& object = run.world().CreateGameObject("Record");
    object.SetActive(false);
    auto& record = object.AddComponent<PuzlesManager>();
    game::GamePuzle puzzle;
    puzzle.puzleName = PuzleName::ACCEDER_BARRIO;
    record.puzles = {puzzle, puzzle};
    puzzle.scene = GameScene::CASETA;
    record.puzles.push_back(puzzle);
    object.SetActive(true);
    EXPECT_EQ(record.puzles.size(), 2u);
    run.Frames(1);
    bool logged = false;
    for (const auto& l : run.Lines("log"))
        logged |= l["text"].get<std::string>().find("ACCEDER_BARRIO is listed twice") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
