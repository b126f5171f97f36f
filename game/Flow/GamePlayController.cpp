/*
 * Runs one level from start to finish: sets the scene up, plays the arrival and departure
 * cut-scenes, and passes events of the player, the puzzles and the HUD buttons to the managers
 * concerned. OnInitializeGameplay fills the player and camera links other methods use, then begins
 * a new run or continues one already under way. A departure starts in OnNewLocationSelected and a
 * catch in OnPlayerFinallyDie; both lead to the game manager's scene change. The gameplay state
 * tells OnCloseGameplayScene whether finalising is still due. Both cut-scene routines share the
 * skipIntro flag.
 */
#include "Flow/GamePlayController.h"

#include "Actors/CameraMoveAnimation.h"
#include "Actors/HiddingPlaceBehaviour.h"
#include "Actors/PlayerController.h"
#include "Actors/PlayerInteraction.h"
#include "Actors/PlayerRagDoll.h"
#include "Actors/PlayerSceneController.h"
#include "Actors/RodBehaviour.h"
#include "Actors/RodSceneController.h"
#include "Actors/SimpleSmoothMouseLook.h"
#include "Flow/AnalyticsManager.h"
#include "Flow/GameManager.h"
#include "Flow/GameUIManager.h"
#include "Flow/GameplayPauseController.h"
#include "Flow/MessagesManager.h"
#include "Flow/MusicManager.h"
#include "Flow/PlacementName.h"
#include "Flow/TransitionManager.h"
#include "Flow/TutorialController.h"
#include "World/FishingRodBehaviour.h"
#include "World/GoldenGunBehaviour.h"
#include "World/HintsWindowController.h"
#include "World/InteractableItemsManager.h"
#include "World/ItemHolderSceneController.h"
#include "World/MikeGunBehaviour.h"
#include "World/MotorbikeController.h"
#include "World/PuzleItemBehaviour.h"
#include "World/PuzlesManager.h"
#include "World/QAManager.h"
#include "World/TirachinasBehaviour.h"
#include "World/VanSceneBehaviour.h"
#include "World/VanTravelController.h"
#include "v-liveops-modules/Code/Monetization/Ads/Displayer/IAdsRVDisplayer.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/trace/Trace.h"
#include "engine/tween/Tween.h"

namespace game {

namespace {

// Both lookups give null when there is no such component, so callers test the result before using
// it.
GameManager* Manager() { return GameManager::instance.get(); }
GameUIManager* Hud() { return GameUIManager::instance.get(); }

// A true result also proves that TutorialController::instance is set, which is why callers go on
// to dereference it without a test of their own.
bool TutorialStepIs(TutorialStepName step) {
    auto* gm = Manager();
    auto* tutorial = TutorialController::instance.get();
    return gm && gm->tutorialEnabled && tutorial && tutorial->IsCurrentStep(step);
}

void ShowMessage(const char* term, float seconds) {
    if (auto* messages = MessagesManager::instance.get()) messages->ShowLocalizedMessage(term, seconds);
}

void ForceHideMessage() {
    if (auto* messages = MessagesManager::instance.get()) messages->ForceHideMessage();
}

// A call into a level script that this level does not have.
void NoLevelScript(const char* what) { engine::Log::Debug(std::string("Level script has no ") + what); }

}  // namespace

void GamePlayController::Describe(engine::TypeDescriber<GamePlayController>& f) {
    f.instance(&GamePlayController::instance, engine::InstancePolicy::LatestWins);
    f.field("scene", &GamePlayController::scene);
    f.field("playlistName", &GamePlayController::playlistName);
    f.field("enterAnimation", &GamePlayController::enterAnimation);
    f.field("leaveAnimation", &GamePlayController::leaveAnimation);
    f.field("leaveSceneFadeTime", &GamePlayController::leaveSceneFadeTime);
    f.field("van_gameplay", &GamePlayController::van_gameplay);
    f.field("logEnabled", &GamePlayController::logEnabled);
    // Optional, so a build without an advert displayer still runs; both advert buttons test the
    // pointer before they use it.
    f.inject("adsRVDisplayer", &GamePlayController::adsRVDisplayer, engine::InjectMode::Optional);
    f.method("SkipIntro", &GamePlayController::SkipIntro);
    f.method("OnPauseGameplay", &GamePlayController::OnPauseGameplay);
    f.method("OnContinueGameplay", &GamePlayController::OnContinueGameplay);
    f.method("OnClickPauseButton", &GamePlayController::OnClickPauseButton);
    f.method("OnBackToMenuFromPause", &GamePlayController::OnBackToMenuFromPause);
    f.method("OnCloseMapSelectionUI", &GamePlayController::OnCloseMapSelectionUI);
    f.method("OnShowMapSelection", &GamePlayController::OnShowMapSelection);
    f.method("DisableCameraWithDelayBetweenScenes", &GamePlayController::DisableCameraWithDelayBetweenScenes);
}

void GamePlayController::Awake() {
    LinkHud();
}

void GamePlayController::LinkHud() {
    // The HUD outlives the level: its links look the level's parts up at each call.
    auto* hud = Hud();
    // Without a HUD there is nothing to link, and the level goes on without it.
    if (!hud) return;
    // The lambda captures nothing and goes through the static instance, so a link called after
    // this level is gone finds null or the newer level, not a dangling this.
    hud->links.updateFog = [](bool cutScene, float start, float end) {
        if (auto* level = instance.get()) level->UpdateFog(cutScene, start, end);
    };
    hud->links.forceHideMessage = [] { ForceHideMessage(); };
}

void GamePlayController::DebugLog(const std::string& text) const {
    if (logEnabled) engine::Log::Debug(text);
}

void GamePlayController::SetGameplayState(GameplayState state) { gameplayState.Request(state); }

// Reports the lives under the game manager's name. It has to be called after a change, since it
// reads the value at that moment: OnStartGame calls it once the total is set, OnPlayerFinallyDie
// once the catch is counted.
void GamePlayController::TraceLives() {
    auto* gm = Manager();
    if (!gm) return;
    engine::World::Current().Service<engine::Trace>().Emit(
        "state", {{"component", "GameManager"}, {"field", "lives"}, {"value", gm->currentLifes()}});
}

// Locks or frees walking and looking by flags alone; the collider and the look object stay as they
// are. SetPlayerFrozen is the stronger form that also switches the collider.
void GamePlayController::SetMovementAndLook(bool enabled) {
    if (auto* player = controller.get()) player->canMove = enabled;
    if (auto* look = gameCamera.get()) look->canLook = enabled;
}

// Switches the whole look object on or off, where canLook only gates its input. The cut-scenes use
// this one, and AfterEnterCutScene undoes it.
void GamePlayController::SetLookObjectActive(bool active) {
    if (auto* look = gameCamera.get()) look->gameObject().SetActive(active);
}

// ---- Start of a level ----------------------------------------------------------------

void GamePlayController::OnInitializeGameplay() {
    // These links are taken once here and used by most later methods, so this must run before the
    // player can act. The camera comes from the player, hence the order.
    controller = PlayerController::instance;
    playerCamera = controller ? controller->mainCam : engine::Ref<engine::GameObject>();
    gameCamera = SimpleSmoothMouseLook::instance;

    // With forCutScene false the two distances have no effect: UpdateFog uses its own gameplay
    // values in extreme mode and turns the fog off otherwise.
    UpdateFog(false, kFogStart, kFogEnd);

    std::vector<engine::Ref<ItemHolderBehaviour>> itemHolders;
    if (auto* holders = ItemHolderSceneController::instance.get()) {
        // The holders are initialised before their list is copied, because the items manager is
        // given that list in both branches below.
        holders->Initialize();
        itemHolders = holders->itemHolders;
    }

    auto* gm = Manager();
    auto* tm = TransitionManager::instance.get();
    auto* items = InteractableItemsManager::instance.get();
    // A run is new when the scene before this one lies below the first level, or when there is no
    // transition manager to ask. Coming from kFirstLevelScene itself already counts as travelling
    // between levels.
    const bool newRun = !tm || tm->previousScene < kFirstLevelScene;
    if (newRun) {
        if (items) items->Initialize(scene, itemHolders, true);
        if (auto* hud = Hud()) hud->Initialize();
        OnStartGame();
    } else {
        // The last argument is the only difference from the new-run call. The HUD is not
        // initialised here: on an arrival with a cut-scene, AfterEnterCutScene does it once the
        // cut-scene is over.
        if (items) items->Initialize(scene, itemHolders, false);
        if (gm && gm->gameover) {
            NoLevelScript("InitializeGameOver");
        } else if (!gm || !gm->gameCompleted) {
            // Only an unfinished game gets the arrival and the music. The routine is started
            // first, and the solved puzzles are replayed right after that call returns, without
            // waiting for the cut-scene to end.
            OnArrivingToNewLocation();
            if (auto* music = MusicManager::instance.get()) music->OnStartGameplayMusic();
            OnCompletePuzlesOnStart();
        } else if (scene == GameScene::BARRIO) {
            NoLevelScript("OnStartFinalAnimation");
            OnCompletePuzlesOnStart();
        } else {
            OnCompletePuzlesOnStart();
        }
    }
    DebugLog("OnInitializeGameplay");
}

// Sets up a new run. There is no arrival cut-scene on this path, so the player is placed and the
// look enabled here, the work AfterEnterCutScene does on later arrivals.
void GamePlayController::OnStartGame() {
    if (auto* van = VanTravelController::instance.get()) van->OnStartGameplay();
    if (auto* qa = QAManager::instance.get()) qa->ResetData();
    if (auto* player = controller.get()) player->InitializeOnStartGame();
    if (auto* placement = PlayerSceneController::instance.get()) placement->StartPlayerInNewScene();
    if (auto* look = gameCamera.get()) {
        // Initialised after the player has been placed, the same order as in AfterEnterCutScene.
        look->Initialize();
        look->canLook = true;
    }

    // Items carry state of their own, so the two weapons are reset and the horse is marked as
    // needing its loading action again for the new run.
    if (auto* items = InteractableItemsManager::instance.get()) {
        if (auto* item = items->GetPuzleItem(PuzleItemName::TIRACHINAS))
            if (auto* slingshot = item->GetComponent<TirachinasBehaviour>()) slingshot->Reset();
        if (auto* item = items->GetPuzleItem(PuzleItemName::ELECTRORIFLE))
            if (auto* rifle = item->GetComponent<MikeGunBehaviour>()) rifle->Reset();
        if (auto* horse = items->GetPuzleItem(PuzleItemName::CABALLO_VERDE)) horse->needsLoadingAction = true;
    }

    auto* puzles = PuzlesManager::instance.get();
    if (puzles) puzles->OnStartGame();

    auto* gm = Manager();
    if (gm && !gm->tutorialEnabled) {
        // Without the tutorial the map is already placed in the van.
        if (puzles) puzles->MarkCompleted(PuzleName::COLOCAR_MAPA);
        if (auto* items = InteractableItemsManager::instance.get())
            if (auto* map = items->GetPuzleItemData(PuzleItemName::MAP)) map->isUsed = true;
        // The puzzle has to be marked before this call, because the replay picks up only records
        // already completed, and only those of the current scene.
        OnCompletePuzlesOnStart();
    }

    if (auto* analytics = AnalyticsManager::instance.get()) analytics->OnStartGame();

    if (gm) {
        // Extreme mode gives a total of 1 life, every other mode 3. The trace follows so that it
        // reports the state after this change.
        gm->totalLifeAmount = gm->selectedGameMode == GameMode::EXTREME ? 1 : 3;
        TraceLives();
        if (gm->CurrentScene() == GameScene::BARRIO) NoLevelScript("OnStartPlayerAnimation");
    }
}

// Brings the scene back to the state its solved puzzles left it in. Records of other scenes are
// passed over; they are replayed when their own scene is loaded.
void GamePlayController::OnCompletePuzlesOnStart() {
    auto* puzles = PuzlesManager::instance.get();
    auto* gm = Manager();
    if (!puzles || !gm) return;
    const GameScene current = gm->CurrentScene();
    // A replay may change the record (a level script completing a linked puzzle):
    // take the list first.
    std::vector<PuzleName> solved;
    for (const auto& p : puzles->puzles)
        if (p.scene == current && p.completed) solved.push_back(p.puzleName);
    for (PuzleName name : solved) {
        // With completedNow false this first call ends after its log line, so each puzzle reaches
        // OnCompletePuzle once, through the second call. The same false keeps a solved LEER_MAPA
        // from opening the travel map during a replay.
        OnUsePuzleItem(name, false);
        OnMakePuzleAction(name, false);
    }
}

// ---- Arrival -------------------------------------------------------------------------

void GamePlayController::OnArrivingToNewLocation() {
    auto* gm = Manager();
    // Once the secret ending is done the arrival cut-scene is not played, so none of the steps in
    // AfterEnterCutScene happen either.
    if (gm && gm->secretFinalCompleted) {
        NoLevelScript("StartCreditsCutscene");
        return;
    }
    StartRoutine("EnterScenarioCutScene", EnterScenarioCutScene());
}

// Plays the arrival timeline and then hands control to the player. Every path ends in
// AfterEnterCutScene, including the one without a timeline; otherwise the look object would stay
// off and the state would stay at Starting.
engine::Routine GamePlayController::EnterScenarioCutScene() {
    BeforeEnterCutScene();
    auto* timeline = enterAnimation.get();
    if (!timeline) {
        AfterEnterCutScene();
        co_return;
    }
    timeline->gameObject().SetActive(true);
    // The whole timeline by default; only the hut cuts it short.
    double limit = timeline->duration;
    if (scene == GameScene::CASETA) {
        // Read now: the game manager clears the caught flag right after this call.
        auto* gm = Manager();
        auto* tm = TransitionManager::instance.get();
        // The hut has three cases. A player who was not caught sees the timeline only up to
        // kHutVanArrivalSeconds. One caught with kFirstLevelScene + 1 as the previous scene starts
        // at kHutCaughtInHutStartSeconds and runs to the end. One caught elsewhere sees all of it.
        const bool caught = gm && gm->playerCatched;
        if (!caught) limit = kHutVanArrivalSeconds;
        else if (tm && tm->previousScene == kFirstLevelScene + 1) timeline->SetTime(kHutCaughtInHutStartSeconds);
    }
    timeline->Play();
    for (;;) {
        // The link is looked up again on each pass, as the timeline may have gone while the
        // routine was waiting. A skip is noticed here too, at the latest one frame after the
        // button sets the flag.
        auto* t = enterAnimation.get();
        if (!t || !t->playing() || t->time() >= limit || skipIntro) break;
        co_await engine::NextFrame();
    }
    if (scene == GameScene::CASETA) NoLevelScript("secondCutSceneCamera depth");
    // Jumps to the last moment and applies it before switching the timeline off, so a skipped or
    // shortened cut-scene leaves the scene as a full one would.
    if (auto* t = enterAnimation.get()) {
        t->SetTime(t->duration);
        t->Evaluate();
        t->gameObject().SetActive(false);
    }
    AfterEnterCutScene();
}

void GamePlayController::BeforeEnterCutScene() {
    DebugLog("Before enter cut scene - " + std::string(engine::EnumName(scene)));
    // The player's look object stays off for the whole cut-scene; AfterEnterCutScene turns it back
    // on.
    SetLookObjectActive(false);
    SetGameplayState(GameplayState::Starting);
    if (auto* hud = Hud()) hud->ShowSkipButton();
}

// Turns the end of the cut-scene into play. The rod and the player are placed before the van is
// told of the arrival and the look is initialised, and Playing is requested only when all of that
// is done.
void GamePlayController::AfterEnterCutScene() {
    DebugLog("After enter cut scene - " + std::string(engine::EnumName(scene)));
    SetLookObjectActive(true);
    if (auto* rod = RodSceneController::instance.get()) rod->StartRodInNewScene();
    if (auto* placement = PlayerSceneController::instance.get()) placement->StartPlayerInNewScene();
    if (auto* van = VanTravelController::instance.get()) van->OnArriveToLocation();
    if (auto* hud = Hud()) hud->Initialize();
    // The flag is shared with the leaving cut-scene. Left set, it would end that one at its first
    // check.
    skipIntro = false;
    if (auto* hud = Hud()) hud->HideSkipButton();
    if (auto* look = gameCamera.get()) {
        look->Initialize();
        look->canLook = true;
    }
    SetGameplayState(GameplayState::Playing);
    if (TutorialStepIs(TutorialStepName::FIRST_TRAVEL))
        TutorialController::instance->OnEndStep(TutorialStepName::FIRST_TRAVEL);
}

// Only raises the flag; the running cut-scene routine polls it once a frame and does the actual
// ending.
void GamePlayController::SkipIntro() {
    if (auto* hud = Hud()) hud->OnSkipIntro();
    skipIntro = true;
}

// ---- Leaving -------------------------------------------------------------------------

void GamePlayController::OnNewLocationSelected(GameScene gameScene) {
    auto* gm = Manager();
    if (!gm) return;
    // Resolved before anything is changed, so an unknown scene leaves the level running as it was.
    const int next = gm->GetSceneID(gameScene);
    if (next < 0) return;  // not a scene; the game manager has logged it
    if (auto* van = VanTravelController::instance.get()) van->OnStartTravel();
    StartRoutine("LeaveScenarioCutScene", LeaveScenarioCutScene(next));
}

// Plays the departure timeline and asks for the next scene shortly before it ends.
// BeforeLeaveCutScene comes first on both paths, so the level is finalised even when there is no
// timeline.
engine::Routine GamePlayController::LeaveScenarioCutScene(int nextScene) {
    BeforeLeaveCutScene();
    auto* timeline = leaveAnimation.get();
    if (!timeline) {
        // With no timeline to cover the fade, the scene change is asked for at once.
        if (auto* gm = Manager()) gm->OnChangeGameplayScene(nextScene, leaveSceneFadeTime);
        co_return;
    }
    timeline->gameObject().SetActive(true);
    timeline->Play();
    // The fade-out runs over the cut-scene's last seconds.
    const double limit = timeline->duration - leaveSceneFadeTime;
    for (;;) {
        auto* t = leaveAnimation.get();
        if (!t || !t->playing() || t->time() >= limit || skipIntro) break;
        co_await engine::NextFrame();
    }
    // Reached by a skip as well, in which case the fade starts from wherever the timeline stands.
    if (auto* gm = Manager()) gm->OnChangeGameplayScene(nextScene, leaveSceneFadeTime);
    // The timeline keeps its object for the length of the fade, so the picture does not change
    // while it is still partly visible.
    co_await engine::WaitForSeconds(leaveSceneFadeTime);
    if (auto* t = leaveAnimation.get()) t->gameObject().SetActive(false);
    AfterLeaveCutScene();
}

void GamePlayController::BeforeLeaveCutScene() {
    DebugLog("Before leave cut scene - " + std::string(engine::EnumName(scene)));
    // Ending is neither GameOver nor Catched, so OnCloseGameplayScene will not repeat the
    // finalising done on the next line.
    SetGameplayState(GameplayState::Ending);
    OnFinalizeGameplay();
    if (auto* hud = Hud()) {
        // The game UI goes first, then the skip button is shown on its own for the cut-scene.
        hud->HideGameUI();
        hud->ShowSkipButton();
    }
    if (auto* van = engine::World::Current().FindFirst<VanSceneBehaviour>()) van->CloseDoorsBeforeLeaving();
    SetMovementAndLook(false);
    SetLookObjectActive(false);
}

void GamePlayController::AfterLeaveCutScene() {
    DebugLog("After leave cut scene - " + std::string(engine::EnumName(scene)));
    if (auto* hud = Hud()) hud->HideSkipButton();
    // Cleared for the next cut-scene, as in AfterEnterCutScene.
    skipIntro = false;
}

// Lets the managers put away the level's rod, player, van and items before the scene changes. It
// has no guard against a second run, so each way out of the level must reach it once: leaving by
// the map through BeforeLeaveCutScene, quitting through GameplayEndByPlayer, a catch or game over
// through OnCloseGameplayScene.
void GamePlayController::OnFinalizeGameplay() {
    DebugLog("OnFinalizeGameplay");
    if (auto* qa = QAManager::instance.get()) qa->OnFinalizeGameplay();
    if (auto* rod = RodSceneController::instance.get()) rod->PrepareRodForChangeScene();
    if (auto* placement = PlayerSceneController::instance.get()) placement->PreparePlayerForChangeScene();
    if (auto* van = VanTravelController::instance.get()) van->OnLeaveLocation();
    if (auto* items = InteractableItemsManager::instance.get()) items->FinishGameplayScene();
}

void GamePlayController::OnCloseGameplayScene() {
    // Leaving by the map or for the menu has finalised already; a catch has not.
    if (gameplayState.current() == GameplayState::GameOver || gameplayState.current() == GameplayState::Catched) OnFinalizeGameplay();
    // Follows the finalising, so sounds started by those steps are stopped as well.
    engine::World::Current().Service<engine::AudioService>().StopAllSounds();
    if (auto* hud = Hud()) hud->OnGameplaySceneClosed();
    if (auto* items = InteractableItemsManager::instance.get()) items->OnGameplaySceneClosed();
}

// ---- Travel map ----------------------------------------------------------------------

void GamePlayController::OnShowMapSelection() {
    // The player is held still while the map is open. OnCloseMapSelectionUI below is the
    // counterpart that gives movement and look back.
    SetMovementAndLook(false);
    if (auto* hud = Hud()) hud->OnShowMapSelectionUI();
}

void GamePlayController::OnCloseMapSelectionUI() {
    SetMovementAndLook(true);
    if (auto* hud = Hud()) hud->OnCloseMapSelectionUI();
}

void GamePlayController::OnSelectMap(engine::GameObject* button) {
    // The HUD takes the entry by reference, so a missing one has to be stopped here.
    if (!button) {
        engine::Log::Warning("OnSelectMap without a map entry");
        return;
    }
    if (auto* hud = Hud()) hud->OnSelectMap(*button);
}

// ---- Pause and quitting --------------------------------------------------------------

void GamePlayController::OnPauseGameplay() {
    DebugLog("OnPauseGameplay");
    if (auto* pause = GameplayPauseController::instance.get()) pause->OnPaused(true);
}

void GamePlayController::OnContinueGameplay() {
    DebugLog("OnContinueGameplay");
    if (auto* pause = GameplayPauseController::instance.get()) pause->OnContinue();
}

void GamePlayController::OnClickPauseButton() {
    if (auto* pause = GameplayPauseController::instance.get()) pause->OnPaused(true);
}

void GamePlayController::OnApplicationPause(bool paused) {
    auto* tm = TransitionManager::instance.get();
    if (paused && tm && tm->currentLoadedScene.buildIndex <= kMenuScene && !tm->loading) OnPauseGameplay();
}

// Quits to the menu from the pause window. The level is finalised before the half-second fade is
// started, while its objects are still there.
void GamePlayController::OnBackToMenuFromPause() {
    if (auto* pause = GameplayPauseController::instance.get()) pause->BackToMenu();
    GameplayEndByPlayer();
    if (auto* analytics = AnalyticsManager::instance.get()) analytics->OnLeaveGame();
    if (auto* tm = TransitionManager::instance.get()) tm->FadeOut(kMenuScene, 0.5f);
}

// The player's own exit from the level. It finalises directly, because it requests neither
// GameOver nor Catched, the two states in which OnCloseGameplayScene would do so.
void GamePlayController::GameplayEndByPlayer() {
    if (auto* hud = Hud()) hud->OnGamePlayEndByPlayer();
    OnFinalizeGameplay();
    ForceHideMessage();
}

void GamePlayController::OnFinishTutorial() {
    if (auto* analytics = AnalyticsManager::instance.get()) analytics->OnCompleteTutorial();
}

// ---- Fog -----------------------------------------------------------------------------

void GamePlayController::UpdateFog(bool forCutScene, float start, float end) {
    auto& render = engine::RenderSettings::Current();
    auto* gm = Manager();
    const bool extreme = gm && gm->selectedGameMode == GameMode::EXTREME;
    engine::Camera* camera = nullptr;
    // Goes through the static player instance rather than the controller link, so it also works
    // when the HUD calls it before OnInitializeGameplay has filled that link.
    if (auto* player = PlayerController::instance.get())
        if (auto* child = player->childCam.get()) camera = child->GetComponent<engine::Camera>();
    if (extreme) {
        render.fog = true;
        render.fogMode = engine::FogMode::Linear;
        // In play the linear fog starts at 6 and is complete at 9: an object at 7.5 is half
        // hidden, since (9 - 7.5) / (9 - 6) = 0.5.
        render.fogStartDistance = forCutScene ? start : 6.f;
        render.fogEndDistance = forCutScene ? end : 9.f;
        render.fogColor = engine::Color{0.f, 0.f, 0.f, 1.f};
        // The far plane of 15 lies beyond the fog's end at 9, so in play objects are already fully
        // black before they are clipped.
        if (camera) camera->farClipPlane = forCutScene ? 45.f : 15.f;
        render.ambientMode = engine::AmbientMode::Flat;
        render.ambientLight = engine::Color{0.f, 0.f, 0.f, 1.f};
        render.skybox = {};
    } else {
        render.fog = false;
        if (camera) camera->farClipPlane = 320.f;
    }
}

// ---- Reports -------------------------------------------------------------------------

void GamePlayController::OnUsePuzleItem(PuzleName puzle, bool completedNow) {
    DebugLog("On use item in puzle " + std::string(engine::EnumName(puzle)));
    // A replay stops here, so it does not touch whatever the player is holding. The completion
    // itself then comes from OnMakePuzleAction.
    if (!completedNow) return;
    if (auto* player = controller.get()) player->OnUseCurrentItem();
    if (auto* puzles = PuzlesManager::instance.get()) puzles->OnCompletePuzle(puzle);
}

void GamePlayController::OnUsePuzleItem(PuzleItemName itemName) {
    DebugLog("On use item " + std::string(engine::EnumName(itemName)));
}

void GamePlayController::OnMakePuzleAction(PuzleName puzle, bool completedNow) {
    DebugLog("On make puzle action " + std::string(engine::EnumName(puzle)));
    // Reading the map opens the travel map only when it is done now, not when it is replayed.
    if (puzle == PuzleName::LEER_MAPA && completedNow) {
        auto* player = controller.get();
        if (player && player->knowFollowedByEnemie) {
            ShowMessage("message_rodnear", 8.f);
            // Returns before the puzzle is completed, so a player who knows the enemy is following
            // gets the message and the map reading is not recorded.
            return;
        }
        OnShowMapSelection();
    }
    if (auto* puzles = PuzlesManager::instance.get()) puzles->OnCompletePuzle(puzle);
}

void GamePlayController::OnDoAnimationAction(UseAnimationAction& action, const AnimationActionData& data) {
    DebugLog("OnDoAnimationAction");
    // The action is passed as a Ref and the data by value, because the routine goes on over many
    // frames after the caller's references have gone out of scope.
    StartRoutine("AnimationAction", AnimationActionRoutine(engine::Ref<UseAnimationAction>(&action), data));
}

// Takes the collider along with movement and look, so the player's body does not collide while the
// animated action moves things around. Each freeze needs a matching call with false.
void GamePlayController::SetPlayerFrozen(bool frozen) {
    if (auto* player = controller.get()) {
        player->canMove = !frozen;
        player->SetColliderEnabled(!frozen);
    }
    if (auto* look = gameCamera.get()) look->canLook = !frozen;
}

// Plays an animated action: the camera glides to the start point, plays its clip, and the player
// is set down at the end point. A missing point or clip is logged and its step left out, but the
// routine never returns early, so the player is always unfrozen at the end.
engine::Routine GamePlayController::AnimationActionRoutine(engine::Ref<UseAnimationAction> action,
                                                           AnimationActionData data) {
    if (auto* a = action.get()) a->OnStartAnimation();
    SetPlayerFrozen(true);
    if (auto* hud = Hud()) hud->OnStartInGameCutScene(false);

    engine::Ref<engine::GameObject> camera = playerCamera;
    if (auto* start = data.startPoint.get()) {
        DebugLog("Tween player camara to start point = " + start->name());
        if (auto* cam = camera.get()) {
            // Both tweens run side by side over the same time, so a single wait covers them.
            engine::Tween::Move(cam->transform(), start->transform().position(), kCameraToStartPointSeconds);
            engine::Tween::Rotate(cam->transform(), start->transform().rotation(), kCameraToStartPointSeconds);
            co_await engine::WaitForSeconds(kCameraToStartPointSeconds);
        }
    } else {
        engine::Log::Error("Animated action without a start point");
    }

    DebugLog("Play animation transition of camera :" + data.actionAnimation);
    // Looked up afresh, since the pointer used before the wait may no longer be valid.
    auto* cam = camera.get();
    auto* clips = cam ? cam->GetComponent<engine::ClipPlayer>() : nullptr;
    const engine::AnimationClipInfo* clip = clips ? clips->GetClip(data.actionAnimation) : nullptr;
    if (cam && clips && clip) {
        // Under the parent the clip's movement is relative to that object; without a parent the
        // camera plays it where it stands.
        if (auto* parent = data.parent.get()) cam->transform().SetParent(&parent->transform());
        // The wait lasts the clip's own length and is left out when Play refuses, so a clip that
        // did not start costs no time.
        if (clips->Play(data.actionAnimation)) co_await engine::WaitForSeconds(clip->length);
        if (auto* c = camera.get()) {
            // The clip is stopped before the camera is detached, so it no longer drives the
            // transform once the parent is gone.
            if (auto* p = c->GetComponent<engine::ClipPlayer>()) p->Stop();
            c->transform().SetParent(nullptr);
        }
    } else if (cam) {
        // The action goes on without its camera move rather than leave the player frozen.
        engine::Log::Error("Animated action: the camera has no clip named \"" + data.actionAnimation + "\"");
    }

    if (auto* end = data.endPoint.get()) {
        // The end point marks where the eyes should be, so the body goes lower by the eye height.
        // With the end point at a height of 3 and a distance of 1.6, the player is placed at 1.4.
        if (auto* player = controller.get())
            player->transform().setPosition(end->transform().position() -
                                            engine::Vec3{0.f, 1.f, 0.f} * player->distanceBetweenEyesAndFeet);
    } else {
        engine::Log::Error("Animated action without an end point");
    }
    // The player stays frozen, collider off, for one more frame after being moved.
    co_await engine::NextFrame();

    // The look is given the end point before control returns, so the view is settled by the time
    // the player can turn it.
    if (auto* end = data.endPoint.get())
        if (auto* look = gameCamera.get()) look->OnEndAnimationAction(end->transform());
    SetPlayerFrozen(false);
    if (auto* hud = Hud()) hud->OnExitCinematic(true);
    if (auto* a = action.get()) a->OnEndAnimation();
}

void GamePlayController::OnTakePuzleItem(PuzleItemBehaviour& item) {
    if (auto* hints = HintsWindowController::instance.get()) hints->OnTakePuzleItem(item.itemName);
}

void GamePlayController::OnDropPuzleItem(PuzleItemBehaviour& item) {
    if (auto* hud = Hud()) hud->OnDropItem();
    if (auto* hints = HintsWindowController::instance.get()) hints->OnDropItem(item.itemName);
}

// Hiding and coming out send the same call: the HUD is told to refresh, not which of the two
// happened.
void GamePlayController::OnPlayerHide() {
    if (auto* hud = Hud()) hud->UpdateHideUI();
}

void GamePlayController::OnPlayerUnHide() {
    if (auto* hud = Hud()) hud->UpdateHideUI();
}

// Takes movement, the held item and the motorbike from the player and clears the screen. Unlike
// OnDie it leaves canLook alone and starts no ragdoll.
void GamePlayController::OnStartGetAttacked() {
    if (auto* player = controller.get()) {
        player->canMove = false;
        player->DropItem();
        if (player->driving) player->LeaveMotorbike();
    }
    if (auto* bob = CameraMoveAnimation::instance.get()) bob->SetAnimationState(false);
    engine::World::Current().Service<engine::AudioService>().PlaySound("player_scream");
    if (auto* hud = Hud()) {
        hud->HideGameUI();
        ForceHideMessage();
        // Calls the HUD's own method, not the one of this class with the same name, which would
        // give movement and look back to the player in the middle of the attack.
        hud->OnCloseMapSelectionUI();
    } else {
        ForceHideMessage();
    }
}

// Stops the player completely, clears the HUD and hands the body to the ragdoll. Lives and the
// scene change are not dealt with here but in OnPlayerFinallyDie.
void GamePlayController::OnDie() {
    if (auto* player = controller.get()) {
        player->canMove = false;
        player->DropItem();
        if (player->driving) player->LeaveMotorbike();
    }
    if (auto* look = gameCamera.get()) look->canLook = false;
    if (auto* bob = CameraMoveAnimation::instance.get()) bob->SetAnimationState(false);
    engine::World::Current().Service<engine::AudioService>().PlaySound("player_scream");
    if (auto* hud = Hud()) hud->HideGameUI();
    if (auto* qa = QAManager::instance.get()) {
        qa->HideWindow();
        // CENTRO_COMERCIAL has the extra call for its race, made after the ordinary window has
        // been hidden.
        if (scene == GameScene::CENTRO_COMERCIAL) qa->HideWindowForRace(false);
    }
    ForceHideMessage();
    // Again the HUD's method, so the lock on movement and look set above stays in place.
    if (auto* hud = Hud()) hud->OnCloseMapSelectionUI();
    // Last, after the item has been dropped and the motorbike left, so the ragdoll starts from a
    // player free of both.
    OnStartPlayerRagdoll();
}

void GamePlayController::OnStartPlayerRagdoll() {
    auto* player = controller.get();
    auto* ragdoll = player ? player->ragdoll.get() : nullptr;
    if (!ragdoll) {
        engine::Log::Error("OnStartPlayerRagdoll: the player has no ragdoll");
        return;
    }
    ragdoll->OnDie(PlayerRagDoll::DeathType::GENERAL);
}

// Settles what a death leads to: another try or the game-over scene. The catch is reported to the
// game manager first, so the lives traced and compared below already include it.
void GamePlayController::OnPlayerFinallyDie() {
    auto* gm = Manager();
    if (!gm) return;
    gm->OnPlayerCatched();
    TraceLives();
    if (auto* player = controller.get()) player->SetColliderEnabled(false);
    // After the secret ending lives no longer matter: no state is requested and no scene change is
    // started from here.
    if (gm->secretFinalCompleted) {
        NoLevelScript("LeaveScenarioAndGoCredits");
        return;
    }
    if (gm->totalLifeAmount - gm->usedLifesAmount < 0) {
        gm->OnGameOver();
        // The state is requested before the scene change, here and in the other branch, because
        // OnCloseGameplayScene recognises by it that the level has not been finalised yet.
        SetGameplayState(GameplayState::GameOver);
        OnGameOver();
    } else {
        SetGameplayState(GameplayState::Catched);
        OnGetCatchedCustom();
    }
}

void GamePlayController::OnGetCatchedCustom() {
    // A catch leads to the same scene whatever level it happened in. EnterScenarioCutScene
    // compares previousScene with this same number to choose where its timeline starts.
    if (auto* gm = Manager()) gm->OnChangeGameplayScene(kFirstLevelScene + 1, 1.f);
}

void GamePlayController::OnGameOver() {
    DebugLog("On Game Over!");
    if (auto* gm = Manager()) gm->OnChangeGameplayScene(kGameOverScene, 1.f);
}

// ---- HUD buttons ---------------------------------------------------------------------

void GamePlayController::OnClickInteract() {
    auto* ray = PlayerInteraction::instance.get();
    if (!ray || !ray->hasInteraction) return;
    if (auto* target = ray->currentInteractionItem.get()) target->Interact();
}

// Finishes the current interaction in return for a watched advert. Nothing happens without a
// displayer, without an advert ready, or when the advert ends without the reward.
engine::Task<void> GamePlayController::OnClickCompleteInteract() {
    // Comes before the wait for the advert, because the code after that wait still belongs to this
    // component.
    co_await engine::BindOwner(*this);
    const std::string placement = PlacementText(PlacementName::COMPLETE_INTERACTION);
    if (!adsRVDisplayer || !adsRVDisplayer->CanDisplayAd(placement)) co_return;
    const bool rewarded = co_await adsRVDisplayer->DisplayAd(placement);
    if (!rewarded) co_return;
    // The player may have looked elsewhere while the advert ran: take the target now.
    auto* ray = PlayerInteraction::instance.get();
    if (auto* target = ray ? ray->currentInteractionItem.get() : nullptr) target->CompleteInteract();
}

void GamePlayController::OnClickRideMotorbike() {
    auto* ray = PlayerInteraction::instance.get();
    if (!ray || !ray->hasInteraction) return;
    // Targets that are not motorbikes are ignored, so the button can be pressed on any interaction
    // without harm to it.
    if (auto* target = ray->currentInteractionItem.get())
        if (auto* motorbike = target->GetComponent<MotorbikeController>()) motorbike->RideMotorbike();
}

void GamePlayController::OnClickCrawl() {
    // The stance changes before the HUD is refreshed, so the sprite shows the new one.
    if (auto* player = controller.get()) player->SwitchStandUp();
    if (auto* hud = Hud()) hud->UpdateStandupSprite();
}

void GamePlayController::OnClickDrop() {
    auto* player = controller.get();
    if (!player || !player->carryingItem) return;
    auto* item = player->currentItem.get();
    // Three outcomes, tested in this order: an item that refuses release gives a message, the
    // rifle during its tutorial step gives another, and anything else is dropped. The first test
    // wins, so a rifle that cannot be released shows the general message.
    if (item && !item->CanRelease()) {
        ShowMessage("message_cant_drop_item", 10.f);
    } else if (item && item->itemName == PuzleItemName::ELECTRORIFLE && TutorialStepIs(TutorialStepName::USE_RIFLE)) {
        ShowMessage("message_trydrop_mikeweapon", 8.f);
    } else {
        player->DropItem();
    }
}

void GamePlayController::OnClickLeaveMotorbike() {
    if (auto* player = controller.get()) player->LeaveMotorbike();
}

void GamePlayController::ClickFishingAction() {
    auto* player = controller.get();
    auto* item = player ? player->currentItem.get() : nullptr;
    // Only this rod reacts; with another item or empty hands the button does nothing. The catch
    // button below applies the same test.
    if (!item || item->itemName != PuzleItemName::CANA_PESCAR_1) return;
    if (auto* rod = item->GetComponent<FishingRodBehaviour>()) rod->FishingAction();
}

void GamePlayController::ClickCatchFishAction() {
    auto* player = controller.get();
    auto* item = player ? player->currentItem.get() : nullptr;
    if (!item || item->itemName != PuzleItemName::CANA_PESCAR_1) return;
    if (auto* rod = item->GetComponent<FishingRodBehaviour>()) rod->PlayerCatchInteraction();
}

// Recharges the held weapon in return for a watched advert, on the same terms as
// OnClickCompleteInteract.
engine::Task<void> GamePlayController::OnClickRechargeWeapon() {
    co_await engine::BindOwner(*this);
    const std::string placement = PlacementText(PlacementName::CHARGE_WEAPON);
    if (!adsRVDisplayer || !adsRVDisplayer->CanDisplayAd(placement)) co_return;
    const bool rewarded = co_await adsRVDisplayer->DisplayAd(placement);
    if (!rewarded) co_return;
    // The held item is looked up after the advert, so the reward goes to what the player holds
    // now. An item with none of the three weapon components gets nothing.
    auto* player = controller.get();
    auto* item = player ? player->currentItem.get() : nullptr;
    if (!item) co_return;
    if (auto* slingshot = item->GetComponent<TirachinasBehaviour>()) slingshot->OnRechargeWithVideo();
    else if (auto* rifle = item->GetComponent<MikeGunBehaviour>()) rifle->OnRechargeWithVideo();
    else if (auto* golden = item->GetComponent<GoldenGunBehaviour>()) golden->OnRechargeWithVideo();
}

void GamePlayController::ClickShoot() {
    if (auto* player = controller.get()) player->Shoot();
}

// One button for both directions. A hidden player comes out, any other goes into the current
// hiding place, and without a place nothing happens.
void GamePlayController::OnClickHide() {
    auto* player = controller.get();
    if (!player) return;
    auto* rod = RodBehaviour::instance.get();
    auto* place = player->currentHiddingPlace.get();
    // An attacking rod also leads into this branch, so a player who is not yet hidden cannot slip
    // into a hiding place during the attack. The inner test then lets out only someone who is
    // really in this place.
    if (player->isHidden || (rod && rod->state == RodState::ATTACK)) {
        if (place && place->isHiddenHere) {
            // The tutorial step is closed before the exit itself, while the player is still in the
            // hiding place.
            if (TutorialStepIs(TutorialStepName::UNHIDE))
                TutorialController::instance->OnEndStep(TutorialStepName::UNHIDE);
            place->OnExitHide();
        }
    } else if (place) {
        place->OnHide();
        if (TutorialStepIs(TutorialStepName::HIDE)) NoLevelScript("PlayFallMapAnimation");
    }
}

// Acts at once; there is no waiting in this method.
void GamePlayController::DisableCameraWithDelayBetweenScenes() { SetLookObjectActive(false); }

// ---- Tween helpers -------------------------------------------------------------------

engine::Routine GamePlayController::TweenToTransform(engine::Ref<engine::GameObject> moved,
                                                     engine::Ref<engine::GameObject> target, float duration) {
    // Ends at once when either object is missing, where the overload below still waits out the
    // duration.
    auto* m = moved.get();
    auto* t = target.get();
    if (!m || !t) co_return;
    // The target's position and rotation are read once, so the tween goes to where the target
    // stood at the start even if it moves meanwhile.
    co_await TweenToTransform(moved, t->transform().position(), t->transform().rotation().eulerAngles(), duration);
}

engine::Routine GamePlayController::TweenToTransform(engine::Ref<engine::GameObject> moved, engine::Vec3 position,
                                                     engine::Vec3 euler, float duration) {
    // The tweens run on their own and the routine only waits beside them. A caller awaiting it
    // therefore goes on after the full duration, whether or not there was anything to move.
    if (auto* m = moved.get()) {
        engine::Tween::Move(m->transform(), position, duration);
        engine::Tween::Rotate(m->transform(), engine::Quat::Euler(euler), duration);
    }
    co_await engine::WaitForSeconds(duration);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::GamePlayController)
