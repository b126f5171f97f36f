/*
 * Runs the splash film through the video player's events: prepare, play, then leave. Start
 * subscribes to the events before it asks for preparation, and OnPrepared starts playback. A
 * missing player, the end of the film and an error all meet in LoadConfigurationScene, which acts
 * only once.
 */
#include "Flow/LogoBehaviour.h"

#include "v-liveops-modules/Code/Data/Cloud/Analytics/ICloudAnalytics.h"
#include "Flow/GameManager.h"
#include "Flow/TransitionManager.h"
#include "engine/core/Log.h"
#include "engine/video/VideoPlayer.h"

namespace game {

void LogoBehaviour::Describe(engine::TypeDescriber<LogoBehaviour>& f) {
    f.field("vp", &LogoBehaviour::vp);
    f.inject("cloudAnalytics", &LogoBehaviour::cloudAnalytics, engine::InjectMode::Required);
    f.method("LoadConfigurationScene", &LogoBehaviour::LoadConfigurationScene);
}

void LogoBehaviour::Start() {
    if (!vp) {
        engine::Log::Warning("[VideoPlayer] Play Movie Error: no video player");
        LoadConfigurationScene();
        return;
    }
    // The callbacks hold a Ref and test it before use, so an event that arrives after this
    // component is gone is dropped.
    engine::Ref<LogoBehaviour> self(this);
    prepared_ = vp->prepareCompleted.Subscribe([self] {
        if (self) self->OnPrepared();
    });
    endReached_ = vp->loopPointReached.Subscribe([self] {
        if (self) self->OnEndReached();
    });
    error_ = vp->errorReceived.Subscribe([self](const std::string& message) {
        if (self) self->OnError(message);
    });
    // Last on purpose of order: an event raised during this call already finds its subscriber.
    vp->Prepare();
}

void LogoBehaviour::OnPrepared() {
    if (cloudAnalytics) cloudAnalytics->LogEvent("Screen_Splash");
    engine::Log::Debug("Play the video");
    vp->Play();
}

void LogoBehaviour::OnEndReached() {
    engine::Log::Debug("End Reached");
    LoadConfigurationScene();
}

void LogoBehaviour::OnError(const std::string& message) {
    engine::Log::Warning("[VideoPlayer] Play Movie Error: " + message);
    LoadConfigurationScene();
}

void LogoBehaviour::LoadConfigurationScene() {
    if (left_) return;  // the film may report an error after its end
    // Set before anything else happens, so a further call made while the scene is being left stops
    // at the check above.
    left_ = true;
    gameObject().SetActive(false);
    // A live GameManager is the whole test: with one the splash leads to the menu, without one to
    // the configuration scene.
    const int scene = GameManager::instance ? kMenuScene : kConfigurationScene;
    if (auto* tm = TransitionManager::instance.get()) tm->FadeOut(scene, 0.05f);
    else engine::Log::Error("The splash found no fade manager");
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::LogoBehaviour)
