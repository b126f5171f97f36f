// Ambient zones: the loop's four states over enters and exits of the main volume and
// its extra zones, one loop only, a fade-out reversed by re-entering, and the small
// sound pieces beside them.
#include <gtest/gtest.h>

#include "Flow/AnimateUVs.h"
#include "Flow/CharlieAmbienteBehaviour.h"
#include "Flow/CopyAudioSource.h"
#include "Flow/CustomAmbientAudio.h"
#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include <cmath>
#include "support/WorldFixture.h"

using game::AmbientSoundState;
using game::CustomAmbientAudio;

namespace {

// One ambient volume with an extra zone as its child, and two colliders that differ in tag,
// "Player" and "Jugador". The tests call the trigger methods directly, so the colliders' positions
// do not matter.
class Ambient : public testsupport::WorldTest {
protected:
    CustomAmbientAudio* ambient = nullptr;
    game::CustomAmbientAudioZone* zone = nullptr;
    engine::Collider* player = nullptr;
    engine::Collider* jugador = nullptr;
    engine::AudioService& audio() { return world.Service<engine::AudioService>(); }
    void SetUp() override {
        // The group's volume of 0.8 is the level a finished fade-in has to reach, rather than 1.
        ASSERT_TRUE(audio().LoadGroupsJson(R"({"groups": {"wind": {"loop": true, "volume": 0.8}}})", "test"));
        auto& host = world.CreateGameObject("Ambient");
        host.AddComponent<engine::BoxCollider>();
        ambient = &host.AddComponent<CustomAmbientAudio>();
        ambient->ambient_sound_name = "wind";
        // With a fade-in of 1 s and a fade-out of 2 s, the tests advance 1.05 s or 2.05 s to land
        // just past the end of each.
        ambient->fadeInTime = 1.f;
        ambient->fadeOutTime = 2.f;
        auto& inner = world.CreateGameObject("Zone");
        inner.transform().SetParent(&host.transform());
        inner.AddComponent<engine::BoxCollider>();
        zone = &inner.AddComponent<game::CustomAmbientAudioZone>();
        auto& body = world.CreateGameObject("PlayerBody");
        body.tag = "Player";
        player = &body.AddComponent<engine::BoxCollider>();
        auto& feet = world.CreateGameObject("PlayerFeet");
        feet.tag = "Jugador";
        jugador = &feet.AddComponent<engine::BoxCollider>();
        Frames(1);
    }
    // Counts in the history instead of asking what is playing now, so a loop that was stopped and
    // replaced would still show as a second one.
    size_t Loops() {
        size_t n = 0;
        for (auto& s : audio().history())
            if (s.group == "wind") ++n;
        return n;
    }
    // Gives -1 when the sound cannot be found, a value no volume check here accepts, so a lost
    // loop fails the comparison instead of crashing it.
    float Volume() { return audio().Find(ambient->currentSound) ? audio().Find(ambient->currentSound)->volume : -1.f; }
};

TEST_F(Ambient, TheLoopFadesInPlaysAndFadesOutToNone) {
    // The fixture sets neither this link nor the trigger flag: the components have to find the
    // parent volume and switch the collider to a trigger themselves.
    EXPECT_EQ(zone->main.get(), ambient);
    EXPECT_TRUE(ambient->GetComponent<engine::BoxCollider>()->isTrigger);
    ambient->OnTriggerEnter(*player);
    EXPECT_EQ(ambient->state(), AmbientSoundState::FADE_IN);
    world.Advance(1.05);
    EXPECT_EQ(ambient->state(), AmbientSoundState::PLAYING);
    EXPECT_NEAR(Volume(), 0.8f, 1e-3);
    ambient->OnTriggerExit(*player);
    EXPECT_EQ(ambient->state(), AmbientSoundState::FADE_OUT);
    world.Advance(2.05);
    EXPECT_EQ(ambient->state(), AmbientSoundState::NONE);
    EXPECT_FALSE(audio().IsPlaying(ambient->currentSound));
}

// The few frames between calls are far shorter than either fade, so each enter meets a loop that
// is still fading out and has to turn it round instead of starting another.
TEST_F(Ambient, QuickEntersAndExitsNeverStartASecondLoop) {
    for (int i = 0; i < 5; ++i) {
        ambient->OnTriggerEnter(*player);
        Frames(3);
        ambient->OnTriggerExit(*player);
        Frames(3);
    }
    EXPECT_EQ(Loops(), 1u);
    // Re-entering while it fades out fades back in from where it is, same loop.
    ambient->OnTriggerEnter(*player);
    EXPECT_EQ(ambient->state(), AmbientSoundState::FADE_IN);
    world.Advance(1.05);
    EXPECT_EQ(ambient->state(), AmbientSoundState::PLAYING);
    EXPECT_EQ(Loops(), 1u);
}

// The main volume counts two and an extra zone one. After entering both the count is 3; leaving
// the main volume makes it 1, which still holds the loop, and leaving the zone makes it 0 and
// starts the fade-out.
TEST_F(Ambient, NestedZonesKeepTheLoopUntilTheCountDropsToZero) {
    ambient->OnTriggerEnter(*player);  // 2
    zone->OnTriggerEnter(*jugador);    // 3
    zone->OnTriggerEnter(*player);     // a "Player" in a zone counts nothing
    EXPECT_EQ(ambient->zoneCount, 3);
    ambient->OnTriggerExit(*player);  // 1
    // Longer than the 2 s fade-out, so a fade begun by mistake would already have ended and the
    // state could not be PLAYING.
    world.Advance(3);
    EXPECT_EQ(ambient->state(), AmbientSoundState::PLAYING);
    zone->OnTriggerExit(*jugador);  // 0
    world.Advance(2.05);
    EXPECT_EQ(ambient->state(), AmbientSoundState::NONE);
}

TEST_F(Ambient, CharliesShotsAndTheCopiedSourceFollowThePlayer) {
    auto& spot = world.CreateGameObject("CharlieSpot");
    spot.transform().setPosition({4, 0, 2});
    auto& charlie = spot.AddComponent<game::CharlieAmbienteBehaviour>();
    // The wrong tag comes first, while nothing has played yet, so a sound here could come from no
    // other call.
    charlie.OnTriggerEnter(*jugador);
    EXPECT_FALSE(audio().IsGroupPlaying("charlie_shooting"));
    charlie.OnTriggerEnter(*player);
    // A short shot may already have ended when this is checked, so being the latest entry in the
    // history counts as well.
    EXPECT_TRUE(audio().IsGroupPlaying("charlie_shooting") || audio().history().back().group == "charlie_shooting");
    charlie.OnTriggerExit(*player);
    EXPECT_FALSE(audio().IsGroupPlaying("charlie_shooting"));

    auto& source = world.CreateGameObject("Source");
    auto& copy = spot.AddComponent<game::CopyAudioSource>();
    copy.original = &source;
    copy.OnTriggerEnter(*player);
    // The source starts elsewhere and has to be brought to the spot carrying the component, which
    // stands at x 4.
    EXPECT_FLOAT_EQ(source.transform().position().x, 4.f);

    auto& uv = world.CreateGameObject("River").AddComponent<game::AnimateUVs>();
    uv.x = 3.f;
    uv.y = 0.4f;
    world.Advance(3.0);
    EXPECT_FLOAT_EQ(uv.textureOffset.x, 0.f);  // x changes nothing visible
    // The offset is the running time × 0.4 with whole turns removed: at 3 s that would be 1.2,
    // shown as 0.2. The expected value uses the clock itself because the fixture's frame has
    // already added to it.
    EXPECT_NEAR(uv.textureOffset.y, std::fmod(engine::Time::time() * 0.4f, 1.f), 1e-4);
}

}  // namespace
