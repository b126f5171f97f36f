#pragma once
// Plays named clips of known length on its object, one at a time (the camera's
// animation of an animated use action). The poses are the renderer's business; game
// logic needs which clip plays and for how long.
//
// Clock: game time. The frame in which Play starts a clip does not advance it; from
// the next frame on it advances by the frame time at the animation phase, and the
// clip ends (isPlaying false, time held at its length) in the first pass where its
// time ≥ length − 1 µs. A clip of length 0 ends at the pass of the frame it started.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/Describe.h"

namespace engine {

struct AnimationClipInfo {
    std::string name;
    float length = 1.f;  // seconds
    static void Describe(RecordDescriber<AnimationClipInfo>& f) {
        f.field("name", &AnimationClipInfo::name);
        f.field("length", &AnimationClipInfo::length);
    }
};

class ClipPlayer : public Component {
    NIVALOR_COMPONENT(ClipPlayer, engine::Component)
public:
    std::vector<AnimationClipInfo> clips;

    // Plays the clip called `name` from its start, stopping any other. When that clip
    // is already playing it goes on without rewinding. Returns false (after a warning)
    // when there is no such clip.
    bool Play(std::string_view name);
    // Stops playback and rewinds.
    void Stop();

    bool isPlaying() const { return playing_; }
    bool IsPlaying(std::string_view name) const { return playing_ && current_ == name; }
    // The clip last played ("" before any), its time in seconds and its length.
    const std::string& currentClip() const { return current_; }
    double time() const { return time_; }
    float length() const { return length_; }
    // The clip called `name`, or null.
    const AnimationClipInfo* GetClip(std::string_view name) const;

    static void Describe(TypeDescriber<ClipPlayer>& f) {
        f.field("clips", &ClipPlayer::clips);
        f.method("Play", &ClipPlayer::PlayByName);
        f.method("Stop", &ClipPlayer::Stop);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Advance();

private:
    void PlayByName(const std::string& name) { (void)Play(name); }

    std::string current_;
    float length_ = 0;
    double time_ = 0;
    bool playing_ = false;
    int64_t startFrame_ = -1;
};

}  // namespace engine
