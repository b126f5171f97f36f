// The level controller over the real scenes: arrivals and their cut-scenes, leaving,
// fog, lives and game over, pause and quitting, rewarded assists, replays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Actors/PlayerController.h"
#include "Actors/PlayerInteraction.h"
#include "Flow/GameManager.h"
#include "Flow/GamePlayController.h"
#include "Flow/GameplayControllerNeighborhood.h"
#include "Flow/GameplayReport.h"
#include "Flow/GameplayPauseController.h"
#include "Flow/TransitionManager.h"
#include "World/InteractableItem.h"
#include "World/InteractableItemsManager.h"
#include "World/MikeGunBehaviour.h"
#include "World/PuzleItemBehaviour.h"
#include "World/PuzlesManager.h"
#include "World/UseAnimationAction.h"
#include "World/VanBehaviour.h"
#include "v-liveops-modules/Code/Monetization/Ads/Displayer/IAdsRVDisplayer.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Label.h"
#include "support/GameRun.h"

using game::GameManager;
using game::GameMode;
using game::GamePlayController;
using game::GameplayState;
using game::PuzleName;
using game::TransitionManager;
using testsupport::GameRun;

namespace {

// Rewarded adverts answered by the test.
class FakeRewarded : public liveops::IAdsRVDisplayer {
public:
    // When false, CanDisplayAd refuses, and a click should then leave requests unchanged.
    bool available = true;
    std::vector<std::string> requests;
    // Holds one unanswered request per DisplayAd call, in order. A test answers with SetResult
    // when it likes, so it can change the world between the click and the reward.
    std::vector<engine::TaskCompletionSource<bool>> pending;
    std::string last;
    engine::Event<std::string> displayEvent;
    engine::Event<std::string, std::string> attemptEvent;
    const std::string& LastDisplayedPlacement() const override { return last; }
    engine::Event<std::string>& OnDisplayAdEvent() override { return displayEvent; }
    engine::Event<std::string, std::string>& OnDisplayAdAttemptEvent() override { return attemptEvent; }
    void BeforeDisplayAd(const std::string& placement) override { last = placement; }
    bool CanDisplayAd(const std::string&) override { return available; }
    engine::Task<bool> DisplayAd(std::string placement) override {
        requests.push_back(placement);
        pending.emplace_back();
        return pending.back().Task();
    }
};

// Counts the two calls separately, so a test can tell which item was reached and that it was
// completed and not merely used.
class CountingInteractable : public game::InteractableItem {
public:
    int interacts = 0, completes = 0;
    void Interact() override { ++interacts; }
    void CompleteInteract() override { ++completes; }
};

class Level : public ::testing::Test {
protected:
    GameRun run;
    void SetUp() override { ASSERT_TRUE(run.UntilScene(2)); }
    TransitionManager& tm() { return *TransitionManager::instance; }
    GameManager& gm() { return *GameManager::instance; }
    // Looks the controller up anew on each call, because each level brings its own. Don't keep the
    // reference across a load, and don't call this in the menu, where the instance is null.
    GamePlayController& level() { return *GamePlayController::instance; }
    void GoTo(int scene) {
        tm().FadeOut(scene, 0.1f);
        ASSERT_TRUE(NextLoadIs(scene));
    }
    // Steps until the next scene load (a reload of the same scene too) and tells
    // whether it was `scene`.
    bool NextLoadIs(int scene, double seconds = 20) {
        // Compares the number of loads and not the current scene, which would match at once when
        // the same level is loaded again.
        const size_t loads = run.Lines("scene_loaded").size();
        if (!run.StepUntil([&] { return run.Lines("scene_loaded").size() > loads; }, seconds)) return false;
        return run.Lines("scene_loaded").back()["index"] == scene;
    }
    // Seconds from the load of `scene` until the gameplay state becomes Playing.
    double SecondsUntilPlaying(int scene, double limit = 15) {
        // Taken from the trace and not from the present time, so steps already made since the load
        // are counted in the result.
        const double loaded = run.Lines("scene_loaded").back()["t"].get<double>();
        EXPECT_EQ(run.Lines("scene_loaded").back()["index"], scene);
        // Only a Playing line added from here on counts, so call this while the level is still
        // starting or it runs to the limit and returns -1.
        const size_t before = States().size();
        if (!run.StepUntil([&] { return States().size() > before; }, limit)) return -1;
        return States().back()["t"].get<double>() - loaded;
    }
    std::vector<nlohmann::ordered_json> States(const char* field = "gameplayState") {
        std::vector<nlohmann::ordered_json> out;
        // For the gameplay state only the Playing lines are kept; for other fields, such as
        // "lives", each value is returned.
        for (auto& l : run.Lines("state"))
            if (l["field"] == field && (std::string(field) != "gameplayState" || l["value"] == "Playing"))
                out.push_back(l);
        return out;
    }
    int LogCount(const std::string& text) {
        int n = 0;
        for (auto& l : run.Lines("log"))
            if (l["text"] == text) ++n;
        return n;
    }
    // A player kept across loads, with a child camera.
    game::PlayerController& MakePlayer() {
        auto& w = run.world();
        auto& body = w.CreateGameObject("Player");
        // Kept across loads, so the references a test holds to the player and its camera stay
        // valid while it changes levels.
        w.DontDestroyOnLoad(body);
        auto& cam = w.CreateGameObject("ChildCam");
        cam.transform().SetParent(&body.transform());
        cam.AddComponent<engine::Camera>();
        auto& player = body.AddComponent<game::PlayerController>();
        player.childCam = &cam;
        player.mainCam = &cam;
        return player;
    }
};

TEST_F(Level, EnterCutSceneLimitsByLevelAndArrival) {
    // Coming from the menu starts a new run: the level is in Starting, but the routine that plays
    // the enter cut-scene is not running.
    GoTo(5);  // a new run: no enter cut-scene
    EXPECT_EQ(level().gameplayState.current(), GameplayState::Starting);
    EXPECT_FALSE(level().IsRoutineRunning("EnterScenarioCutScene"));

    struct Case {
        const char* arrival;
        int from;  // the level left; -1: stay where the previous case ended
        bool caught;
        int to;
        double seconds;
    };
    // The rows build on each other. The first ends in the hut, level 4, so the second is caught
    // there and waits 8 - 5 = 3 s; the third goes to level 6 first and waits the full 8 s; the
    // fourth leaves the hut again for level 6. Moving a row changes what its -1 means.
    const Case cases[] = {
        {"hut by van", 5, false, 4, 4.9},
        {"hut after a catch in the hut", -1, true, 4, 8.0 - 5.0},
        {"hut after a catch elsewhere", 6, true, 4, 8.0},
        {"another level by van", -1, false, 6, 3.0},
    };
    for (const auto& c : cases) {
        // Skips the trip when the level is already loaded, and for the rows that stay where they
        // are.
        if (c.from >= 0 && run.world().loadedScene()->buildIndex() != c.from) GoTo(c.from);
        // Set after the trip to the starting level, so that it describes the arrival being timed
        // and not the one before it.
        gm().playerCatched = c.caught;
        GoTo(c.to);
        EXPECT_EQ(level().gameplayState.current(), GameplayState::Starting) << c.arrival;
        EXPECT_NEAR(SecondsUntilPlaying(c.to), c.seconds, 0.05) << c.arrival;
        EXPECT_FALSE(level().enterAnimation->gameObject().activeSelf()) << c.arrival;
        // The timeline is left on its last frame however long the wait was.
        EXPECT_EQ(level().enterAnimation->evaluatedTime(), level().enterAnimation->duration) << c.arrival;
    }
}

TEST_F(Level, SkipEndsEitherCutSceneWaitAtOnce) {
    GoTo(5);
    // The first level of a run has no enter cut-scene, so a second trip is needed to have one to
    // skip.
    GoTo(6);
    run.Seconds(0.5);
    level().SkipIntro();
    // Measured from the load, so the half second already played is the whole wait; unskipped, this
    // arrival takes 3 s.
    EXPECT_NEAR(SecondsUntilPlaying(6), 0.5, 0.05);
    // The request is used up, so it cannot also cut short the leave cut-scene that follows.
    EXPECT_FALSE(level().skipIntro);

    const size_t fades = run.Lines("fade").size();
    level().OnNewLocationSelected(game::GameScene::ESTACION);
    EXPECT_EQ(level().gameplayState.current(), GameplayState::Ending);
    run.Frames(2);
    EXPECT_EQ(run.Lines("fade").size(), fades);  // the 4-s leave cut-scene runs first
    level().SkipIntro();
    run.Frames(2);
    EXPECT_GT(run.Lines("fade").size(), fades);
    ASSERT_TRUE(run.UntilScene(8));
}

TEST_F(Level, LeaveCutSceneFadesOverItsLastSecondsAndWithoutOneAtOnce) {
    GoTo(5);
    auto* leave = level().leaveAnimation.get();
    ASSERT_NE(leave, nullptr);
    const double started = run.Now();
    size_t fades = run.Lines("fade").size();
    level().OnNewLocationSelected(game::GameScene::CAMPING);
    ASSERT_TRUE(run.StepUntil([&] { return run.Lines("fade").size() > fades; }));
    // The fade overlaps the end of the cut-scene: it begins leaveSceneFadeTime before the timeline
    // is over, so that both finish together.
    EXPECT_NEAR(run.Now() - started, leave->duration - level().leaveSceneFadeTime, 0.05);
    ASSERT_TRUE(run.UntilScene(7));
    EXPECT_EQ(LogCount("After leave cut scene - BARRIONUEVO"), 1);

    // The camping site has no leave cut-scene.
    SecondsUntilPlaying(7);
    ASSERT_EQ(level().leaveAnimation.get(), nullptr);
    fades = run.Lines("fade").size();
    level().OnNewLocationSelected(game::GameScene::ESTACION);
    // One frame is enough, since there is no timeline to wait for.
    run.Frames(1);
    EXPECT_GT(run.Lines("fade").size(), fades);
    ASSERT_TRUE(run.UntilScene(8));
    // The log line belongs to the end of a leave cut-scene, so a level without one writes none.
    EXPECT_EQ(LogCount("After leave cut scene - CAMPING"), 0);
}

TEST_F(Level, FogAndViewDistanceByMode) {
    // Made before the level loads, so that the level's camera settings have a player to act on.
    auto& player = MakePlayer();
    GoTo(5);
    struct Case {
        GameMode mode;
        bool cutScene;
        bool fog;
        float start, end, far;
    };
    const Case cases[] = {
        {GameMode::EXTREME, false, true, 6.f, 9.f, 15.f},
        {GameMode::EXTREME, true, true, 13.f, 18.f, 45.f},
        {GameMode::GHOST, false, false, 0, 0, 320.f},
        {GameMode::NORMAL, true, false, 0, 0, 320.f},
        {GameMode::HARD, false, false, 0, 0, 320.f},
    };
    auto& render = engine::RenderSettings::Current();
    for (const auto& c : cases) {
        gm().selectedGameMode = c.mode;
        // The distances 13 and 18 are meant for cut-scenes. In EXTREME play they are ignored in
        // favour of 6 and 9, and the modes without fog ignore them altogether.
        level().UpdateFog(c.cutScene, 13.f, 18.f);
        EXPECT_EQ(render.fog, c.fog);
        // Rows without fog carry zeros as fillers, so their distances are not compared.
        if (c.fog) {
            EXPECT_FLOAT_EQ(render.fogStartDistance, c.start);
            EXPECT_FLOAT_EQ(render.fogEndDistance, c.end);
            EXPECT_EQ(render.fogMode, engine::FogMode::Linear);
            // A sum of zero over the three channels stands for black.
            EXPECT_FLOAT_EQ(render.fogColor.r + render.fogColor.g + render.fogColor.b, 0.f);
            EXPECT_EQ(render.ambientMode, engine::AmbientMode::Flat);
        }
        // The far plane is checked in both cases: 15 in EXTREME play, 45 in its cut-scenes and 320
        // without fog.
        EXPECT_FLOAT_EQ(player.childCam->GetComponent<engine::Camera>()->farClipPlane, c.far);
    }
}

TEST_F(Level, LivesPerModeUntilGameOver) {
    struct Case {
        GameMode mode;
        std::vector<int> livesShown;  // after each costly catch
    };
    const Case cases[] = {{GameMode::NORMAL, {2, 1, 0, -1}}, {GameMode::EXTREME, {0, -1}}};
    for (const auto& c : cases) {
        gm().selectedGameMode = c.mode;
        // Starts a new run in the mode just chosen, so the lives used up by the previous row do
        // not carry over.
        gm().LoadGameScene();
        ASSERT_TRUE(run.UntilScene(3));
        GoTo(5);
        EXPECT_EQ(gm().totalLifeAmount, c.mode == GameMode::EXTREME ? 1 : 3);
        for (size_t i = 0; i < c.livesShown.size(); ++i) {
            // Having no life left is not yet the end: with three lives the catches show 2, 1 and 0
            // and lead back to level 4, and the fourth shows -1 and leads to scene 9.
            const bool last = i + 1 == c.livesShown.size();
            level().OnPlayerFinallyDie();
            EXPECT_EQ(gm().currentLifes(), c.livesShown[i]);
            EXPECT_EQ(States("lives").back()["value"], c.livesShown[i]);
            EXPECT_EQ(level().gameplayState.current(), last ? GameplayState::GameOver : GameplayState::Catched);
            // Waits for a real reload, which makes the next catch a new arrival. After the first
            // one, the catches therefore happen in level 4.
            ASSERT_TRUE(NextLoadIs(last ? 9 : 4));
        }
        EXPECT_TRUE(gm().gameover);
        // Returns to the menu, from which the next mode begins its run.
        GoTo(2);
    }
}

TEST_F(Level, CatchesInTheNeighbourhoodUseNoLife) {
    gm().LoadGameScene();
    ASSERT_TRUE(run.UntilScene(3));
    // Five catches are more than the three lives of a normal run, so a cost per catch would end in
    // a game over.
    for (int i = 0; i < 5; ++i) {
        // No level is loaded between the passes, so the mark is cleared by hand; otherwise the
        // later catches would count as repeated reports, which cost nothing anyway and would prove
        // nothing.
        gm().playerCatched = false;
        level().OnPlayerFinallyDie();
        EXPECT_EQ(level().gameplayState.current(), GameplayState::Catched);
    }
    EXPECT_EQ(gm().usedLifesAmount, 0);
    EXPECT_FALSE(gm().gameover);
}

TEST_F(Level, PauseShowsLivesAndQuittingFinalisesOnce) {
    GoTo(5);
    // All three lives are used, so the window has to show 0.
    gm().usedLifesAmount = 3;
    level().OnClickPauseButton();
    auto& pause = *game::GameplayPauseController::instance;
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_TRUE(pause.window->activeSelf());
    EXPECT_EQ(pause.lifeAmountText->text, "0");
    level().OnContinueGameplay();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(pause.window->activeSelf());

    level().OnClickPauseButton();
    level().OnBackToMenuFromPause();
    // Quitting has to restore the time scale itself, because the continue button, which does so
    // otherwise, is not pressed.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    ASSERT_TRUE(run.UntilScene(2));
    // The window was opened twice and the scene closed as well, yet the finalising must be logged
    // once.
    EXPECT_EQ(LogCount("OnFinalizeGameplay"), 1);
    EXPECT_EQ(GamePlayController::instance.get(), nullptr);
}

TEST_F(Level, CatchFinalisesWhenTheSceneCloses) {
    GoTo(5);
    level().OnPlayerFinallyDie();
    // The catch alone does not finalise; that waits until the scene closes, and the count after
    // the load shows it happened once.
    EXPECT_EQ(LogCount("OnFinalizeGameplay"), 0);
    ASSERT_TRUE(run.UntilScene(4));
    EXPECT_EQ(LogCount("OnFinalizeGameplay"), 1);
}

TEST_F(Level, NewRunWithoutTutorialHasTheMapPlaced) {
    for (bool tutorial : {true, false}) {
        SCOPED_TRACE(tutorial);
        // Set before LoadGameScene, because the new run decides by it whether the map is already
        // placed.
        gm().tutorialEnabled = tutorial;
        gm().LoadGameScene();
        ASSERT_TRUE(run.UntilScene(3));
        EXPECT_EQ(game::PuzlesManager::instance->IsCompleted(PuzleName::COLOCAR_MAPA), !tutorial);
        // The van's travel map is there exactly when the map is placed.
        auto* van = game::VanBehaviour::instance.get();
        ASSERT_NE(van, nullptr);
        ASSERT_NE(van->map.get(), nullptr);
        EXPECT_EQ(van->map->activeSelf(), !tutorial);
        if (tutorial) {
            // Placing it: the use spot goes, the map shows, "put_map" sounds at the spot.
            auto* neighbourhood = dynamic_cast<game::GameplayControllerNeighborhood*>(&level());
            // The spot for placing the map belongs to the neighbourhood's own controller type, so
            // the cast also confirms that level 3 uses it.
            ASSERT_NE(neighbourhood, nullptr);
            auto& spot = run.world().CreateGameObject("UseMap");
            spot.transform().setPosition({1, 2, 3});
            // Gives the controller a spot made by the test, so its disappearance can be checked
            // directly.
            neighbourhood->useMapAction = &spot;
            game::GameplayReport::OnUsePuzleItem(PuzleName::COLOCAR_MAPA, true);
            EXPECT_TRUE(van->map->activeSelf());
            EXPECT_FALSE(spot.activeSelf());
            const auto lines = run.Lines("sound");
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.back()["group"], "put_map");
        }
        GoTo(2);
    }
}

TEST_F(Level, ReadingTheMapWhileFollowedKeepsThePuzzleOpen) {
    auto& player = MakePlayer();
    GoTo(5);
    auto& puzles = *game::PuzlesManager::instance;
    // Being followed is what blocks the reading: the player gets a message for 8 s, keeps control,
    // and the puzzle stays open for another try.
    player.knowFollowedByEnemie = true;
    player.canMove = true;
    game::GameplayReport::OnMakePuzleAction(PuzleName::LEER_MAPA, true);
    EXPECT_FALSE(puzles.IsCompleted(PuzleName::LEER_MAPA));
    EXPECT_EQ(run.Lines("message").back()["term"], "message_rodnear");
    EXPECT_EQ(run.Lines("message").back()["seconds"], 8);
    EXPECT_TRUE(player.canMove);

    player.knowFollowedByEnemie = false;
    // The same report as before, so the cleared flag alone accounts for the different result.
    game::GameplayReport::OnMakePuzleAction(PuzleName::LEER_MAPA, true);
    EXPECT_TRUE(puzles.IsCompleted(PuzleName::LEER_MAPA));
    EXPECT_FALSE(player.canMove);  // the map window is open
}

TEST_F(Level, ReplayedPuzzleNeverConsumesTheCarriedItem) {
    auto& player = MakePlayer();
    GoTo(7);  // the tree house is at the camping site
    auto& catalogue = *game::InteractableItemsManager::instance;
    // Adds the key's record only when the catalogue has none, so the test works with either
    // content and makes no duplicate.
    if (!catalogue.GetPuzleItemData(game::PuzleItemName::LLAVE_ARBOL)) {
        game::PuzleItemData record;
        record.name = game::PuzleItemName::LLAVE_ARBOL;
        catalogue.puzleItems.push_back(record);
    }
    // Looked up again after the insertion, because push_back stores a copy. The flags below must
    // be set and read on the stored record.
    auto& record = *catalogue.GetPuzleItemData(game::PuzleItemName::LLAVE_ARBOL);
    // Makes a real use consume the item, without which the replay case would show nothing.
    record.disableOnUse = true;
    auto& itemObject = run.world().CreateGameObject("Key");
    auto& item = itemObject.AddComponent<game::PuzleItemBehaviour>();
    item.itemName = game::PuzleItemName::LLAVE_ARBOL;
    player.currentItem = &item;
    player.carryingItem = true;
    // With false the report is a replay: the player keeps the key and the record stays unused. The
    // same report with true, further down, takes the key and completes the puzzle.
    game::GameplayReport::OnUsePuzleItem(PuzleName::ACCEDER_CASA_ARBOL, false);
    EXPECT_TRUE(player.carryingItem);
    EXPECT_FALSE(record.isUsed);
    game::GameplayReport::OnUsePuzleItem(PuzleName::ACCEDER_CASA_ARBOL, true);
    EXPECT_FALSE(player.carryingItem);
    EXPECT_TRUE(record.isUsed);
    EXPECT_TRUE(game::PuzlesManager::instance->IsCompleted(PuzleName::ACCEDER_CASA_ARBOL));
}

TEST_F(Level, RewardedAssistAndRefill) {
    auto& player = MakePlayer();
    GoTo(5);
    FakeRewarded ads;
    // Set after the level has loaded, because the controller that receives it belongs to that
    // level.
    level().adsRVDisplayer = &ads;
    auto& w = run.world();
    auto& rayObject = w.CreateGameObject("Ray");
    auto& ray = rayObject.AddComponent<game::PlayerInteraction>();
    auto& first = w.CreateGameObject("Door").AddComponent<CountingInteractable>();
    auto& second = w.CreateGameObject("Drawer").AddComponent<CountingInteractable>();
    // The interaction target is set by hand, which takes the place of looking at an object.
    ray.hasInteraction = true;
    ray.currentInteractionItem = &first;

    // Reward earned: the target looked at when it arrives is completed.
    level().OnClickCompleteInteract();
    ASSERT_EQ(ads.requests, (std::vector<std::string>{"COMPLETE_INTERACTION"}));
    // Changes the target between the request and the reward, to show that the target is looked up
    // when the reward arrives.
    ray.currentInteractionItem = &second;
    // The waiting code continues inside this call, so the counts can be checked without stepping a
    // frame.
    ads.pending.back().SetResult(true);
    EXPECT_EQ(first.completes, 0);
    EXPECT_EQ(second.completes, 1);

    // No reward, or no advert: nothing.
    level().OnClickCompleteInteract();
    ads.pending.back().SetResult(false);
    ads.available = false;
    level().OnClickCompleteInteract();
    // Two of the three clicks made a request; with no advert available the last one stopped before
    // DisplayAd.
    EXPECT_EQ(ads.requests.size(), 2u);
    EXPECT_EQ(second.completes, 1);

    ads.available = true;
    auto& rifleObject = w.CreateGameObject("Rifle");
    auto& rifleItem = rifleObject.AddComponent<game::PuzleItemBehaviour>();
    // Sits on the same object as the carried item, since the refill finds the rifle through the
    // player's current item.
    auto& rifle = rifleObject.AddComponent<game::MikeGunBehaviour>();
    player.currentItem = &rifleItem;
    level().OnClickRechargeWeapon();
    EXPECT_EQ(ads.requests.back(), "CHARGE_WEAPON");
    ads.pending.back().SetResult(true);
    EXPECT_EQ(rifle.rechargesWithVideo, 1);
}

TEST_F(Level, RewardArrivingAfterTheLevelUnloadedIsDropped) {
    GoTo(5);
    FakeRewarded ads;
    level().adsRVDisplayer = &ads;
    auto& ray = run.world().CreateGameObject("Ray").AddComponent<game::PlayerInteraction>();
    // The ray and the target outlive the level, so a reward that was still handled would find
    // both. A count of zero then means it was dropped, not that the target was gone.
    run.world().DontDestroyOnLoad(ray.gameObject());
    auto& target = run.world().CreateGameObject("Door").AddComponent<CountingInteractable>();
    run.world().DontDestroyOnLoad(target.gameObject());
    ray.hasInteraction = true;
    ray.currentInteractionItem = &target;
    level().OnClickCompleteInteract();
    GoTo(2);
    ASSERT_EQ(GamePlayController::instance.get(), nullptr);
    // Completes the request after its controller is gone; the frames that follow give a late
    // continuation the chance to show itself.
    ads.pending.back().SetResult(true);
    run.Frames(2);
    EXPECT_EQ(target.completes, 0);
}

}  // namespace

namespace {

TEST_F(Level, AnimatedActionWithoutItsClipOrPointsStillEndsAndFreesThePlayer) {
    auto& player = MakePlayer();
    GoTo(4);
    ASSERT_TRUE(level().controller);
    auto& prop = run.world().CreateGameObject("Lever").AddComponent<game::UseAnimationAction>();
    game::AnimationActionData data;  // no start, end or parent, and a clip the camera lacks
    data.actionAnimation = "no_such_clip";
    level().OnDoAnimationAction(prop, data);
    // The action takes control away from the player at once, so each way out of it, failures
    // included, must give control back.
    EXPECT_FALSE(player.canMove);
    // With no clip to wait for, the routine has to be over well within this second.
    run.Seconds(1);
    EXPECT_FALSE(level().IsRoutineRunning("AnimationAction"));
    EXPECT_TRUE(player.canMove);
    int errors = 0;
    // rfind with position 0 matches only at the start of the text, so other errors in the log are
    // not counted.
    for (auto& l : run.Lines("log"))
        if (l["level"] == "error" && l["text"].get<std::string>().rfind("Animated action", 0) == 0) ++errors;
    EXPECT_EQ(errors, 3);  // the start point, the clip and the end point
}

}  // namespace
