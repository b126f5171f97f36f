/*
 * Turns the sound and playlist state of the audio service into mixed stereo floats for an SDL
 * device. Once per frame Update reads that state, loads the clips it needs and writes gains, pitch
 * and flags into a fixed pool of voices plus one music voice. SDL's own thread enters through
 * Callback, and Mix reads those voices and advances their positions. Both threads share the voices
 * under one mutex, while the clip cache is used outside the mixer. Without a device Update still
 * runs, but nothing moves the positions on.
 */
#include "engine/audio/SdlAudioOutput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

// From Debian's libstb: its header defines short macros that clash with our code, so
// only the one decoder entry point is declared here.
extern "C" int stb_vorbis_decode_filename(const char* filename, int* channels, int* sample_rate, short** output);

#include "engine/audio/AudioService.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {

// Voices for sounds only; the playlist has its own. When all are taken, a further sound is tried
// again on each Update while the service lists it.
constexpr size_t kMaxVoices = 48;
// 3-D sounds: full volume within 1 m, silent beyond 30 m, linear between.
constexpr float kNear = 1.f, kFar = 30.f;

// Accepts "rod_pain" or "a.b" but rejects "", ".x" and "a/b". With no separators allowed, a name
// cannot lead out of its clip folder.
bool PlainName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name[0] == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        // The cast matters: isalnum is undefined for a negative char, which a non-ASCII byte can
        // be.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

// Converts `len` bytes of `format`/`channels`/`rate` audio to stereo floats at `outRate`.
bool Convert(SDL_AudioFormat format, int channels, int rate, const uint8_t* data, size_t len, int outRate,
             std::vector<float>& out) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_F32SYS, 2, outRate) < 0) return false;
    // SDL converts in place, so the buffer needs room for the largest intermediate size. Mono
    // 16-bit at 22050 Hz going to 44100 Hz grows from 2 bytes to 16 per source frame.
    std::vector<uint8_t> buf(len * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(buf.data(), data, len);
    cvt.buf = buf.data();
    cvt.len = static_cast<int>(len);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return false;
    // len_cvt is only filled in by a conversion; data already in the target format keeps its input
    // length.
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : len;
    out.resize(bytes / sizeof(float));
    std::memcpy(out.data(), buf.data(), out.size() * sizeof(float));
    return true;
}

}  // namespace

SdlAudioOutput::SdlAudioOutput(World& world, std::string assetsDir) : world_(world), assetsDir_(std::move(assetsDir)) {
    voices_.resize(kMaxVoices);
    // A stopped sound is cut here at once instead of at the next Update, which would let its clip
    // play out. The reset also returns the voice to the pool, as handle 0 marks it free.
    stopped_ = world_.Service<AudioService>().soundStopped.Subscribe([this](SoundHandle h) {
        std::lock_guard lock(mutex_);
        for (Voice& v : voices_)
            if (v.handle == h.id) v = Voice{};
    });
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("sound: no audio (") + SDL_GetError() + "); playing silence");
        return;
    }
    audioInit_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioOutput::Callback;
    want.userdata = this;
    // Only the frequency may differ from the request; SDL converts the rest itself, so Mix can
    // rely on stereo floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        Log::Warning(std::string("sound: no audio device (") + SDL_GetError() + "); playing silence");
        return;
    }
    // Must be settled before the first LoadClip, because cached clips are resampled to this rate
    // and not converted again.
    rate_ = have.freq;
    // SDL opens devices paused; the callback starts running from here.
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
    // Closing the device ends the callbacks, so it comes before the voices and the mutex are
    // destroyed.
    if (device_) SDL_CloseAudioDevice(device_);
    if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<const SdlAudioOutput::Clip> SdlAudioOutput::LoadClip(const std::string& folder, const std::string& name) {
    const std::string key = folder + "/" + name;
    // A null entry counts as a hit too, so a clip that failed is neither read nor logged again.
    if (auto it = clips_.find(key); it != clips_.end()) return it->second;
    std::shared_ptr<Clip> clip;
    std::string why;
    const auto base = std::filesystem::path(assetsDir_) / "audio" / folder;
    if (!PlainName(name)) {
        why = "not a plain file name";
    } else if (const auto wav = base / (name + ".wav"); std::filesystem::exists(wav)) {
        SDL_AudioSpec spec;
        Uint8* data = nullptr;
        Uint32 len = 0;
        if (!SDL_LoadWAV(wav.c_str(), &spec, &data, &len)) {
            why = std::string("damaged: ") + SDL_GetError();
        } else {
            clip = std::make_shared<Clip>();
            if (!Convert(spec.format, spec.channels, spec.freq, data, len, rate_, clip->samples)) {
                clip.reset();
                why = std::string("cannot convert: ") + SDL_GetError();
            }
            // Convert worked on a copy, so the WAV data is released whether or not it succeeded.
            SDL_FreeWAV(data);
        }
    } else if (const auto ogg = base / (name + ".ogg"); std::filesystem::exists(ogg)) {
        int channels = 0, rate = 0;
        short* pcm = nullptr;
        const int frames = stb_vorbis_decode_filename(ogg.c_str(), &channels, &rate, &pcm);
        // The decoder returns the number of samples per channel, or a negative value on failure;
        // the byte count below therefore multiplies by the channels.
        if (frames <= 0 || !pcm || channels <= 0) {
            why = "damaged Ogg Vorbis file";
        } else {
            clip = std::make_shared<Clip>();
            if (!Convert(AUDIO_S16SYS, channels, rate, reinterpret_cast<const uint8_t*>(pcm),
                         static_cast<size_t>(frames) * channels * sizeof(short), rate_, clip->samples)) {
                clip.reset();
                why = "cannot convert";
            }
        }
        std::free(pcm);
    } else {
        why = "no file " + (base / (name + ".wav")).string();
    }
    if (!clip) Log::Warning("sound: no clip for " + key + " (" + why + "); it plays silent");
    clips_.emplace(key, clip);
    return clip;
}

int SdlAudioOutput::activeVoices() const {
    // Mix clears playing flags on the device thread, hence the lock for a mere count.
    std::lock_guard lock(mutex_);
    int n = music_.playing ? 1 : 0;
    for (const Voice& v : voices_) n += v.playing ? 1 : 0;
    return n;
}

void SdlAudioOutput::Update() {
    AudioService& audio = world_.Service<AudioService>();
    // The listener: the active camera, else none (3-D sounds are then heard in the middle).
    Vec3 ear, right{1, 0, 0};
    bool hasEar = false;
    if (Camera* cam = Camera::main()) {
        ear = cam->gameObject().transform().position();
        right = cam->gameObject().transform().right();
        hasEar = true;
    }
    const float master = Clamp01(audio.masterVolume());
    // Clips load outside the lock: the mixer thread never waits on a file.
    for (const SoundInfo& s : audio.sounds())
        if (!s.delayed) (void)LoadClip("groups", s.group);
    const PlaylistInfo& pl = audio.playlist();
    std::shared_ptr<const Clip> musicClip = pl.name.empty() ? nullptr : LoadClip("playlists", pl.name);

    std::lock_guard lock(mutex_);
    // Mark and sweep: every voice starts unmarked, listed sounds mark theirs, and the loop after
    // them handles those left over.
    for (Voice& v : voices_) v.known = false;
    for (const SoundInfo& s : audio.sounds()) {
        if (s.delayed) continue;
        Voice* voice = nullptr;
        for (Voice& v : voices_)
            if (v.handle == s.handle.id) voice = &v;
        if (!voice) {
            for (Voice& v : voices_)
                if (!v.handle) {
                    voice = &v;
                    break;
                }
            if (!voice) continue;  // every voice busy: this sound stays silent
            *voice = Voice{};
            // The handle stays set after the clip ends, for as long as the sound is listed, so a
            // short clip is not started a second time.
            voice->handle = s.handle.id;
            // The loading pass above has already made this entry, possibly null; a null clip holds
            // its voice but mixes nothing.
            voice->clip = clips_["groups/" + s.group];
            voice->playing = voice->clip != nullptr;
        }
        voice->known = true;
        voice->loop = s.loop;
        voice->paused = s.paused;
        // The lower bound keeps the position moving forward, so it never becomes negative or
        // stands still.
        voice->pitch = std::clamp(s.pitch, 0.05f, 8.f);
        float gain = std::max(s.volume, 0.f) * master, pan = 0;
        if (s.position && hasEar) {
            const Vec3 d = *s.position - ear;
            const float dist = d.magnitude();
            // At 15.5 m this gives 1 - 14.5 / 29 = 0.5; nearer than 1 m the value exceeds 1 and is
            // clamped.
            gain *= Clamp01(1.f - (dist - kNear) / (kFar - kNear));
            // Projects the direction onto the listener's right: -1 is fully left, 1 fully right.
            // Very close to the ear the division is skipped and the sound stays centred.
            if (dist > 0.001f) pan = Clamp((d.x * right.x + d.y * right.y + d.z * right.z) / dist, -1.f, 1.f);
        }
        // Equal-power pan.
        const float a = (pan + 1.f) * 0.25f * 3.14159265f;
        // The factor of root two makes the centre unity: pan 0 gives an angle of 45 degrees and
        // 1.0 on both sides, while pan 1 gives 0 left and about 1.41 right.
        voice->left = gain * std::cos(a) * 1.41421356f;
        voice->right = gain * std::sin(a) * 1.41421356f;
    }
    // A sound the service no longer lists ended by itself: it finishes its clip once.
    for (Voice& v : voices_)
        if (v.handle && !v.known) {
            // Without this a looping clip would never reach its end and would hold the voice for
            // good.
            v.loop = false;
            if (!v.playing) v = Voice{};
        }

    // Only a new name resets the voice; otherwise its position carries over between frames.
    if (pl.name != musicName_) {
        musicName_ = pl.name;
        music_ = Voice{};
        music_.clip = musicClip;
        music_.loop = true;
    }
    if (pl.playing) {
        music_.playing = music_.clip != nullptr;
    } else {
        music_.playing = false;
        // Stopping rewinds, so the next start begins at the first frame; a pause leaves the
        // position alone.
        music_.position = 0;
    }
    music_.paused = pl.paused;
    const float mv = Clamp01(pl.volume) * Clamp01(audio.playlistMasterVolume()) * master;
    music_.left = music_.right = mv;
}

void SdlAudioOutput::Callback(void* self, uint8_t* stream, int len) {
    // The length is in bytes and a stereo float frame takes 8, so 8192 bytes are 1024 frames.
    static_cast<SdlAudioOutput*>(self)->Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

void SdlAudioOutput::Mix(float* out, int frames) {
    // Voices are added onto the buffer, which SDL does not clear beforehand.
    std::fill(out, out + frames * 2, 0.f);
    std::lock_guard lock(mutex_);
    auto mix = [&](Voice& v) {
        if (!v.playing || v.paused || !v.clip || v.clip->frames() == 0) return;
        const std::vector<float>& s = v.clip->samples;
        const size_t n = v.clip->frames();
        for (int f = 0; f < frames; ++f) {
            if (v.position >= static_cast<double>(n)) {
                if (!v.loop) {
                    v.playing = false;
                    return;
                }
                // Keeps the overshoot so that a loop stays in step: in a clip of 100 frames,
                // position 107 continues at 7.
                v.position = std::fmod(v.position, static_cast<double>(n));
            }
            const size_t i = static_cast<size_t>(v.position);
            // The neighbour for interpolation: the last frame blends into the first when looping,
            // and into itself otherwise, which avoids reading past the end.
            const size_t j = i + 1 < n ? i + 1 : (v.loop ? 0 : i);
            const float t = static_cast<float>(v.position - static_cast<double>(i));
            out[f * 2] += (s[i * 2] + (s[j * 2] - s[i * 2]) * t) * v.left;
            out[f * 2 + 1] += (s[i * 2 + 1] + (s[j * 2 + 1] - s[i * 2 + 1]) * t) * v.right;
            v.position += v.pitch;
        }
    };
    for (Voice& v : voices_) mix(v);
    mix(music_);
    // Several loud voices can sum beyond full scale, so the limit is applied once after all are
    // added.
    for (int k = 0; k < frames * 2; ++k) out[k] = std::clamp(out[k], -1.f, 1.f);
}

}  // namespace engine
