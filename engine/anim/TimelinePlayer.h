#pragma once
// A cut-scene timeline: a duration and signals that call methods by name when
// playback passes their time. The tracks themselves (camera moves, character
// animation) are the renderer's business; game logic needs the clock, the state and
// the signals.
//
// Clock: game time by default (holds at time scale 0), or unscaled time. The frame
// in which Play, Resume or SetTime is called does not advance the clock; from the
// next frame on it advances by the frame time at the animation phase, so a 2-s
// timeline played from 0 ends 120 frames after Play.
//
// Signals: each fires at most once per pass over its time, in time order (list order
// for equal times), at the animation phase of the frame whose advance reaches it
// (time ≤ the new time). After Play from stopped or SetTime, signals at or after the
// new time are due; SetTime never fires the ones it skips. A signal whose target is
// gone or lacks the method is logged and skipped. A signal may pause, stop, seek or
// deactivate the timeline: the remaining signals of that advance then wait.
//
// End: when the clock reaches `duration` the state becomes Stopped, the time stays at
// `duration` (the last pose holds) and `stopped` is raised. Stop() rewinds to 0 and
// raises `stopped` when the timeline was playing or paused; disabling the component
// or deactivating its object stops it the same way.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/event/Event.h"
#include "engine/reflect/Describe.h"

namespace engine {

enum class TimelineUpdateMode { GameTime, UnscaledGameTime };
NIVALOR_ENUM(TimelineUpdateMode, GameTime, UnscaledGameTime)

enum class PlayState { Stopped, Playing, Paused };
NIVALOR_ENUM(PlayState, Stopped, Playing, Paused)

// A method called by name on `target` at `time` seconds into the timeline.
struct TimelineSignal {
    float time = 0;
    Ref<Component> target;
    std::string method;
    static void Describe(RecordDescriber<TimelineSignal>& f) {
        f.field("time", &TimelineSignal::time);
        f.field("target", &TimelineSignal::target);
        f.field("method", &TimelineSignal::method);
    }
};

class TimelinePlayer : public Component {
    NIVALOR_COMPONENT(TimelinePlayer, engine::Component)
public:
    float duration = 0;  // seconds
    TimelineUpdateMode timeUpdateMode = TimelineUpdateMode::GameTime;
    std::vector<TimelineSignal> signals;

    // Raised when playback reaches the end or is stopped.
    Event<TimelinePlayer&> stopped;

    // From stopped: starts at the current time (0 after Stop; set it first with
    // SetTime to start later), or at 0 when the time is at or past the end. From
    // paused: resumes. While playing: nothing.
    void Play();
    // Playing → paused; otherwise nothing.
    void Pause();
    // Paused → playing; otherwise nothing.
    void Resume();
    // Stops and rewinds to 0.
    void Stop();
    // Moves the clock to `seconds` (clamped to 0..duration) without firing signals;
    // keeps the state.
    void SetTime(double seconds);
    // Applies the pose at the current time. Fires nothing; remembered for inspection.
    void Evaluate();

    double time() const { return time_; }
    PlayState state() const { return state_; }
    bool playing() const { return state_ == PlayState::Playing; }
    // The time of the last Evaluate, if any.
    std::optional<double> evaluatedTime() const { return evaluatedTime_; }

    static void Describe(TypeDescriber<TimelinePlayer>& f) {
        f.field("duration", &TimelinePlayer::duration);
        f.field("timeUpdateMode", &TimelinePlayer::timeUpdateMode);
        f.field("signals", &TimelinePlayer::signals);
        f.method("Play", &TimelinePlayer::Play);
        f.method("Pause", &TimelinePlayer::Pause);
        f.method("Resume", &TimelinePlayer::Resume);
        f.method("Stop", &TimelinePlayer::Stop);
        f.method("Evaluate", &TimelinePlayer::Evaluate);
    }

    void OnEnable() override;
    void OnDisable() override;

    // The animation phase's advance (called by the AnimationSystem).
    void Advance();

private:
    void Seek(double seconds);  // sets the clock and the next due signal
    void HoldThisFrame();
    void EndPlayback(bool rewind);

    double time_ = 0;
    PlayState state_ = PlayState::Stopped;
    std::optional<double> evaluatedTime_;
    int64_t holdFrame_ = -1;     // frame whose advance is skipped
    uint64_t generation_ = 0;    // bumped by every state or clock change from outside the advance
    std::vector<size_t> order_;  // signal indices by time, built when the clock is set
    size_t nextSignal_ = 0;      // into order_
};

}  // namespace engine
