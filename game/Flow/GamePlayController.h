#pragma once
// Base of the level controllers, one per level scene and one in the game-over scene.
// It runs what every level shares (a new run, arriving with an enter cut-scene,
// rebuilding the level from the puzzle record, the travel map, leaving with a leave
// cut-scene, pause, back to the menu, closing the scene) and is the hub through which
// the player, the antagonist and the world report what happened (they call it through
// Flow/GameplayReport.h and never include this header). Level scripts
// derive from it and usually run the base first.
//
// Traces `state {component: "GamePlayController", field: "gameplayState", value}` on
// every change of the gameplay state and `state {component: "GameManager", field:
// "lives", value}` when the lives of the run are set or one is used.
#include <string>

#include "Flow/GameTypes.h"
#include "World/PuzleItemName.h"
#include "World/PuzleName.h"
#include "World/UseAnimationAction.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/StateMachine.h"
#include "engine/reflect/Describe.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
class TimelinePlayer;
}  // namespace engine
namespace liveops {
class IAdsRVDisplayer;
}

namespace game {

class PlayerController;
class PuzleItemBehaviour;
class SimpleSmoothMouseLook;

class GamePlayController : public engine::Component {
    NIVALOR_COMPONENT(GamePlayController, engine::Component)
public:
    // The controller of the current scene; null once its scene has unloaded.
    static inline engine::Ref<GamePlayController> instance;

    // Play fog of every level and the cut-scene fog range (metres).
    static constexpr float kFogStart = 13.f, kFogEnd = 18.f;
    // Arrival in the hut by van shows only the first part of its enter cut-scene; a
    // catch in the hut itself starts it further on.
    static constexpr double kHutVanArrivalSeconds = 4.9;
    static constexpr double kHutCaughtInHutStartSeconds = 5.0;
    static constexpr float kCameraToStartPointSeconds = 0.25f;

    GameScene scene = GameScene::BARRIO;
    std::string playlistName = "Game";
    engine::StateMachine<GameplayState> gameplayState{"GamePlayController", "gameplayState", GameplayState::Starting};
    engine::Ref<PlayerController> controller;
    engine::Ref<SimpleSmoothMouseLook> gameCamera;
    engine::Ref<engine::GameObject> playerCamera;  // the player's main camera
    engine::Ref<engine::TimelinePlayer> enterAnimation;  // may be empty
    engine::Ref<engine::TimelinePlayer> leaveAnimation;  // may be empty
    float leaveSceneFadeTime = 2.f;
    engine::Ref<engine::GameObject> van_gameplay;
    bool skipIntro = false;
    bool logEnabled = false;
    liveops::IAdsRVDisplayer* adsRVDisplayer = nullptr;

    static void Describe(engine::TypeDescriber<GamePlayController>& f);
    void Awake() override;
    void OnApplicationPause(bool paused) override;

    // ---- Virtual operations (level scripts override some) -------------------------
    virtual void OnInitializeGameplay();
    virtual void OnStartTutorial() {}
    virtual void OnFinishTutorial();
    virtual void OnFinishSceneTutorial() {}
    virtual void SkipIntro();
    virtual void OnPauseGameplay();
    virtual void OnContinueGameplay();
    virtual void OnFinalizeGameplay();
    virtual void BeforeLeaveCutScene();
    virtual void AfterLeaveCutScene();
    virtual void BeforeEnterCutScene();
    virtual void AfterEnterCutScene();
    virtual void OnCloseMapSelectionUI();
    virtual void OnSelectMap(engine::GameObject* button);
    virtual void OnShowMapSelection();
    virtual void OnCompletePuzlesOnStart();
    virtual void OnUsePuzleItem(PuzleName puzle, bool completedNow);
    virtual void OnUsePuzleItem(PuzleItemName itemName);
    virtual void OnMakePuzleAction(PuzleName puzle, bool completedNow);
    virtual void OnDoAnimationAction(UseAnimationAction& action, const AnimationActionData& data);
    virtual void OnStartAnimationAction(UseAnimationAction&) {}
    virtual void OnEndAnimationAction(UseAnimationAction&) {}
    virtual void OnTakePuzleItem(PuzleItemBehaviour& item);
    virtual void OnDropPuzleItem(PuzleItemBehaviour& item);
    virtual void OnCloseGameplayScene();
    virtual void OnPlayerHide();
    virtual void OnPlayerUnHide();
    virtual void OnStartGetAttacked();
    virtual void OnDie();
    virtual void OnStartPlayerRagdoll();
    virtual void OnPlayerFinallyDie();
    virtual void OnGetCatchedCustom();
    virtual void OnArrivingToNewLocation();
    virtual void GameplayEndByPlayer();

    // ---- HUD button handlers ------------------------------------------------------
    void OnClickInteract();
    // Rewarded assist: the looked-at interactable is completed when the reward comes.
    engine::Task<void> OnClickCompleteInteract();
    void OnClickRideMotorbike();
    void OnClickCrawl();
    void OnClickDrop();
    void OnClickLeaveMotorbike();
    void ClickFishingAction();
    void ClickCatchFishAction();
    // Rewarded refill of the carried weapon.
    engine::Task<void> OnClickRechargeWeapon();
    void ClickShoot();
    void OnClickHide();
    void OnGameOver();

    // ---- Life cycle ---------------------------------------------------------------
    // Fog and view distance by game mode: black linear fog only in EXTREME.
    void UpdateFog(bool forCutScene, float start, float end);
    void OnStartGame();
    // From the map window: leave for `gameScene` through the leave cut-scene.
    void OnNewLocationSelected(GameScene gameScene);
    void OnClickPauseButton();
    void OnBackToMenuFromPause();
    void DisableCameraWithDelayBetweenScenes();

    // Routines for level scripts: move and turn `moved` to `target`'s world pose, or
    // to a given position and Euler angles (degrees), over `duration` game seconds.
    engine::Routine TweenToTransform(engine::Ref<engine::GameObject> moved, engine::Ref<engine::GameObject> target,
                                     float duration);
    engine::Routine TweenToTransform(engine::Ref<engine::GameObject> moved, engine::Vec3 position,
                                     engine::Vec3 euler, float duration);

protected:
    void SetGameplayState(GameplayState state);
    static void TraceLives();
    void DebugLog(const std::string& text) const;

private:
    engine::Routine EnterScenarioCutScene();
    engine::Routine LeaveScenarioCutScene(int nextScene);
    engine::Routine AnimationActionRoutine(engine::Ref<UseAnimationAction> action, AnimationActionData data);
    void SetPlayerFrozen(bool frozen);
    void SetMovementAndLook(bool enabled);
    void SetLookObjectActive(bool active);
    void LinkHud();
};

}  // namespace game
