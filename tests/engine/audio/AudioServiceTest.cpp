/*
 * Drives the audio service through simulated frames and checks what it reports: the list of live
 * sounds, the playlist state and the lines written to the trace. The fixture loads a small group
 * table, then each test plays sounds and advances time by whole frames, 60 to a second, so
 * lengths, delays and fades can be checked to the exact frame. Time scale 0 separates game time,
 * which sounds follow, from real time, which playlist fades follow by default. The last tests feed
 * in bad group data and check that the loaded table survives.
 */
#include "engine/audio/AudioService.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/trace/Trace.h"
#include "support/WorldFixture.h"

namespace {

using engine::AudioService;
using engine::SoundParams;
using engine::Vec3;
using Json = nlohmann::ordered_json;

// The lengths turn into frame counts in the tests: 0.5 s is 30 frames, 2 s is 120 and 4 s is 240.
// metro and ambient name no bus, which the bus tests rely on.
constexpr const char* kGroups = R"({"groups": {
    "rod_pain":  {"bus": "ROD", "length": 0.5},
    "rod_snore": {"bus": "ROD", "length": 2},
    "metro":     {"length": 4},
    "ambient":   {"loop": true, "volume": 0.8}
}})";

class AudioTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(audio.LoadGroupsJson(kGroups, "test groups"));
        Frames(1);  // calls between frames now belong to frame 0
    }
    // Copies out the trace lines whose "ev" field matches, in the order they were written. The
    // copies do not change when later frames add lines, so tests call this again after advancing.
    std::vector<Json> Lines(std::string_view ev) const {
        std::vector<Json> out;
        for (const Json& l : trace.lines())
            if (l["ev"] == ev) out.push_back(l);
        return out;
    }
    // The world belongs to the base fixture, so it exists before these two references are bound.
    AudioService& audio = world.Service<AudioService>();
    engine::Trace& trace = world.Service<engine::Trace>();
};

TEST_F(AudioTest, PlayingTracesGroupAndPlaceAndRecordsBus) {
    auto& go = world.CreateGameObject("Rod");
    go.transform().localPosition = {4, 0, 1};
    // The object has no parent, so its local position is also the place the trace should show.
    audio.PlaySoundAt("rod_pain", go);
    audio.PlaySoundAt("metro", Vec3{1.5f, 2, 3});
    audio.PlaySound("grab_item");  // not in the data: plays on no bus

    auto sounds = Lines("sound");
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_EQ(sounds[0]["group"], "rod_pain");
    EXPECT_EQ(sounds[0]["at"], Json::array({4.0, 0.0, 1.0}));
    EXPECT_EQ(sounds[1]["at"], Json::array({1.5, 2.0, 3.0}));
    // A sound played without a place still writes the "at" field, as null.
    EXPECT_TRUE(sounds[2]["at"].is_null());

    ASSERT_EQ(audio.sounds().size(), 3u);
    EXPECT_EQ(audio.sounds()[0].bus, "ROD");
    EXPECT_EQ(audio.sounds()[2].bus, "");
    EXPECT_FALSE(audio.sounds()[2].position.has_value());
    EXPECT_FALSE(audio.PlaySound(""));  // no group, no sound
}

// A sound is counted from the frame after the one that played it.
TEST_F(AudioTest, SoundsEndAfterTheirLengthInGameTime) {
    auto quick = audio.PlaySound("grab_item");  // length 0: gone at the next frame
    auto pain = audio.PlaySound("rod_pain");     // 0.5 s: 30 frames
    auto loop = audio.PlaySound("ambient");
    // The pitch of 2 halves the playing time: 0.5 s becomes 0.25 s, or 15 frames.
    auto fast = audio.PlaySound("rod_pain", SoundParams{1.f, 2.f, 0.f});  // double pitch: 15 frames
    EXPECT_TRUE(audio.IsPlaying(quick));
    Frames(1);
    EXPECT_FALSE(audio.IsPlaying(quick));
    // That makes 14 frames since the sounds were played, one short of the end of fast. The later
    // steps bring the total to 15, 29 and 30, so each end is tested on both sides.
    Frames(13);
    EXPECT_TRUE(audio.IsPlaying(fast));
    Frames(1);
    EXPECT_FALSE(audio.IsPlaying(fast));
    Frames(14);
    EXPECT_TRUE(audio.IsPlaying(pain));
    Frames(1);
    EXPECT_FALSE(audio.IsPlaying(pain));
    EXPECT_TRUE(audio.IsPlaying(loop));
    EXPECT_FLOAT_EQ(audio.Find(loop)->volume, 0.8f);  // the group's own volume

    // At time scale 0 game time holds, and so do the sounds.
    auto snore = audio.PlaySound("rod_snore");
    engine::Time::setTimeScale(0.f);
    // At normal scale these 300 frames would be 5 s, well past the 2 s of rod_snore.
    Frames(300);
    EXPECT_TRUE(audio.IsPlaying(snore));
    // The history keeps ended sounds too: quick, pain, loop, fast and snore make five.
    EXPECT_EQ(audio.history().size(), 5u);
}

TEST_F(AudioTest, DelayedSoundStartsAndTracesWhenItsDelayIsOver) {
    Frames(1);
    // The delay of 0.25 s is 15 frames. A handle is given at once and counts as playing during the
    // wait, with delayed set.
    auto h = audio.PlaySoundAt("metro", Vec3{}, SoundParams{1.f, 1.f, 0.25f});
    EXPECT_TRUE(audio.IsPlaying(h));
    EXPECT_TRUE(audio.Find(h)->delayed);
    Frames(14);
    EXPECT_TRUE(Lines("sound").empty());
    Frames(1);
    ASSERT_EQ(Lines("sound").size(), 1u);
    // The sound was asked for in frame 1 and starts 15 frames later, so the trace line carries the
    // frame of the start, not of the call.
    EXPECT_EQ(Lines("sound")[0]["frame"], 16);
    EXPECT_FALSE(audio.Find(h)->delayed);
}

TEST_F(AudioTest, StopBusStopsOnlyThatBus) {
    audio.PlaySound("rod_pain");
    audio.PlaySound("rod_snore");
    auto metro = audio.PlaySound("metro");
    auto loop = audio.PlaySound("ambient");
    EXPECT_EQ(audio.SoundsOnBus("ROD").size(), 2u);
    audio.StopBus("ROD");
    EXPECT_TRUE(audio.SoundsOnBus("ROD").empty());
    EXPECT_TRUE(audio.IsPlaying(metro));
    EXPECT_TRUE(audio.IsPlaying(loop));
    audio.StopBus("");  // no-bus sounds are not a bus
    // metro and ambient have no bus, and both must survive the empty name.
    EXPECT_EQ(audio.sounds().size(), 2u);

    audio.PlaySound("rod_snore");
    audio.PlaySound("rod_snore");
    audio.StopAllOfSound("rod_snore");
    // Both copies have to go, since one left over would keep the group playing.
    EXPECT_FALSE(audio.IsGroupPlaying("rod_snore"));
    audio.StopAllSounds();
    EXPECT_TRUE(audio.sounds().empty());
}

TEST_F(AudioTest, PauseKeepsEachSoundWhereItWasAndResumeGoesOnFromThere) {
    auto snore = audio.PlaySound("rod_snore");  // 2 s = 120 frames
    Frames(60);
    audio.PauseAll();
    // The position is kept to compare exactly later: 60 frames have brought it to 1 s of the 2 s.
    const double at = audio.Find(snore)->elapsed;
    EXPECT_NEAR(at, 1.0, 1e-9);
    // Ten seconds pass, five times the length of the sound, so it would have ended if the pause
    // let any time count.
    Frames(600);
    EXPECT_TRUE(audio.Find(snore)->paused);
    EXPECT_EQ(audio.Find(snore)->elapsed, at);

    auto during = audio.PlaySound("rod_pain");  // a sound started while paused plays
    EXPECT_FALSE(audio.Find(during)->paused);

    audio.ResumeAll();
    // The 60 frames before the pause and these 59 make 119 of 120; the next frame ends the sound.
    Frames(59);
    EXPECT_TRUE(audio.IsPlaying(snore));
    Frames(1);
    EXPECT_FALSE(audio.IsPlaying(snore));
}

TEST_F(AudioTest, SoundsOfAnObjectFollowItAndStopOrFadeWithIt) {
    auto& train = world.CreateGameObject("Train");
    // Both sounds start at the origin. Only the following one reads the object's position again in
    // later frames; the other keeps the place it had when played.
    auto follow = audio.PlaySoundFollowing("metro", train);
    auto fixed = audio.PlaySoundAt("metro", train);
    train.transform().localPosition = {0, 0, 10};
    Frames(1);
    EXPECT_EQ(*audio.Find(follow)->position, (Vec3{0, 0, 10}));
    EXPECT_EQ(*audio.Find(fixed)->position, (Vec3{0, 0, 0}));

    auto other = audio.PlaySound("ambient");
    // The fade covers both sounds of the train, whether they follow it or not. Half a second is 30
    // frames, so after 15 the volume has gone from 1 to 0.5. The clips last 240 frames, so their
    // end after 30 comes from the fade.
    audio.FadeOutSoundsOf(train, 0.5f);
    Frames(15);
    EXPECT_NEAR(audio.Find(follow)->volume, 0.5f, 1e-5);
    Frames(15);
    EXPECT_FALSE(audio.IsPlaying(follow));
    EXPECT_FALSE(audio.IsPlaying(fixed));
    EXPECT_TRUE(audio.IsPlaying(other));

    audio.PlaySoundFollowing("metro", train);
    audio.StopSoundsOf(train);
    // Only the ambient sound, which belongs to no object, is left.
    EXPECT_EQ(audio.sounds().size(), 1u);

    // Once the object is gone a following sound keeps its last position.
    train.transform().localPosition = {1, 2, 3};
    // ambient loops, so the sound cannot end by itself before its position is checked.
    auto last = audio.PlaySoundFollowing("ambient", train);
    world.Destroy(train);
    Frames(2);
    EXPECT_EQ(*audio.Find(last)->position, (Vec3{1, 2, 3}));
}

TEST_F(AudioTest, SoundFadeHoldsItsTarget) {
    auto loop = audio.PlaySound("ambient");
    audio.FadeSound(loop, 0.f, 1.f);
    Frames(60);
    // The sound can still be found at volume 0: FadeSound does not stop it, unlike
    // FadeOutSoundsOf, which ends its sounds. That is why it can be faded up again below.
    EXPECT_EQ(audio.Find(loop)->volume, 0.f);
    audio.FadeSound(loop, 0.8f, 0.5f);
    // The fade takes 30 of these 100 frames; the rest show that the volume stays exactly on its
    // target.
    Frames(100);
    EXPECT_EQ(audio.Find(loop)->volume, 0.8f);
}

TEST_F(AudioTest, MasterVolumesAreClampedToZeroToOne) {
    EXPECT_EQ(audio.masterVolume(), 1.f);
    audio.SetMasterVolume(0.3f);
    audio.SetPlaylistMasterVolume(1.7f);
    EXPECT_EQ(audio.masterVolume(), 0.3f);
    // Values outside the range are moved to the nearer end: 1.7 becomes 1 here and -2 becomes 0
    // below.
    EXPECT_EQ(audio.playlistMasterVolume(), 1.f);
    audio.SetMasterVolume(-2.f);
    EXPECT_EQ(audio.masterVolume(), 0.f);
}

TEST_F(AudioTest, PlaylistActionsAreTracedAndNameStaysAfterStop) {
    audio.StartPlaylist("Menu");
    audio.ChangePlaylist("Menu");  // already playing: nothing
    audio.ChangePlaylist("Chase");
    audio.PausePlaylist();
    audio.ResumePlaylist();
    audio.RestartPlaylist();
    audio.StopPlaylist();
    audio.StopPlaylist();  // not playing: nothing
    // The eight calls leave six trace lines, because the repeated change and the second stop do
    // nothing.
    std::vector<std::string> actions;
    for (const Json& l : Lines("music")) actions.push_back(l["playlist"].get<std::string>() + ":" + l["action"].get<std::string>());
    EXPECT_EQ(actions, (std::vector<std::string>{"Menu:start", "Chase:change", "Chase:pause", "Chase:resume",
                                                 "Chase:restart", "Chase:stop"}));
    EXPECT_EQ(audio.currentPlaylist(), "Chase");
    EXPECT_FALSE(audio.isPlaylistPlaying());
}

TEST_F(AudioTest, PlaylistFadeReachesAndHoldsItsTargetThenCallsBack) {
    audio.StartPlaylist("Game");
    int done = 0;
    audio.FadePlaylistVolume(0.5f, 1.f, [&] { ++done; });
    EXPECT_EQ(done, 0);
    Frames(30);  // half way
    // The fade runs in a straight line from 1 to 0.5 over 60 frames, so it passes 0.75 at frame
    // 30.
    EXPECT_NEAR(audio.playlist().volume, 0.75f, 1e-5);
    Frames(30);
    EXPECT_EQ(audio.playlist().volume, 0.5f);
    EXPECT_EQ(done, 1);
    // Two more seconds show that the callback runs once and that nothing moves the volume
    // afterwards.
    Frames(120);
    EXPECT_EQ(audio.playlist().volume, 0.5f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(audio.playlist().fading);

    // A zero-length fade completes at the audio update, never inside the call.
    audio.FadePlaylistVolume(0.f, 0.f, [&] { ++done; });
    EXPECT_EQ(done, 1);
    Frames(1);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(audio.playlist().volume, 0.f);
}

TEST_F(AudioTest, PlaylistFadeIsRealTimeUnlessAskedAndANewFadeReplacesTheOld) {
    // Game time stands still from here, so a fade that still advances must be counting real time.
    engine::Time::setTimeScale(0.f);
    int replaced = 0, real = 0, scaled = 0;
    audio.FadePlaylistVolume(0.f, 5.f, [&] { ++replaced; });
    // Replaces the 5 s fade before it has run a frame. The old callback is dropped, not called
    // early.
    audio.FadePlaylistVolume(0.2f, 0.5f, [&] { ++real; });
    Frames(40);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(replaced, 0);
    EXPECT_EQ(audio.playlist().volume, 0.2f);

    audio.FadePlaylistVolume(1.f, 0.5f, [&] { ++scaled; }, /*realTime=*/false);
    // The fade asked for game time, so it makes no progress in these frames. Once the scale is 1
    // again it needs its full 30 frames.
    Frames(100);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(audio.playlist().volume, 0.2f);
    engine::Time::setTimeScale(1.f);
    Frames(29);
    EXPECT_EQ(scaled, 0);
    Frames(1);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(audio.playlist().volume, 1.f);
    // Another 5 s, the whole length of the replaced fade, pass without its callback running.
    Frames(300);
    EXPECT_EQ(replaced, 0);
}

TEST_F(AudioTest, MalformedGroupDataIsRefusedAndTheTableKept) {
    // Each text breaks one rule: not JSON, no groups object, a value of the wrong type, a number
    // out of range, or an unknown key.
    const char* bad[] = {
        "not json",
        R"({"sounds": {}})",
        R"({"groups": {"a": 3}})",
        R"({"groups": {"a": {"bus": 1}}})",
        R"({"groups": {"a": {"length": -1}}})",
        R"({"groups": {"a": {"loop": "yes"}}})",
        R"({"groups": {"a": {"volume": 2}}})",
        R"({"groups": {"a": {"buss": "ROD"}}})",
    };
    for (const char* text : bad) {
        EXPECT_FALSE(audio.LoadGroupsJson(text, "bad")) << text;
        // Checked after every refusal, so a load that changes the table before it fails would show
        // up with its text.
        EXPECT_EQ(audio.GroupData("rod_pain").bus, "ROD") << text;
    }
    EXPECT_FALSE(audio.LoadGroupsFromAssets("/nonexistent/assets"));
}

}  // namespace

namespace {

TEST_F(AudioTest, GroupFilesThatDoNotParseAreRefusedWithTheirPlaceAndKeepTheGroups) {
    std::vector<std::string> errors;
    // The sink writes to a local vector, so it must be removed before that vector goes out of
    // scope.
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    // The number is well formed but too large for a double, so the parser itself refuses it. The
    // second text simply stops in the middle.
    EXPECT_FALSE(audio.LoadGroupsJson(R"({"groups": {"metro": {"length": 1e999}}})", "groups.json"));
    EXPECT_FALSE(audio.LoadGroupsJson(R"({"groups": {"metro": )", "groups.json"));
    engine::Log::RemoveSink(sink);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("groups.json: invalid JSON (a value out of range at byte offset"), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find("groups.json: invalid JSON (unexpected end"), std::string::npos) << errors[1];
    EXPECT_EQ(audio.GroupData("metro").length, 4.f);  // the groups loaded before stay
}

}  // namespace
