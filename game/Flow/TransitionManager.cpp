/*
 * Covers every scene change with a fade and the text that goes with it. FadeOut stores the target,
 * prepares the overlay and darkens the screen; when the background is opaque, FadeOutFinished
 * tells the GameManager and loads the target, at once, after a delay, or by way of the cut-scene
 * scene. The world's sceneLoaded event then leads to OnLevelFinishedLoading, which records the new
 * scene and calls FadeIn, and FadeInFinished puts the overlay away. targetScene, previousScene and
 * currentLoadedScene carry the state between these steps, and targetScene stays set until the next
 * FadeOut.
 */
#include "Flow/TransitionManager.h"

#include <sstream>

#include "Flow/CutSceneBetweenScenesBehaviour.h"
#include "Flow/GameManager.h"
#include "Flow/GamePlayController.h"
#include "Flow/SelectMapWindowController.h"
#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/i18n/Localization.h"
#include "engine/trace/Trace.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace game {

using engine::Tween;

namespace {
// Seconds as the log lines show them: 8, 0.5, 0.05.
std::string Seconds(float value) {
    std::ostringstream out;
    // Default stream output drops trailing zeros, where std::to_string would give 8.000000.
    out << value;
    return out.str();
}
std::string Translate(const std::string& term) { return engine::Localization::Current().GetTranslation(term); }
void Show(engine::ui::Label* label, bool shown) {
    if (label) label->gameObject().SetActive(shown);
}
// Tests the object's own active flag; a null component counts as not shown.
bool Shown(const engine::Component* c) { return c && c->gameObject().activeSelf(); }
}  // namespace

void TransitionManager::Describe(engine::TypeDescriber<TransitionManager>& f) {
    // The overlay is kept across loads; a second copy (scene 0 loaded again) would run
    // every fade twice, so the first one stays and the newer copy goes.
    f.instance(&TransitionManager::instance, engine::InstancePolicy::KeepFirst);
    f.field("fadeBackground", &TransitionManager::fadeBackground);
    f.field("fadeContent", &TransitionManager::fadeContent);
    f.field("gameplayMessage", &TransitionManager::gameplayMessage);
    f.field("loadingMessage", &TransitionManager::loadingMessage);
    f.field("lifesLeftMessage", &TransitionManager::lifesLeftMessage);
    f.field("lifesText", &TransitionManager::lifesText);
    f.field("logEnabled", &TransitionManager::logEnabled);
}

void TransitionManager::DebugLog(const std::string& text) const {
    if (logEnabled) engine::Log::Debug(text);
}

void TransitionManager::Awake() {
    mCanvas = GetComponent<engine::ui::Canvas>();
    // The overlay's canvas is on only from the start of a fade-out to the end of the fade-in.
    if (mCanvas) mCanvas->SetEnabled(false);
    engine::DontDestroyOnLoad(gameObject());
    previousScene = 0;
    auto& world = engine::World::Current();
    // Scene 0 is recorded by hand, because OnLevelFinishedLoading returns early for it. The name
    // source may be unset, which leaves the name empty.
    currentLoadedScene = {0, world.sceneSource().name ? world.sceneSource().name(0) : std::string()};
    Show(loadingMessage.get(), false);
}

void TransitionManager::OnEnable() {
    engine::Ref<TransitionManager> self(this);
    // The subscription is held in a member so that OnDisable can end it; the Ref guards against a
    // call after the manager is gone.
    sceneLoadedSubscription_ = engine::World::Current().sceneLoaded.Subscribe([self](engine::SceneHandle scene) {
        if (self) self->OnLevelFinishedLoading(scene);
    });
}

void TransitionManager::OnDisable() { sceneLoadedSubscription_.Reset(); }

SceneType TransitionManager::GetSceneType(int id) {
    if (id == 2) return SceneType::MENU;
    if (id >= 3 && id <= 8) return SceneType::GAMEPLAY;
    if (id == 9) return SceneType::GAMEOVER;
    if (id == 10) return SceneType::CUTSCENE;
    // Every number without a range above ends here, such as 0, 1 or 11.
    return SceneType::CONFIG;
}

// ---- Fade out ------------------------------------------------------------------------

void TransitionManager::FadeOut(int sceneIndex, float duration) {
    DebugLog("FadeOut to scene " + std::to_string(sceneIndex) + " in " + Seconds(duration) + "s");
    // Must be set before PrepareFadeOut, which chooses the overlay text by it.
    targetScene = sceneIndex;
    PrepareFadeOut();
    // Traced after the preparation, since only then are the text and the lives display settled.
    TraceFade("out", sceneIndex, duration);
    if (fadeContent) Tween::Alpha(*fadeContent, 1.f, duration);
    if (fadeBackground) {
        engine::Ref<TransitionManager> self(this);
        // The load hangs on the background's tween alone; the content fades beside it with the
        // same duration and triggers nothing.
        Tween::Alpha(*fadeBackground, 1.f, duration).OnComplete([self] {
            if (self) self->FadeOutFinished();
        });
    }
}

void TransitionManager::PrepareFadeOut() {
    overlayText_.clear();
    if (mCanvas) mCanvas->SetEnabled(true);
    loading = true;
    // The background catches pointer input from here on, so the scene being left cannot be clicked
    // during the fade.
    if (fadeBackground) fadeBackground->raycastTarget = true;
    // Stops what an unfinished fade-in left behind. Its background tween ends in FadeInFinished,
    // which would switch the canvas off and clear loading in the middle of this fade-out.
    for (engine::Object* o : {static_cast<engine::Object*>(fadeBackground.get()),
                              static_cast<engine::Object*>(fadeContent.get()),
                              static_cast<engine::Object*>(gameplayMessage.get()),
                              static_cast<engine::Object*>(loadingMessage.get())})
        if (o) Tween::Kill(*o);
    Show(loadingMessage.get(), false);

    GameManager* gm = GameManager::instance.get();
    // Scenes 4 and up get a message about the trip; scene 3 and below get the plain loading text.
    if (targetScene > 3) {
        // Once the game is completed the screen fades without any text.
        if (gm && (gm->gameCompleted || gm->secretFinalCompleted)) return;
        if (gameplayMessage) {
            Show(gameplayMessage.get(), true);
            gameplayMessage->setAlpha(0.f);
        }
        if (lifesLeftMessage) lifesLeftMessage->gameObject().SetActive(false);

        // The level controller of the scene being left; the cut-scene scene has none.
        GamePlayController* level = GamePlayController::instance.get();
        // With no level controller the state counts as Playing, so leaving the cut-scene scene
        // leads to the destination text.
        GameplayState state = level ? level->gameplayState.current() : GameplayState::Playing;
        if (state == GameplayState::Catched) {
            overlayText_ = Translate(gm && gm->playerGotHit ? "message_captured_hit" : "message_captured");
            ShowLives();
            // Lives appear on the way out only after a capture; for other trips PrepareFadeIn
            // shows them on arrival.
            if (lifesLeftMessage) Tween::Alpha(*lifesLeftMessage, 1.f, 0.5f);
        } else if (state == GameplayState::GameOver) {
            overlayText_ = Translate("message_capturedmany");
        } else {
            const MapData* map = nullptr;
            if (auto* maps = SelectMapWindowController::instance.get()) map = maps->GetMapData(targetScene);
            if (map) {
                // The place name is itself a term, so it is translated before it replaces "{0}" in
                // the message.
                overlayText_ = engine::Localization::Replace(Translate("message_nextscene"), "{0}", Translate(map->nameKey));
            } else {
                // Without a map entry for the destination (no map window in this scene)
                // the overlay shows no destination text rather than a broken one.
                engine::Log::Warning("No map entry for scene " + std::to_string(targetScene));
                Show(gameplayMessage.get(), false);
                return;
            }
        }
        if (gameplayMessage) {
            gameplayMessage->text = overlayText_;
            Tween::Alpha(*gameplayMessage, 1.f, 0.5f);
        }
    } else {
        // Kept in overlayText_ even without a label, so the trace still records the text.
        overlayText_ = kLoadingText;
        if (loadingMessage) {
            loadingMessage->text = kLoadingText;
            Show(loadingMessage.get(), true);
            Tween::Alpha(*loadingMessage, 1.f, 0.25f);
        }
    }
}

void TransitionManager::ShowLives() {
    if (!lifesLeftMessage) return;
    lifesLeftMessage->gameObject().SetActive(true);
    if (lifesText)
        if (auto* gm = GameManager::instance.get()) lifesText->text = std::to_string(gm->currentLifes());
}

// Runs with the screen fully covered. The GameManager is told that the old scene is over before
// the cut-scene question is asked and before any load starts.
void TransitionManager::FadeOutFinished() {
    DebugLog("Fade Out finished");
    GameManager* gm = GameManager::instance.get();
    const int left = currentLoadedScene.buildIndex;
    if (gm) {
        if (left == 2) gm->OnMenuSceneFinished();
        else if (left > 2) gm->OnGameplaySceneFinished();
    }
    previousScene = left;

    // A cut scene can come only after leaving a level, 3 to 8, for scene 3 or above, and not after
    // a capture, a hit or the end of the game. Scene 10 lies outside that range, so leaving the
    // cut scene cannot start it again.
    if (gm && targetScene >= 3 && left >= 3 && left <= 8 && !gm->gameCompleted && !gm->secretFinalCompleted &&
        !gm->playerCatched && !gm->playerGotHit) {
        if (gm->GetCutSceneBySomeCriteria(previousScene, targetScene) != -1) {
            DebugLog("Force load cutscenes scene");
            // targetScene keeps the real destination. Going from 4 to 5 with a cut scene loads the
            // cut-scene scene with previousScene 4 and targetScene 5, the pair
            // OnLevelFinishedLoading uses to find the same cut scene. A later FadeOut to 5 leaves
            // from 10 and loads it directly.
            LoadNow(gm->GetSceneID(GameScene::CUTSCENES));
            return;
        }
    }

    DebugLog("Load scene " + std::to_string(targetScene));
    if (targetScene > 3 || targetScene == 1) {
        LoadNow(targetScene);
    } else if (targetScene == 2) {
        // previousScene was set to the scene being left just above. The menu thus waits 8 s when
        // reached from scenes 0 to 2 and 2 s when reached from a level or later scene, with the
        // loading text on screen.
        StartRoutine("LoadSceneWithDelay", LoadSceneWithDelay(targetScene, previousScene < 3 ? 8.f : 2.f));
    } else if (targetScene == 3) {
        StartRoutine("LoadSceneWithDelay", LoadSceneWithDelay(targetScene, 2.f));
    }
    // Scene 0 is never requested: nothing is loaded and the screen stays covered.
}

void TransitionManager::LoadNow(int scene) { engine::World::Current().LoadScene(scene); }

engine::Routine TransitionManager::LoadSceneWithDelay(int scene, float delay) {
    DebugLog("Load scene " + std::to_string(scene) + " after " + Seconds(delay) + "s of delay");
    // The wait starts after the fade-out, so it adds to it: a 1 s fade to scene 3 starts loading
    // about 3 s after FadeOut.
    co_await engine::WaitForSeconds(delay);
    DebugLog("Load scene " + std::to_string(scene) + " delayed");
    LoadNow(scene);
}

// ---- Scene arrival ---------------------------------------------------------------------

void TransitionManager::OnLevelFinishedLoading(const engine::SceneHandle& scene) {
    DebugLog("Loaded scene is " + scene.name);
    auto& world = engine::World::Current();
    const int index = scene.buildIndex;
    if (index == 0) return;
    if (index == 1) {
        // Scene 1 is only a step on the way to the menu. It is not recorded as the current scene
        // and gets no fade-in, so the overlay stays as it was.
        LoadNow(2);
        return;
    }
    world.SetActiveScene(scene);
    // Recorded before FadeIn, which puts this build index in its trace.
    currentLoadedScene = scene;
    DebugLog("Previous scene index = " + std::to_string(previousScene));
    DebugLog("Current scene index = " + std::to_string(index));
    GameManager* gm = GameManager::instance.get();
    if (index == 2) {
        // The GameManager is told before FadeIn here and for the levels below, because the fade's
        // preparation reads its flags and lives.
        if (gm) gm->OnMenuSceneLoaded();
        FadeIn(3.f);
    } else if (index >= 3 && index <= 9) {
        if (gm) gm->OnGameplaySceneLoaded();
        FadeIn(3.f);
    } else if (index == 10) {
        FadeIn(3.f);
        // Asks with the same pair that FadeOutFinished used. Without a GameManager the id is -1,
        // the value for no cut scene, and is still passed on.
        int id = gm ? gm->GetCutSceneBySomeCriteria(previousScene, targetScene) : -1;
        if (auto* player = world.FindFirst<CutSceneBetweenScenesBehaviour>()) player->SetCutScene(id);
        else engine::Log::Error("The cut-scene scene has no cut-scene player");
    } else {
        FadeIn(3.f);
    }
}

// ---- Fade in -------------------------------------------------------------------------

void TransitionManager::FadeIn(float duration) {
    DebugLog("FadeIn in " + Seconds(duration) + "s");
    PrepareFadeIn();
    TraceFade("in", currentLoadedScene.buildIndex, duration);
    if (fadeContent) Tween::Alpha(*fadeContent, 0.f, duration);
    if (fadeBackground) {
        engine::Ref<TransitionManager> self(this);
        // As in FadeOut, the background's tween decides when the fade is over.
        Tween::Alpha(*fadeBackground, 0.f, duration).OnComplete([self] {
            if (self) self->FadeInFinished();
        });
    }
}

void TransitionManager::PrepareFadeIn() {
    overlayText_.clear();
    if (mCanvas) mCanvas->SetEnabled(true);
    if (fadeBackground) Tween::Kill(*fadeBackground);
    if (fadeContent) Tween::Kill(*fadeContent);
    // Pointer input is let through as soon as the fade-in begins, while the background is still
    // fading.
    if (fadeBackground) fadeBackground->raycastTarget = false;

    // Goes by the requested target, as PrepareFadeOut did, so the text faded away here is the one
    // that was put up there.
    if (targetScene <= 3) {
        if (loadingMessage) {
            if (Shown(loadingMessage.get())) overlayText_ = loadingMessage->text;
            Tween::Alpha(*loadingMessage, 0.f, 0.25f);
        }
        return;
    }
    GameManager* gm = GameManager::instance.get();
    if (gm && (gm->gameCompleted || gm->secretFinalCompleted)) return;
    if (Shown(gameplayMessage.get())) {
        overlayText_ = gameplayMessage->text;
        // Held for 1 s and faded for 2 s, the message is gone exactly when the 3 s fade-in used on
        // arrival ends.
        Tween::Alpha(*gameplayMessage, 0.f, 2.f).SetDelay(1.f);
    }
    // Lives already up from a capture leave together with the message. Otherwise they are raised
    // now at full alpha and are gone after 2 s, except after a game over, when they are not shown.
    if (Shown(lifesLeftMessage.get())) {
        Tween::Alpha(*lifesLeftMessage, 0.f, 2.f).SetDelay(1.f);
    } else if (!gm || !gm->gameover) {
        ShowLives();
        if (lifesLeftMessage) {
            lifesLeftMessage->alpha = 1.f;
            Tween::Alpha(*lifesLeftMessage, 0.f, 1.f).SetDelay(1.f);
        }
    }
}

void TransitionManager::FadeInFinished() {
    DebugLog("Fade In finished");
    // Switching the objects off matters beyond looks: Shown tests their active flag in the next
    // fade to decide what to fade and trace.
    Show(gameplayMessage.get(), false);
    if (lifesLeftMessage) lifesLeftMessage->gameObject().SetActive(false);
    if (mCanvas) mCanvas->SetEnabled(false);
    // The flag was set in PrepareFadeOut, so it covers the whole change including any delay before
    // the load.
    loading = false;
}

void TransitionManager::TraceFade(const char* dir, int scene, float duration) {
    // The ordered type keeps the fields in the order they are added.
    nlohmann::ordered_json fields;
    fields["dir"] = dir;
    fields["scene"] = scene;
    fields["duration"] = engine::Trace::Number(duration);
    // No text is written as null rather than as an empty string.
    fields["text"] = overlayText_.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(overlayText_);
    // The lives field is present only when the lives display is up and there is a GameManager to
    // ask.
    if (Shown(lifesLeftMessage.get()))
        if (auto* gm = GameManager::instance.get()) fields["lives"] = gm->currentLifes();
    engine::World::Current().Service<engine::Trace>().Emit("fade", std::move(fields));
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::TransitionManager)
