#pragma once
// Which music playlist plays: the menu music, a level's music in bursts with silences
// between them, and the situation playlists ("Chase", "Home", "Race", "Final",
// "GameOver"). Every fade in goes to the music volume setting. Lives for the whole
// process. Times and fades are game time, so a paused game holds the cycle.
//
// The audio service traces every playlist action (`music {playlist, action}`).
#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"
#include "engine/routine/Routine.h"

namespace engine {
class Random;
}

namespace game {

class MusicManager : public engine::Component {
    NIVALOR_COMPONENT(MusicManager, engine::Component)
public:
    static inline engine::Ref<MusicManager> instance;

    static constexpr float kMenuMusicDelay = 0.25f;
    static constexpr float kMenuFadeInSeconds = 1.f;
    static constexpr float kFadeOutSeconds = 1.f;
    static constexpr float kFinalFadeInSeconds = 0.5f;
    // Whole seconds, the upper bounds excluded.
    static constexpr int kSilenceMin = 10, kSilenceMax = 30;
    static constexpr int kBurstMin = 20, kBurstMax = 30;

    bool musicIsPlaying = false;
    float waitTimeForPlayMusic = 0.f;
    float musicDuration = 0.f;
    float startedPlayingTime = 0.f;
    float fadeInChaseMusicTime = 0.25f;
    float fadeInGameplayMusicTime = 1.f;
    float fadeInGameplayMusicAfterChaseTime = 1.f;
    bool logEnabled = false;

    static void Describe(engine::TypeDescriber<MusicManager>& f);
    void Awake() override;

    void OnMenuSceneLoaded();
    void StartMenuMusic();
    void OnSceneMenuClosed();
    void OnGamePlaySceneLoaded() {}
    void OnStartGameplayMusic();
    void OnGamePlaySceneClosed();
    void OnFadeOutGameplayMusic();
    void OnFadeInGameplayMusic();
    void OnStartChaseMusic();
    void OnFinishChaseMusic();
    void OnStopChaseMusic();
    void OnStartHomeMusic();
    void OnStopHomeMusic();
    void OnStartRaceMusic();
    void OnStopRaceMusic();
    void StartFinalMusic();
    void StartGameOverMusic();

    // The silence and burst of one cycle, drawn from `random` in that order.
    struct CycleDraw {
        int silence = 0;
        int burst = 0;
    };
    static CycleDraw DrawCycle(engine::Random& random);

private:
    engine::Routine GameplayMusicBehaviour();
    // The level's playlist name ("Game" without a level controller).
    static std::string LevelPlaylist();
    static void FadeToMusicVolume(float seconds);
    static float MusicVolume();
};

}  // namespace game
