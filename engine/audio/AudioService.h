#pragma once
// The audio service: named sound groups, buses, playlists, master volumes.
//
// There is no sound device behind it. The service keeps what would be heard — which
// sounds play, where, how loud, on which bus; which playlist plays and at what volume
// — so that tests and the headless driver can observe it, and it traces every sound
// that starts (`sound {group, at}`) and every playlist action (`music {playlist,
// action}`).
//
// Sound groups are data: `<assets>/audio/groups.json`
//     {"groups": {"rod_pain": {"bus": "ROD", "length": 1.2, "loop": false, "volume": 1}}}
// every key optional: `bus` (none), `length` in seconds (0), `loop` (false), `volume`
// of the group, 0 to 1 (1). The assets folder is `$NIVALOR_ASSETS_DIR`, read when the
// service is made; the app may load another file. A group missing from the data still
// plays, on no bus, with length 0.
//
// Time: sounds, their delays and their fades run in game time (they hold at time scale
// 0 and while paused by PauseAll). A sound started in a frame is counted from the next
// frame: a sound of length 0 is playing for the rest of the frame that started it, and
// one of 0.2 s ends 12 frames later at 60 Hz. Playlist fades run in real time unless
// asked otherwise. The service advances in the frame's tween phase.
//
// Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"

namespace engine {

class World;
class Trace;

// Identifies one playing instance of a sound group. Zero is "no sound".
struct SoundHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(SoundHandle a, SoundHandle b) { return a.id == b.id; }
};

struct SoundParams {
    float volume = 1.f;  // multiplies the group's volume; below 0 counts as 0
    float pitch = 1.f;
    float delay = 0.f;  // seconds of game time before the sound starts
};

struct SoundGroupData {
    std::string bus;  // empty: on no bus
    float length = 0.f;
    bool loop = false;
    float volume = 1.f;
};

// What the back-end knows of one sound instance.
struct SoundInfo {
    SoundHandle handle;
    std::string group;
    std::string bus;
    // Where it is heard: nullopt for a 2-D sound. A sound following an object reports
    // the object's position as of the last audio update (its last known one once the
    // object is gone).
    std::optional<Vec3> position;
    Ref<GameObject> source;  // the object it was played at or follows, if any
    bool following = false;
    float volume = 1.f;  // current volume (group volume × the play's volume, then fades)
    float pitch = 1.f;
    bool delayed = false;  // waiting for its delay; it has not started yet
    bool paused = false;
    bool loop = false;
    double elapsed = 0;  // seconds played, in game time
    int64_t startFrame = 0;
};

struct PlaylistInfo {
    std::string name;  // the current playlist; kept after StopPlaylist
    bool playing = false;
    bool paused = false;
    float volume = 1.f;  // the playlist controller's own volume, 0 to 1
    bool fading = false;
    float fadeTarget = 1.f;
};

class AudioService {
public:
    explicit AudioService(World& world);
    ~AudioService();
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    // ---- Group data ---------------------------------------------------------------
    // Loads `<assetsDir>/audio/groups.json`, replacing the current table. False (and
    // logged, naming the file and the group) when the file is missing or malformed;
    // the previous table stays then.
    [[nodiscard]] bool LoadGroupsFromAssets(const std::string& assetsDir);
    // Same from JSON text; `origin` names the source in error messages.
    [[nodiscard]] bool LoadGroupsJson(std::string_view text, std::string_view origin);
    // The data of `group`, or the defaults for a group the data does not name.
    SoundGroupData GroupData(std::string_view group) const;
    bool HasGroupData(std::string_view group) const;

    // ---- Playing ------------------------------------------------------------------
    // Plays `group` without position. Returns its handle, or an empty handle when the
    // group name is empty.
    SoundHandle PlaySound(std::string_view group, SoundParams params = {});
    // Plays `group` at a fixed point in metres.
    SoundHandle PlaySoundAt(std::string_view group, Vec3 position, SoundParams params = {});
    // Plays `group` at `object`'s current position; the sound stays there but counts
    // as one of the object's sounds (StopSoundsOf, FadeOutSoundsOf).
    SoundHandle PlaySoundAt(std::string_view group, GameObject& object, SoundParams params = {});
    // Plays `group` following `object` as it moves.
    SoundHandle PlaySoundFollowing(std::string_view group, GameObject& object, SoundParams params = {});

    // ---- Stopping, pausing, fading ------------------------------------------------
    void StopSound(SoundHandle handle);
    // Stops every instance of `group`.
    void StopAllOfSound(std::string_view group);
    // Stops every sound on bus `bus`.
    void StopBus(std::string_view bus);
    // Stops every sound played at or following `object`.
    void StopSoundsOf(const GameObject& object);
    void StopAllSounds();
    // Pauses every sound (and its delay and fade) where it is; ResumeAll continues
    // them from there. Sounds started while paused play normally.
    void PauseAll();
    void ResumeAll();
    // Fades one sound's volume to `target` (0 to 1 of full scale) over `seconds` of
    // game time; it keeps playing at the target.
    void FadeSound(SoundHandle handle, float target, float seconds);
    // Fades every sound at or following `object` to silence over `seconds`, then
    // stops them.
    void FadeOutSoundsOf(const GameObject& object, float seconds);

    // ---- Queries ------------------------------------------------------------------
    bool IsPlaying(SoundHandle handle) const;  // delayed and paused count as playing
    bool IsGroupPlaying(std::string_view group) const;
    const SoundInfo* Find(SoundHandle handle) const;
    // Every current sound (delayed and paused included), oldest first.
    const std::vector<SoundInfo>& sounds() const { return sounds_; }
    std::vector<SoundInfo> SoundsOnBus(std::string_view bus) const;
    // The most recent starts (up to kHistory), oldest first, for tests: a sound of
    // length 0 is gone from sounds() a frame later but stays here.
    static constexpr size_t kHistory = 1024;
    const std::deque<SoundInfo>& history() const { return history_; }
    bool paused() const { return paused_; }
    // Raised for each sound cut short by a Stop call or by FadeOutSoundsOf, not for a
    // sound that ends by itself (a sound output lets those finish their clip).
    Event<SoundHandle> soundStopped;

    // ---- Volumes (0 to 1) ---------------------------------------------------------
    float masterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);
    float playlistMasterVolume() const { return playlistMasterVolume_; }
    void SetPlaylistMasterVolume(float volume);

    // ---- Playlists ----------------------------------------------------------------
    // Starts playlist `name` from its first clip at the controller's current volume.
    void StartPlaylist(std::string_view name);
    // Switches to playlist `name`; nothing happens when it is already the playing one.
    void ChangePlaylist(std::string_view name);
    // Plays the current playlist again from its first clip.
    void RestartPlaylist();
    // Stops the playlist; its name stays current and a running fade goes on.
    void StopPlaylist();
    // Pause and resume the playlist where it is.
    void PausePlaylist();
    void ResumePlaylist();
    // Moves the controller's volume from where it is to `target` (0 to 1) over
    // `seconds`, in real time (unscaled) unless `realTime` is false, and then calls
    // `onDone` from the audio update — never inside this call, not even for 0 s. The
    // volume ends exactly at `target` and stays there. A new fade replaces a running
    // one, whose `onDone` is then never called. `onDone` must not outlive what it
    // captures: capture Refs.
    void FadePlaylistVolume(float target, float seconds, std::function<void()> onDone = {}, bool realTime = true);
    const PlaylistInfo& playlist() const { return playlist_; }
    const std::string& currentPlaylist() const { return playlist_.name; }
    bool isPlaylistPlaying() const { return playlist_.playing; }

private:
    struct Fade {
        bool active = false;
        float from = 0, to = 0;
        double seconds = 0, elapsed = 0;
        bool stopAtEnd = false;
    };
    struct Playing {
        Fade fade;
        double delayLeft = 0;
        double duration = 0;  // seconds of game time until it ends, unless it loops
    };
    SoundHandle Play(std::string_view group, std::optional<Vec3> position, GameObject* source, bool following,
                     SoundParams params);
    void Begin(size_t index);
    void Tick();
    void Remove(const std::function<bool(const SoundInfo&)>& which, bool stopped = true);
    void Record(const SoundInfo& info);

    World& world_;
    Trace& trace_;
    int hook_ = 0;
    std::map<std::string, SoundGroupData, std::less<>> groups_;
    std::vector<SoundInfo> sounds_;
    std::vector<Playing> state_;  // parallel to sounds_
    std::deque<SoundInfo> history_;
    std::vector<uint64_t> ended_, begun_, faded_;  // scratch lists of the audio update
    uint64_t nextId_ = 1;
    bool paused_ = false;
    float masterVolume_ = 1.f;
    float playlistMasterVolume_ = 1.f;

    PlaylistInfo playlist_;
    struct PlaylistFade {
        double from = 0, seconds = 0, elapsed = 0;
        bool realTime = true;
        std::function<void()> onDone;
        int64_t startFrame = 0;
    } playlistFade_;
};

}  // namespace engine
