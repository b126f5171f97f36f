#include <gtest/gtest.h>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"
#include "support/WorldFixture.h"

using engine::ClipPlayer;

namespace {

// Plays a clip and waits its length, as an animated use action does with the
// camera's clip, noting whether the clip was still playing when the wait ended.
class CameraAction : public engine::Component {
public:
    ClipPlayer* clips = nullptr;
    int64_t waitEnded = -1;
    bool playingAtEnd = false;
    engine::Routine Run(std::string name) {
        (void)clips->Play(name);
        co_await engine::WaitForSeconds(clips->GetClip(name)->length);
        waitEnded = engine::Time::frameCount();
        playingAtEnd = clips->isPlaying();
        clips->Stop();
    }
};

class ClipPlayerTest : public testsupport::WorldTest {
protected:
    ClipPlayer* player = nullptr;
    void SetUp() override {
        Frames(1);
        player = &world.CreateGameObject("Cam").AddComponent<ClipPlayer>();
        player->clips = {{"Open", 0.5f}, {"Instant", 0.f}};
        Frames(1);
    }
};

TEST_F(ClipPlayerTest, AClipEndsAfterItsLengthInGameTime) {
    const int64_t start = engine::Time::frameCount();
    ASSERT_TRUE(player->Play("Open"));
    EXPECT_TRUE(player->IsPlaying("Open"));
    EXPECT_FALSE(player->IsPlaying("Instant"));
    Frames(29);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(player->time(), 29.0 / 60.0, 1e-9);
    Frames(1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(engine::Time::frameCount() - start, 30);
    EXPECT_FLOAT_EQ(player->length(), 0.5f);
    EXPECT_EQ(player->currentClip(), "Open");

    // At time scale 0 it holds.
    ASSERT_TRUE(player->Play("Open"));
    engine::Time::setTimeScale(0.f);
    Frames(100);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->time(), 0.0);
    engine::Time::setTimeScale(1.f);

    // Playing the running clip again does not rewind it; another clip replaces it.
    Frames(10);
    ASSERT_TRUE(player->Play("Open"));
    Frames(1);
    EXPECT_NEAR(player->time(), 11.0 / 60.0, 1e-9);
    ASSERT_TRUE(player->Play("Instant"));
    EXPECT_FALSE(player->IsPlaying("Open"));
    Frames(1);
    EXPECT_FALSE(player->isPlaying());

    EXPECT_FALSE(player->Play("Missing"));
    EXPECT_EQ(player->currentClip(), "Instant");
}

TEST_F(ClipPlayerTest, AWaitOfTheClipLengthEndsWithTheClip) {
    auto& action = world.CreateGameObject("Action").AddComponent<CameraAction>();
    action.clips = player;
    const int64_t start = engine::Time::frameCount();
    action.StartRoutine("Transition", action.Run("Open"));
    Frames(40);
    EXPECT_EQ(action.waitEnded - start, 30);
    // Routines run before the animation phase: the clip's last frame is still running.
    EXPECT_TRUE(action.playingAtEnd);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->time(), 0.0);
}

}  // namespace
