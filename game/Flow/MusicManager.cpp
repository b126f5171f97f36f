/*
 * Chooses the playlist the audio service plays and fades it to GameManager's music volume. Level
 * music runs in GameplayMusicBehaviour, a routine that alternates bursts and silences until
 * StopAllRoutines ends it. The routine and the situation calls share musicIsPlaying: chase, home
 * and race clear it, which takes the routine out of a burst and makes it wait, and
 * OnFinishChaseMusic or OnFadeInGameplayMusic sets it again. The final and game over music leave
 * that flag alone.
 */
#include "Flow/MusicManager.h"

#include "Flow/GameManager.h"
#include "Flow/GamePlayController.h"
#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace game {

namespace {
engine::AudioService& Audio() { return engine::World::Current().Service<engine::AudioService>(); }
}  // namespace

void MusicManager::Describe(engine::TypeDescriber<MusicManager>& f) {
    f.instance(&MusicManager::instance, engine::InstancePolicy::KeepFirst);
    f.field("fadeInChaseMusicTime", &MusicManager::fadeInChaseMusicTime);
    f.field("fadeInGameplayMusicTime", &MusicManager::fadeInGameplayMusicTime);
    f.field("fadeInGameplayMusicAfterChaseTime", &MusicManager::fadeInGameplayMusicAfterChaseTime);
    f.field("logEnabled", &MusicManager::logEnabled);
    f.method("StartMenuMusic", &MusicManager::StartMenuMusic);
    f.method("OnStartGameplayMusic", &MusicManager::OnStartGameplayMusic);
    f.method("OnFadeOutGameplayMusic", &MusicManager::OnFadeOutGameplayMusic);
    f.method("OnFadeInGameplayMusic", &MusicManager::OnFadeInGameplayMusic);
    f.method("OnStartChaseMusic", &MusicManager::OnStartChaseMusic);
    f.method("OnFinishChaseMusic", &MusicManager::OnFinishChaseMusic);
    f.method("OnStopChaseMusic", &MusicManager::OnStopChaseMusic);
    f.method("OnStartHomeMusic", &MusicManager::OnStartHomeMusic);
    f.method("OnStopHomeMusic", &MusicManager::OnStopHomeMusic);
    f.method("OnStartRaceMusic", &MusicManager::OnStartRaceMusic);
    f.method("OnStopRaceMusic", &MusicManager::OnStopRaceMusic);
    f.method("StartFinalMusic", &MusicManager::StartFinalMusic);
    f.method("StartGameOverMusic", &MusicManager::StartGameOverMusic);
}

void MusicManager::Awake() {
    // The object outlives scene changes, which fits the KeepFirst policy in Describe: a copy from
    // a later scene does not take over from the one that holds the running cycle.
    engine::DontDestroyOnLoad(gameObject());
}

// Read when a fade starts, so a changed setting is heard from the next fade on. Without a
// GameManager the music plays at half volume.
float MusicManager::MusicVolume() {
    auto* gm = GameManager::instance.get();
    return gm ? gm->musicVolume : 0.5f;
}

std::string MusicManager::LevelPlaylist() {
    auto* level = GamePlayController::instance.get();
    return level ? level->playlistName : std::string("Game");
}

void MusicManager::FadeToMusicVolume(float seconds) { Audio().FadePlaylistVolume(MusicVolume(), seconds, {}, false); }

// The order decides which number of the stream goes to which value, so swapping the two draws
// changes the timing that a given stream yields. Silence comes out as 10 to 29 seconds, burst as
// 20 to 29.
MusicManager::CycleDraw MusicManager::DrawCycle(engine::Random& random) {
    CycleDraw d;
    d.silence = random.Range(kSilenceMin, kSilenceMax);
    d.burst = random.Range(kBurstMin, kBurstMax);
    return d;
}

// ---- Menu --------------------------------------------------------------------------------

void MusicManager::OnMenuSceneLoaded() {
    // Replaces a start that is still pending, so two loads in quick succession start the menu
    // music once.
    CancelInvoke("StartMenuMusic");
    Invoke("StartMenuMusic", kMenuMusicDelay, [this] { StartMenuMusic(); });
}

void MusicManager::StartMenuMusic() {
    Audio().StartPlaylist("Menu");
    FadeToMusicVolume(kMenuFadeInSeconds);
}

void MusicManager::OnSceneMenuClosed() { Audio().StopPlaylist(); }

// ---- Levels ------------------------------------------------------------------------------

void MusicManager::OnStartGameplayMusic() {
    if (logEnabled) engine::Log::Debug("Start gameplay music");
    // No fade is asked for here, because the routine does it on its first pass when musicIsPlaying
    // is false.
    Audio().StartPlaylist(LevelPlaylist());
    // Each call adds a cycle; they all end when the level closes.
    StartRoutine("GameplayMusicBehaviour", GameplayMusicBehaviour());
}

void MusicManager::OnGamePlaySceneClosed() {
    // This object lives on into the next level, whose cycle must find the flag false in order to
    // fade in.
    musicIsPlaying = false;
    StopAllRoutines();
    Audio().StopPlaylist();
}

void MusicManager::OnFadeOutGameplayMusic() {
    musicIsPlaying = false;
    // Only the volume goes down and the playlist is not stopped, so OnFadeInGameplayMusic needs a
    // fade and no new start.
    Audio().FadePlaylistVolume(0.f, kFadeOutSeconds, {}, false);
}

void MusicManager::OnFadeInGameplayMusic() {
    musicIsPlaying = true;
    FadeToMusicVolume(fadeInGameplayMusicTime);
}

// One pass is a burst followed by a silence. With a burst of 25 and a silence of 12, the music
// fades in at 0, starts to fade out at 25, and the next pass draws new numbers just after 37. The
// fade out is part of the silence.
engine::Routine MusicManager::GameplayMusicBehaviour() {
    for (;;) {
        const CycleDraw draw = DrawCycle(engine::Random::Stream("music"));
        waitTimeForPlayMusic = static_cast<float>(draw.silence);
        musicDuration = static_cast<float>(draw.burst);
        startedPlayingTime = static_cast<float>(engine::Time::time());
        if (!musicIsPlaying) OnFadeInGameplayMusic();
        // The epsilon ends the burst on the frame that reaches its length, even if float rounding
        // leaves the difference slightly short.
        while (musicIsPlaying && engine::Time::time() - startedPlayingTime < musicDuration - engine::kWaitEpsilon)
            co_await engine::NextFrame();
        // The flag tells why the loop ended: still true means the burst ran its full length, false
        // means another call cleared it midway.
        if (musicIsPlaying) {
            OnFadeOutGameplayMusic();
            co_await engine::WaitForSeconds(waitTimeForPlayMusic);
            co_await engine::NextFrame();
        } else {
            // A situation playlist took over: wait until the level music is back.
            while (!musicIsPlaying) co_await engine::NextFrame();
            co_await engine::NextFrame();
        }
    }
}

// ---- Situations --------------------------------------------------------------------------

void MusicManager::OnStartChaseMusic() {
    // Takes a running burst out of its loop, so that its end does not fade out the chase playlist.
    musicIsPlaying = false;
    Audio().ChangePlaylist("Chase");
    FadeToMusicVolume(fadeInChaseMusicTime);
}

void MusicManager::OnFinishChaseMusic() {
    Audio().ChangePlaylist(LevelPlaylist());
    FadeToMusicVolume(fadeInGameplayMusicAfterChaseTime);
    // Lets the waiting routine go on to a new burst. It finds the flag already true and so does
    // not put its own fade over the one started here.
    musicIsPlaying = true;
}

void MusicManager::OnStopChaseMusic() { Audio().StopPlaylist(); }

void MusicManager::OnStartHomeMusic() {
    musicIsPlaying = false;
    Audio().ChangePlaylist("Home");
    FadeToMusicVolume(fadeInChaseMusicTime);
}

void MusicManager::OnStopHomeMusic() { Audio().StopPlaylist(); }

void MusicManager::OnStartRaceMusic() {
    musicIsPlaying = false;
    Audio().ChangePlaylist("Race");
    Audio().RestartPlaylist();
    FadeToMusicVolume(fadeInChaseMusicTime);
}

void MusicManager::OnStopRaceMusic() { Audio().StopPlaylist(); }

void MusicManager::StartFinalMusic() {
    Audio().ChangePlaylist("Final");
    FadeToMusicVolume(kFinalFadeInSeconds);
}

void MusicManager::StartGameOverMusic() {
    Audio().StartPlaylist("GameOver");
    FadeToMusicVolume(kFinalFadeInSeconds);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::MusicManager)
