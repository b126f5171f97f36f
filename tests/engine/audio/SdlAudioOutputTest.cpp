// The SDL sound output follows the audio service; clips come from files by name.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/audio/SdlAudioOutput.h"
#include "support/GameRun.h"
#include "support/WorldFixture.h"

namespace {

namespace fs = std::filesystem;

// A mono 16-bit WAV of `seconds` of a 440-Hz tone.
void WriteWav(const fs::path& path, double seconds) {
    // Each mono frame is one 16-bit sample, so byte counts are twice the frame counts. Two seconds
    // give 44100 frames, 88200 data bytes and a RIFF size of 88236, which counts the header after
    // its first 8 bytes. The sine step 0.1254 is 2 pi * 440 / 22050.
    const int rate = 22050;
    const auto frames = static_cast<uint32_t>(seconds * rate);
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4), u32(36 + frames * 2), f.write("WAVE", 4);
    f.write("fmt ", 4), u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    f.write("data", 4), u32(frames * 2);
    for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.1254))));
}

class SdlAudioOutputTest : public testsupport::WorldTest {
protected:
    // Each test gets its own directory, filled in SetUp and deleted in TearDown.
    fs::path assets = testsupport::FreshDataDir();
    void SetUp() override {
        // This must be set before a test creates its output. The final 0 keeps a driver that the
        // environment has already chosen.
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound card on test machines
        fs::create_directories(assets / "audio" / "groups");
        fs::create_directories(assets / "audio" / "playlists");
        // The clip lasts 2 s while the group table gives beep 0.1 s. The voice test needs that gap
        // to see a clip outlast its sound.
        WriteWav(assets / "audio" / "groups" / "beep.wav", 2.0);
        WriteWav(assets / "audio" / "playlists" / "Menu.wav", 1.0);
        std::ofstream(assets / "audio" / "groups" / "broken.wav") << "RIFF, but not really";
        ASSERT_TRUE(world.Service<engine::AudioService>().LoadGroupsJson(
            R"({"groups": {"beep": {"length": 0.1}, "hum": {"loop": true}}})", "test"));
        fs::copy_file(assets / "audio" / "groups" / "beep.wav", assets / "audio" / "groups" / "hum.wav");
    }
    void TearDown() override { fs::remove_all(assets); }
};

TEST_F(SdlAudioOutputTest, ClipsLoadByNameAndBadOnesPlaySilent) {
    engine::SdlAudioOutput out(world, assets.string());
    auto beep = out.LoadClip("groups", "beep");
    ASSERT_TRUE(beep);
    EXPECT_GT(beep->frames(), 40000u) << "two seconds, at the device's rate";
    EXPECT_FALSE(out.LoadClip("groups", "broken")) << "damaged";
    EXPECT_FALSE(out.LoadClip("groups", "nothing")) << "missing";
    // The path leads to a file that exists, so it is the form of the name that gets it refused.
    EXPECT_FALSE(out.LoadClip("groups", "../groups/beep")) << "not a plain name";
    // The same clip object comes back, so the second call did not load the file again.
    EXPECT_EQ(out.LoadClip("groups", "beep"), beep) << "loaded once";
}

TEST_F(SdlAudioOutputTest, VoicesFollowTheServiceStopsCutAndNaturalEndsFinishTheClip) {
    engine::SdlAudioOutput out(world, assets.string());
    auto& audio = world.Service<engine::AudioService>();
    const auto hum = audio.PlaySound("hum");
    audio.PlaySound("beep");
    audio.PlaySound("nothing");  // no clip: silent, no voice
    audio.PlaySound("beep", {.delay = 5.f});  // not started yet
    // Voices for new sounds appear in Update. Of the four sounds only hum and the first beep have
    // both a clip and a start time that has come.
    out.Update();
    EXPECT_EQ(out.activeVoices(), 2);
    audio.StopSound(hum);
    // No Update comes between the stop and this check, so the stop reaches the output directly.
    EXPECT_EQ(out.activeVoices(), 1) << "a stopped sound is cut at once";
    Frames(12);  // the beep's 0.1 s are over for the service
    // The delayed beep may still count for its group, so the number of sounds is checked too: at
    // most one left means the first beep has ended.
    ASSERT_FALSE(audio.IsGroupPlaying("beep") && audio.sounds().size() > 1);
    out.Update();
    EXPECT_EQ(out.activeVoices(), 1) << "its clip plays on to its end";
    audio.StartPlaylist("Menu");
    out.Update();
    EXPECT_EQ(out.activeVoices(), 2);
    audio.StopPlaylist();
    out.Update();
    // Stopping the playlist cuts its voice, and the one left is the beep. These last counts hold
    // only while its two-second clip is still sounding.
    EXPECT_EQ(out.activeVoices(), 1);
}

}  // namespace
