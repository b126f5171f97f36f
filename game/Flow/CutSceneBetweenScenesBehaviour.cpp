/*
 * Plays one cut-scene out of a list and then fades to the scene its record names. SetCutScene
 * picks the entry and starts the PlayCutScene routine, which polls the timeline once per frame
 * until it nears its end, stops or is skipped, and then calls LoadNextScene. A missing entry or
 * timeline goes straight to LoadNextScene. The choice travels between these steps in current_ and
 * requestedId_, so SetCutScene has to come first.
 */
#include "Flow/CutSceneBetweenScenesBehaviour.h"

#include "Flow/CutSceneSubtitlesBehaviour.h"
#include "Flow/GameManager.h"
#include "Flow/GameUIManager.h"
#include "Flow/TransitionManager.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

void CutScene::Describe(engine::RecordDescriber<CutScene>& f) {
    f.field("cutSceneID", &CutScene::cutSceneID);
    f.field("cutscene", &CutScene::cutscene);
}

void CutSceneBetweenScenesBehaviour::Describe(engine::TypeDescriber<CutSceneBetweenScenesBehaviour>& f) {
    f.instance(&CutSceneBetweenScenesBehaviour::instance, engine::InstancePolicy::LatestWins);
    f.field("cutScenes", &CutSceneBetweenScenesBehaviour::cutScenes);
    f.method("OnSkipIntro", &CutSceneBetweenScenesBehaviour::OnSkipIntro);
    f.method("LoadNextScene", &CutSceneBetweenScenesBehaviour::LoadNextScene);
}

void CutSceneBetweenScenesBehaviour::SetCutScene(int id) {
    // All timeline objects are switched off first, so one left active in the scene does not show
    // beside the chosen one.
    for (auto& c : cutScenes)
        if (auto* t = c.cutscene.get()) t->gameObject().SetActive(false);
    requestedId_ = id;
    current_ = -1;
    for (size_t i = 0; i < cutScenes.size(); ++i)
        if (cutScenes[i].cutSceneID == id) {
            current_ = static_cast<int>(i);
            break;
        }
    if (current_ < 0 || !cutScenes[static_cast<size_t>(current_)].cutscene) {
        engine::Log::Error("No cut-scene to play for id " + std::to_string(id));
        // Resetting current_ makes LoadNextScene fall back on requestedId_, the same id, so a trip
        // without a playable timeline can still find its record.
        current_ = -1;
        LoadNextScene();
        return;
    }
    StartRoutine("PlayCutScene", PlayCutScene());
}

engine::Routine CutSceneBetweenScenesBehaviour::PlayCutScene() {
    engine::Ref<engine::TimelinePlayer> timeline = cutScenes[static_cast<size_t>(current_)].cutscene;
    timeline->gameObject().SetActive(true);
    timeline->Play();
    if (auto* hud = GameUIManager::instance.get()) hud->ShowSkipButton();
    engine::Log::Debug("Play cut scene now!");
    for (;;) {
        auto* t = timeline.get();
        // The test runs before the first wait, and the timeline is fetched anew each frame because
        // its object may be destroyed in between. A 20 s cut-scene ends here at 19.5 s.
        if (!t || !t->playing() || t->time() >= t->duration - kEndMarginSeconds || skipIntro) break;
        co_await engine::NextFrame();
    }
    if (auto* t = timeline.get(); t && skipIntro) {
        if (auto* subs = t->GetComponent<CutSceneSubtitlesBehaviour>()) subs->EndSubtitles();
        // A skip jumps to the same margin at which normal play stops and evaluates that moment, so
        // the fade starts from the closing picture.
        t->SetTime(t->duration - kEndMarginSeconds);
        t->Evaluate();
    }
    engine::Log::Debug("Cut scene finished... load target scene!");
    LoadNextScene();
}

void CutSceneBetweenScenesBehaviour::LoadNextScene() {
    auto* gm = GameManager::instance.get();
    if (!gm) return;
    const int id = current_ >= 0 ? cutScenes[static_cast<size_t>(current_)].cutSceneID : requestedId_;
    for (auto& record : gm->cutScenes)
        if (record.cutSceneID == id) {
            record.completed = true;
            const int target = gm->GetSceneID(record.loadSceneAfterCutscene);
            if (auto* tm = TransitionManager::instance.get(); tm && target >= 0) tm->FadeOut(target, kLeaveFadeSeconds);
            return;
        }
    // No record for the id: the fade manager still holds the trip's destination.
    engine::Log::Error("No between-levels record for cut-scene id " + std::to_string(id));
    // The fallback refuses the cut-scene scene itself, which would lead back here, and scene
    // numbers up to 2.
    if (auto* tm = TransitionManager::instance.get(); tm && tm->targetScene != kCutScenesScene && tm->targetScene > 2)
        tm->FadeOut(tm->targetScene, kLeaveFadeSeconds);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::CutSceneBetweenScenesBehaviour)
