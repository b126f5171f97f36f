#pragma once
// Plays what the AudioService says is playing through an SDL2 audio device: one voice
// per sound instance (2-D, or 3-D at its position or following its object, heard from
// the active camera), with the group's and the play's volume, pitch, pause and fades,
// and one voice for the current playlist. The AudioService stays the one place that
// decides what plays; this output only follows it each frame.
//
// Clips are files under the assets folder: `audio/groups/<group>.wav` (or `.ogg`) for
// a sound group and `audio/playlists/<playlist>.wav` (or `.ogg`) for a playlist, which
// loops. A sound that ends by itself lets its clip finish; one that is stopped is cut.
//
// Failures fall back to silence, each logged once: no audio device, a missing or
// damaged clip. Update runs on the main thread; the device mixes on its own thread.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/event/Event.h"

namespace engine {

class World;

class SdlAudioOutput {
public:
    SdlAudioOutput(World& world, std::string assetsDir);
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    // Follows the audio service: starts, updates and ends voices. Once per frame.
    void Update();

    // False when no device could be opened (the game is silent).
    bool open() const { return device_ != 0; }
    // Voices mixing now (sounds and the playlist), for tests.
    int activeVoices() const;

    // A decoded clip: interleaved stereo floats at the device's rate.
    struct Clip {
        std::vector<float> samples;
        size_t frames() const { return samples.size() / 2; }
    };
    // Loads `audio/<folder>/<name>.wav|.ogg`, converted for the device (or for 44.1 kHz
    // stereo when there is none). Null, logged once per name, when it is missing or
    // damaged, or when the name is not a plain file name.
    std::shared_ptr<const Clip> LoadClip(const std::string& folder, const std::string& name);

private:
    struct Voice {
        uint64_t handle = 0;  // 0: the playlist voice
        std::shared_ptr<const Clip> clip;
        double position = 0;  // frames into the clip
        float pitch = 1, left = 1, right = 1;
        bool loop = false, paused = false;
        bool playing = false;  // mixing; false once the clip ended
        bool known = false;    // the audio service still lists it
    };
    static void Callback(void* self, uint8_t* stream, int len);
    void Mix(float* out, int frames);

    World& world_;
    std::string assetsDir_;
    uint32_t device_ = 0;
    int rate_ = 44100;
    bool audioInit_ = false;
    std::map<std::string, std::shared_ptr<const Clip>> clips_;  // null: could not be loaded
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;  // fixed capacity, reused
    Voice music_;
    std::string musicName_;
    Subscription stopped_;
};

}  // namespace engine
