/*
 * Runs a clock up to `duration` and calls methods by name as it passes their times. Seek rebuilds
 * the time-ordered index list and the position in it, and Advance works through the list from that
 * position. Changes of state or clock from outside Advance bump generation_, which is how Advance
 * notices that a signal's call has altered the playback it is still processing.
 */
#include "engine/anim/TimelinePlayer.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

NIVALOR_REGISTER_COMPONENT(TimelinePlayer)

void TimelinePlayer::OnEnable() {
    World::Current().Service<AnimationSystem>().Add(
        *this, [](Component& c) { static_cast<TimelinePlayer&>(c).Advance(); });
}

void TimelinePlayer::OnDisable() {
    AnimationSystem::RemoveFromCurrent(*this);
    if (state_ != PlayState::Stopped) EndPlayback(true);
}

void TimelinePlayer::Seek(double seconds) {
    const double end = std::max(0.0, static_cast<double>(duration));
    time_ = std::clamp(seconds, 0.0, end);
    // Indices are sorted instead of `signals`, so the list keeps its own order. A signal appended
    // later stays out of order_ until the next Seek.
    order_.resize(signals.size());
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::stable_sort(order_.begin(), order_.end(),
                     [this](size_t a, size_t b) { return signals[a].time < signals[b].time; });
    nextSignal_ = 0;
    while (nextSignal_ < order_.size() && signals[order_[nextSignal_]].time < time_ - kWaitEpsilon) ++nextSignal_;
    ++generation_;
}

void TimelinePlayer::HoldThisFrame() { holdFrame_ = World::Current().time().frameCount; }

void TimelinePlayer::Play() {
    if (state_ == PlayState::Playing) return;
    if (state_ == PlayState::Paused) {
        Resume();
        return;
    }
    // Seeks even when the time stays the same, so that edits made to `signals` while stopped reach
    // the firing order.
    Seek(time_ >= duration - kWaitEpsilon ? 0.0 : time_);
    state_ = PlayState::Playing;
    HoldThisFrame();
}

void TimelinePlayer::Pause() {
    if (state_ != PlayState::Playing) return;
    state_ = PlayState::Paused;
    ++generation_;
}

void TimelinePlayer::Resume() {
    if (state_ != PlayState::Paused) return;
    state_ = PlayState::Playing;
    ++generation_;
    HoldThisFrame();
}

void TimelinePlayer::Stop() {
    if (state_ == PlayState::Stopped) {
        Seek(0);
        return;
    }
    EndPlayback(true);
}

void TimelinePlayer::SetTime(double seconds) {
    Seek(seconds);
    if (state_ == PlayState::Playing) HoldThisFrame();
}

void TimelinePlayer::Evaluate() { evaluatedTime_ = time_; }

// State and clock are settled before `stopped` is raised, so a listener that calls Play starts a
// new playback; while still Playing, that call would do nothing.
void TimelinePlayer::EndPlayback(bool rewind) {
    state_ = PlayState::Stopped;
    if (rewind) Seek(0);
    else ++generation_;
    stopped.Invoke(*this);
}

void TimelinePlayer::Advance() {
    if (state_ != PlayState::Playing) return;
    const TimeState& clock = World::Current().time();
    double dt = timeUpdateMode == TimelineUpdateMode::UnscaledGameTime ? clock.unscaledDeltaTime : clock.deltaTime;
    // The pass goes on with a zero step instead of returning, so a signal due at the starting time
    // still fires in this frame.
    if (holdFrame_ == clock.frameCount) dt = 0;
    const double end = std::max(0.0, static_cast<double>(duration));
    double next = time_ + dt;
    const bool reachedEnd = next >= end - kWaitEpsilon;
    if (reachedEnd) next = end;
    time_ = next;

    const uint64_t generation = generation_;
    while (nextSignal_ < order_.size()) {
        const size_t index = order_[nextSignal_];
        if (index >= signals.size()) {  // the list shrank since the clock was set
            ++nextSignal_;
            continue;
        }
        if (signals[index].time > next + kWaitEpsilon) break;
        // Moved on before the call, so that a signal that pauses the timeline does not fire again
        // after Resume.
        ++nextSignal_;
        // Copied: the call may change the list.
        const Ref<Component> target = signals[index].target;
        const std::string method = signals[index].method;
        Component* c = target.get();
        if (!c || c->destroyRequested())
            Log::Warning("timeline " + gameObject().name() + ": signal " + method + " has no target");
        else if (!InvokeMethod(*c, method))
            Log::Error("timeline " + gameObject().name() + ": " + std::string(c->typeName()) + " has no method " +
                       method);
        // The generation also catches a Pause and Resume within one call, where the state looks
        // unchanged. Returning here skips the end as well: if a signal pauses at the end,
        // `stopped` waits for a pass after Resume.
        if (generation != generation_ || state_ != PlayState::Playing || destroyRequested() || !isActiveAndEnabled())
            return;
    }
    if (reachedEnd) EndPlayback(false);
}

}  // namespace engine
