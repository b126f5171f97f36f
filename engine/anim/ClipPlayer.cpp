/*
 * Times one named clip at a time. Play copies the clip's name and length and notes the frame;
 * Advance, registered with the AnimationSystem in OnEnable, then moves the time up to that copied
 * length. Editing `clips` during playback therefore leaves the running clip's length as it was.
 */
#include "engine/anim/ClipPlayer.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

NIVALOR_REGISTER_COMPONENT(ClipPlayer)

void ClipPlayer::OnEnable() {
    World::Current().Service<AnimationSystem>().Add(*this, [](Component& c) { static_cast<ClipPlayer&>(c).Advance(); });
}

void ClipPlayer::OnDisable() { AnimationSystem::RemoveFromCurrent(*this); }

// The first of several clips with the same name wins. The pointer goes into `clips`, so it must
// not be kept across a change to that vector.
const AnimationClipInfo* ClipPlayer::GetClip(std::string_view name) const {
    for (const AnimationClipInfo& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

bool ClipPlayer::Play(std::string_view name) {
    const AnimationClipInfo* clip = GetClip(name);
    if (!clip) {
        Log::Warning("clip player " + gameObject().name() + ": no clip " + std::string(name));
        return false;
    }
    if (IsPlaying(name)) return true;
    current_ = clip->name;
    // A negative length counts as 0.
    length_ = std::max(0.f, clip->length);
    time_ = 0;
    playing_ = true;
    startFrame_ = World::Current().time().frameCount;
    return true;
}

void ClipPlayer::Stop() {
    playing_ = false;
    time_ = 0;
}

void ClipPlayer::Advance() {
    if (!playing_) return;
    const TimeState& clock = World::Current().time();
    if (startFrame_ != clock.frameCount) time_ += clock.deltaTime;
    if (time_ >= length_ - kWaitEpsilon) {
        time_ = length_;
        playing_ = false;
    }
}

}  // namespace engine
