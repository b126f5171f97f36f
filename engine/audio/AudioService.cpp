/*
 * Models sounds and one music playlist as plain state that moves forward once per Tweens phase.
 * Play combines a request with its group's data and appends to sounds_ and state_, two vectors
 * that share indexes and must change together. Begin marks the real start, at once or when Tick
 * has used up the delay, and reports it to the history and the trace. Tick then advances time and
 * fades, and Remove takes sounds out, whether they ended or were stopped. Listeners and callbacks
 * can call back into the service, so Remove and Tick finish their passes over the vectors before
 * calling out.
 */
#include "engine/audio/AudioService.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/trace/Trace.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// NaN and both infinities become silence, so an infinite volume gives 0 and not 1.
float ClampVolume(float v) { return std::isfinite(v) ? Clamp01(v) : 0.f; }

// Reads `groups.json`; on failure returns nullopt with `error` set.
std::optional<std::map<std::string, SoundGroupData, std::less<>>> ParseGroups(std::string_view text,
                                                                             std::string_view origin,
                                                                             std::string& error) {
    // Syntax errors and numbers out of range both come back with their place.
    JsonParse parsed = ParseJson(text, origin);
    if (!parsed) {
        error = parsed.error;
        return std::nullopt;
    }
    Json doc = std::move(*parsed.value);
    if (!doc.is_object() || !doc.contains("groups") || !doc["groups"].is_object()) {
        error = "expected an object with a \"groups\" object";
        return std::nullopt;
    }
    // Filled locally and returned only when each entry has passed, so a bad field cannot leave a
    // half-read table behind.
    std::map<std::string, SoundGroupData, std::less<>> out;
    for (auto& [name, entry] : doc["groups"].items()) {
        const std::string where = "group \"" + name + "\"";
        if (name.empty()) {
            error = "a group has an empty name";
            return std::nullopt;
        }
        if (!entry.is_object()) {
            error = where + ": expected an object";
            return std::nullopt;
        }
        SoundGroupData data;
        // Returns nullopt itself, so a field check can set the message and leave the parser in one
        // statement.
        auto fail = [&](const char* field, const char* expected) {
            error = where + ", field \"" + field + "\": expected " + expected;
            return std::nullopt;
        };
        for (auto& [key, value] : entry.items()) {
            if (key == "bus") {
                if (!value.is_string()) return fail("bus", "a string");
                data.bus = value.get<std::string>();
            } else if (key == "length") {
                // The type test comes first because get<double> throws on a value such as a
                // string.
                if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0)
                    return fail("length", "seconds, at least 0");
                data.length = value.get<float>();
            } else if (key == "loop") {
                if (!value.is_boolean()) return fail("loop", "true or false");
                data.loop = value.get<bool>();
            } else if (key == "volume") {
                const bool ok = value.is_number() && value.get<double>() >= 0 && value.get<double>() <= 1;
                if (!ok) return fail("volume", "a number from 0 to 1");
                data.volume = value.get<float>();
            } else {
                // Unknown keys fail the whole load, so a misspelt field name is reported and not
                // silently replaced by a default.
                error = where + ": unknown field \"" + key + "\"";
                return std::nullopt;
            }
        }
        out.emplace(name, std::move(data));
    }
    return out;
}

}  // namespace

AudioService::AudioService(World& world) : world_(world), trace_(world.Service<Trace>()) {
    hook_ = world_.AddPhaseHook(Phase::Tweens, [this] { Tick(); });
    if (const char* dir = std::getenv("NIVALOR_ASSETS_DIR"); dir && *dir) {
        // With an error_code, exists reports a failure as false and does not throw out of the
        // constructor.
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::path(dir) / "audio" / "groups.json", ec)) {
            if (!LoadGroupsFromAssets(dir)) Log::Warning("AudioService: sound groups not loaded; every group plays on no bus");
        } else {
            Log::Debug(std::string("AudioService: no audio/groups.json under ") + dir + "; every group plays on no bus");
        }
    }
}

// The hook captures this, so it must be gone before the object is.
AudioService::~AudioService() { world_.RemovePhaseHook(hook_); }

// ---- Group data ------------------------------------------------------------------------

bool AudioService::LoadGroupsFromAssets(const std::string& assetsDir) {
    const std::filesystem::path path = std::filesystem::path(assetsDir) / "audio" / "groups.json";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("AudioService: cannot read " + path.string());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadGroupsJson(text.str(), path.string());
}

bool AudioService::LoadGroupsJson(std::string_view text, std::string_view origin) {
    std::string error;
    auto groups = ParseGroups(text, origin, error);
    if (!groups) {
        // rfind with position 0 matches only at the start, so this tests for a prefix: a message
        // that already begins with the origin is logged as it is, and the others get the origin
        // put in front.
        Log::Error("AudioService: " + (error.rfind(std::string(origin), 0) == 0 ? error : std::string(origin) + ": " + error));
        return false;
    }
    // Replaces the whole table, and only after a successful parse; a failed load keeps the old
    // groups. Sounds already in the list keep the bus, loop flag and duration they took from the
    // old data in Play.
    groups_ = std::move(*groups);
    return true;
}

SoundGroupData AudioService::GroupData(std::string_view group) const {
    auto it = groups_.find(group);
    // An unknown group is not an error: the caller gets default data, and Play goes on with it.
    return it == groups_.end() ? SoundGroupData{} : it->second;
}

bool AudioService::HasGroupData(std::string_view group) const { return groups_.find(group) != groups_.end(); }

// ---- Playing ---------------------------------------------------------------------------

SoundHandle AudioService::PlaySound(std::string_view group, SoundParams params) {
    return Play(group, std::nullopt, nullptr, false, params);
}

SoundHandle AudioService::PlaySoundAt(std::string_view group, Vec3 position, SoundParams params) {
    return Play(group, position, nullptr, false, params);
}

SoundHandle AudioService::PlaySoundAt(std::string_view group, GameObject& object, SoundParams params) {
    return Play(group, object.transform().position(), &object, false, params);
}

SoundHandle AudioService::PlaySoundFollowing(std::string_view group, GameObject& object, SoundParams params) {
    return Play(group, object.transform().position(), &object, true, params);
}

SoundHandle AudioService::Play(std::string_view group, std::optional<Vec3> position, GameObject* source,
                               bool following, SoundParams params) {
    if (group.empty()) {
        Log::Warning("AudioService: a sound with no group name was asked for; nothing plays");
        return {};
    }
    const SoundGroupData data = GroupData(group);
    SoundInfo info;
    info.handle = SoundHandle{nextId_++};
    info.group = std::string(group);
    info.bus = data.bus;
    info.position = position;
    info.source = source;
    info.following = following;
    // Only the lower end is bounded here: a play volume of 3 on a group at 0.5 gives 1.5, while a
    // negative or non-finite one gives 0.
    const float playVolume = std::isfinite(params.volume) ? std::max(0.f, params.volume) : 0.f;
    info.volume = data.volume * playVolume;
    info.pitch = params.pitch;
    info.loop = data.loop;
    info.startFrame = world_.time().frameCount;
    Playing state;
    // A delay that is not finite, or no longer than kWaitEpsilon, counts as none, and the sound
    // begins inside this call.
    const bool delayed = std::isfinite(params.delay) && params.delay > kWaitEpsilon;
    info.delayed = delayed;
    state.delayLeft = delayed ? params.delay : 0.0;
    // Pitch plays the clip faster or slower, and so shortens or lengthens it.
    state.duration = params.pitch > 0 ? data.length / params.pitch : data.length;
    sounds_.push_back(std::move(info));
    state_.push_back(state);
    if (!delayed) Begin(sounds_.size() - 1);
    return sounds_.back().handle;
}

// Restarts the clock of a sound that may have waited: elapsed goes to zero and startFrame becomes
// the current frame, so Tick first advances it on a later frame. A delayed sound enters the
// history here and not in Play, so one stopped during its delay leaves no record.
void AudioService::Begin(size_t index) {
    SoundInfo& info = sounds_[index];
    info.delayed = false;
    info.elapsed = 0;
    info.startFrame = world_.time().frameCount;
    Record(info);
    trace_.Sound(info.group, info.position);
}

void AudioService::Record(const SoundInfo& info) {
    // The oldest entry makes room for the new one. Entries are copies taken at the start, so later
    // changes to volume or position do not reach them.
    if (history_.size() >= kHistory) history_.pop_front();
    history_.push_back(info);
}

// ---- Stopping, pausing, fading -----------------------------------------------------------

void AudioService::Remove(const std::function<bool(const SoundInfo&)>& which, bool stopped) {
    // Compacts both vectors in place with the same moves, which keeps their indexes matched and
    // the order of the survivors. With A, B, C and B matching, C moves from index 2 to 1 and kept
    // ends at 2.
    size_t kept = 0;
    std::vector<SoundHandle> cut;
    for (size_t i = 0; i < sounds_.size(); ++i) {
        if (which(sounds_[i])) {
            // Handles are gathered only if someone listens; Tick passes false because a sound that
            // simply ends raises no soundStopped.
            if (stopped && soundStopped.listenerCount() > 0) cut.push_back(sounds_[i].handle);
            continue;
        }
        // Skips the move while nothing has been removed yet, since moving an entry onto itself
        // could lose its contents.
        if (kept != i) {
            sounds_[kept] = std::move(sounds_[i]);
            state_[kept] = state_[i];
        }
        ++kept;
    }
    sounds_.resize(kept);
    state_.resize(kept);
    // Raised after both vectors are consistent again, so a listener may play or stop sounds from
    // here.
    for (SoundHandle h : cut) soundStopped(h);
}

void AudioService::StopSound(SoundHandle handle) {
    if (!handle) return;
    Remove([&](const SoundInfo& s) { return s.handle == handle; });
}

void AudioService::StopAllOfSound(std::string_view group) {
    Remove([&](const SoundInfo& s) { return s.group == group; });
}

void AudioService::StopBus(std::string_view bus) {
    if (bus.empty()) return;  // "no bus" is not a bus
    Remove([&](const SoundInfo& s) { return s.bus == bus; });
}

void AudioService::StopSoundsOf(const GameObject& object) {
    // Matches sounds that were merely placed at the object as well as those following it, since
    // both PlaySoundAt with an object and PlaySoundFollowing set source.
    Remove([&](const SoundInfo& s) { return s.source.get() == &object; });
}

void AudioService::StopAllSounds() {
    Remove([](const SoundInfo&) { return true; });
}

void AudioService::PauseAll() {
    paused_ = true;
    // Tick skips a paused sound before touching its delay, fade or elapsed time, so all three
    // resume where they stood.
    for (SoundInfo& s : sounds_) s.paused = true;
}

void AudioService::ResumeAll() {
    paused_ = false;
    for (SoundInfo& s : sounds_) s.paused = false;
}

void AudioService::FadeSound(SoundHandle handle, float target, float seconds) {
    for (size_t i = 0; i < sounds_.size(); ++i) {
        if (!(sounds_[i].handle == handle)) continue;
        Fade& fade = state_[i].fade;
        target = ClampVolume(target);
        // Written as a negated comparison so that NaN also lands here, along with zero and
        // negative times. Clearing the old fade keeps it from overwriting the new volume, and
        // cancels a pending stop at its end.
        if (!(seconds > kWaitEpsilon)) {
            fade.active = false;
            sounds_[i].volume = target;
            return;
        }
        // Starts from the volume of this moment, so replacing a fade halfway causes no jump. The
        // final false keeps the sound in the list after the fade, even at volume 0.
        fade = Fade{true, sounds_[i].volume, target, seconds, 0.0, false};
        return;
    }
}

void AudioService::FadeOutSoundsOf(const GameObject& object, float seconds) {
    if (!(seconds > kWaitEpsilon)) {
        StopSoundsOf(object);
        return;
    }
    // The final true makes Tick remove each sound when its fade ends. An earlier fade on the same
    // sound is replaced.
    for (size_t i = 0; i < sounds_.size(); ++i)
        if (sounds_[i].source.get() == &object) state_[i].fade = Fade{true, sounds_[i].volume, 0.f, seconds, 0.0, true};
}

// ---- Queries ---------------------------------------------------------------------------

const SoundInfo* AudioService::Find(SoundHandle handle) const {
    // The pointer returned below points into sounds_, so it must not be kept across a call that
    // plays or removes sounds.
    if (!handle) return nullptr;
    for (const SoundInfo& s : sounds_)
        if (s.handle == handle) return &s;
    return nullptr;
}

// Being in the list is enough: a sound that is paused or still waiting out its delay counts as
// playing.
bool AudioService::IsPlaying(SoundHandle handle) const { return Find(handle) != nullptr; }

bool AudioService::IsGroupPlaying(std::string_view group) const {
    return std::any_of(sounds_.begin(), sounds_.end(), [&](const SoundInfo& s) { return s.group == group; });
}

std::vector<SoundInfo> AudioService::SoundsOnBus(std::string_view bus) const {
    // Copies, so the caller can stop or play sounds while walking the result.
    std::vector<SoundInfo> out;
    for (const SoundInfo& s : sounds_)
        if (s.bus == bus) out.push_back(s);
    return out;
}

// ---- Volumes -----------------------------------------------------------------------------

void AudioService::SetMasterVolume(float volume) { masterVolume_ = ClampVolume(volume); }
// Kept apart from playlist_.volume, so playlist fades neither read nor change it.
void AudioService::SetPlaylistMasterVolume(float volume) { playlistMasterVolume_ = ClampVolume(volume); }

// ---- Playlists ---------------------------------------------------------------------------

void AudioService::StartPlaylist(std::string_view name) {
    if (name.empty()) {
        Log::Warning("AudioService: StartPlaylist with no name; nothing plays");
        return;
    }
    // Unlike ChangePlaylist, this traces a start even when the same playlist is already playing.
    playlist_.name = std::string(name);
    playlist_.playing = true;
    playlist_.paused = false;
    trace_.Music(playlist_.name, "start");
}

void AudioService::ChangePlaylist(std::string_view name) {
    if (name.empty()) {
        Log::Warning("AudioService: ChangePlaylist with no name; ignored");
        return;
    }
    // A paused playlist still has playing set, so changing to its own name leaves it paused.
    if (playlist_.playing && playlist_.name == name) return;
    playlist_.name = std::string(name);
    playlist_.playing = true;
    playlist_.paused = false;
    trace_.Music(playlist_.name, "change");
}

void AudioService::RestartPlaylist() {
    // StopPlaylist keeps the name, which is what lets a stopped playlist be restarted; the name is
    // empty only until a first start or change.
    if (playlist_.name.empty()) return;
    playlist_.playing = true;
    playlist_.paused = false;
    trace_.Music(playlist_.name, "restart");
}

void AudioService::StopPlaylist() {
    if (!playlist_.playing) return;
    playlist_.playing = false;
    playlist_.paused = false;
    trace_.Music(playlist_.name, "stop");
}

void AudioService::PausePlaylist() {
    // Calls that change nothing leave no trace, and paused is set only while playing is.
    if (!playlist_.playing || playlist_.paused) return;
    playlist_.paused = true;
    trace_.Music(playlist_.name, "pause");
}

void AudioService::ResumePlaylist() {
    if (!playlist_.playing || !playlist_.paused) return;
    playlist_.paused = false;
    trace_.Music(playlist_.name, "resume");
}

void AudioService::FadePlaylistVolume(float target, float seconds, std::function<void()> onDone, bool realTime) {
    target = ClampVolume(target);
    // A negative or non-finite time becomes 0. Even then the volume is not set here: the fade
    // completes in a later frame's Tick, so onDone never runs inside this call.
    const float duration = std::isfinite(seconds) && seconds > 0 ? seconds : 0.f;
    playlist_.fading = true;
    playlist_.fadeTarget = target;
    // Overwrites a fade still in progress, whose onDone is then discarded without being called.
    playlistFade_ = PlaylistFade{playlist_.volume, duration, 0.0, realTime, std::move(onDone), world_.time().frameCount};
    trace_.MusicFade(playlist_.name, target, duration);
}

// ---- The audio update (tween phase) --------------------------------------------------------

void AudioService::Tick() {
    const TimeState& clock = world_.time();
    const int64_t frame = clock.frameCount;
    const double dt = clock.deltaTime;

    // First advance every sound without calling out; then remove the ended ones and
    // start the ones whose delay is over (starting traces, and a trace listener may
    // play or stop sounds, so nothing may hold an index across it).
    std::vector<uint64_t>& ended = ended_;
    std::vector<uint64_t>& begun = begun_;
    ended.clear();
    begun.clear();
    faded_.clear();
    for (size_t i = 0; i < sounds_.size(); ++i) {
        SoundInfo& s = sounds_[i];
        Playing& st = state_[i];
        // Done before the pause and delay checks, so those sounds track the object too. Once
        // source yields null, the last position stays.
        if (s.following)
            if (GameObject* go = s.source.get()) s.position = go->transform().position();
        // The frame a sound starts in does not count towards its delay or length: one begun in
        // frame 10 gets its first dt in frame 11.
        if (s.paused || s.startFrame >= frame) continue;
        if (s.delayed) {
            // A delay of 0.5 with dt 0.2 leaves 0.3, 0.1, then -0.1, so it begins on the third
            // step if kWaitEpsilon is below 0.1. The overshoot is not carried over, and a fade
            // does not advance during the delay.
            st.delayLeft -= dt;
            if (st.delayLeft <= kWaitEpsilon) begun.push_back(s.handle.id);
            continue;
        }
        s.elapsed += dt;
        if (st.fade.active) {
            st.fade.elapsed += dt;
            // The epsilon absorbs rounding from summing many deltas, and the target is assigned
            // directly so the fade ends exactly on it.
            if (st.fade.elapsed >= st.fade.seconds - kWaitEpsilon) {
                s.volume = st.fade.to;
                st.fade.active = false;
                if (st.fade.stopAtEnd) {
                    ended.push_back(s.handle.id);
                    // Listed twice on purpose: ended removes the sound, faded_ raises soundStopped
                    // for it afterwards. The continue keeps the length test below from adding it
                    // to ended again.
                    faded_.push_back(s.handle.id);
                    continue;
                }
            } else {
                // Fading from 0.8 to 0 over 2 seconds, 0.5 seconds in: the ratio is 0.25 and the
                // volume 0.6.
                s.volume = Lerp(st.fade.from, st.fade.to, static_cast<float>(st.fade.elapsed / st.fade.seconds));
            }
        }
        // A group length of 3 at pitch 1.5 gives a duration of 2 seconds. A looping sound never
        // ends here, only by a stop or a fade-out.
        if (!s.loop && s.elapsed >= st.duration - kWaitEpsilon) ended.push_back(s.handle.id);
    }
    if (!ended.empty())
        Remove([&](const SoundInfo& s) { return std::find(ended.begin(), ended.end(), s.handle.id) != ended.end(); },
               false);
    for (size_t f = 0; f < faded_.size(); ++f) soundStopped(SoundHandle{faded_[f]});
    // Looks each sound up again by id, because listeners may have shifted the indexes since the
    // first pass. A sound stopped in the meantime is not found and does not begin.
    for (size_t b = 0; b < begun.size(); ++b)
        for (size_t i = 0; i < sounds_.size(); ++i)
            if (sounds_[i].handle.id == begun[b]) {
                Begin(i);
                break;
            }

    // Runs whether or not the playlist is playing or paused. A fade asked for earlier in this same
    // frame waits for the next one.
    if (playlist_.fading && playlistFade_.startFrame < frame) {
        PlaylistFade& f = playlistFade_;
        // Unscaled time lets a realTime fade keep going while game time is slowed or stopped.
        f.elapsed += f.realTime ? clock.unscaledDeltaTime : clock.deltaTime;
        if (f.elapsed >= f.seconds - kWaitEpsilon) {
            playlist_.volume = playlist_.fadeTarget;
            playlist_.fading = false;
            // Moved out and called last because the callback may start another fade, which
            // overwrites playlistFade_. Volume and fading are already final, so it sees a finished
            // fade and its new one is not undone.
            auto done = std::move(f.onDone);
            f.onDone = nullptr;
            if (done) done();
        } else {
            playlist_.volume = Lerp(static_cast<float>(f.from), playlist_.fadeTarget, static_cast<float>(f.elapsed / f.seconds));
        }
    }
}

}  // namespace engine
