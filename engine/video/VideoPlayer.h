#pragma once
// Stand-in for a film player (the splash film). A film is scene data: its length in
// `duration` seconds, and optionally a `file` that must exist under the assets folder
// ($NIVALOR_ASSETS_DIR). Nothing is decoded or drawn: the player keeps the film's
// clock and raises the events a real player would.
//
//   Prepare()  at the next frame raises prepareCompleted, or errorReceived when the
//              file is named but missing (or its name is not a plain relative path).
//   Play()     plays from the start (preparing first if needed, in which case the
//              film starts when it is prepared); loopPointReached is raised once
//              `duration` seconds of game time have passed, and playing stops.
//   Stop()     stops, rewinds and drops the prepared state; pending events are dropped.
// The player advances in its Update, so it holds while disabled or inactive, and at
// time scale 0.
#include <string>

#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/reflect/Describe.h"

namespace engine {

class VideoPlayer : public Component {
    NIVALOR_COMPONENT(VideoPlayer, engine::Component)
public:
    float duration = 0.f;  // seconds of film
    AssetRef file;         // relative to the assets folder; empty: none

    Event<> prepareCompleted;
    Event<> loopPointReached;
    Event<std::string> errorReceived;  // message

    void Prepare();
    void Play();
    void Stop();

    // True from Play() until the end is reached, Stop() or an error.
    bool isPlaying() const { return playing_; }
    bool isPrepared() const { return prepared_; }
    // Seconds of film played.
    double time() const;

    void Update() override;

    static void Describe(TypeDescriber<VideoPlayer>& f) {
        f.field("duration", &VideoPlayer::duration);
        f.field("file", &VideoPlayer::file);
        f.method("Prepare", &VideoPlayer::Prepare);
        f.method("Play", &VideoPlayer::Play);
        f.method("Stop", &VideoPlayer::Stop);
    }

private:
    // Empty when the film can be played, else the error message.
    std::string CheckFile() const;
    void BeginPlayback();

    bool prepared_ = false;
    bool preparing_ = false;
    bool playing_ = false;
    bool started_ = false;  // playback clock running
    double requestFrameTime_ = 0;  // unscaled clock of the frame Prepare() was called in
    double startTime_ = 0;         // game clock when playback began
};

}  // namespace engine
