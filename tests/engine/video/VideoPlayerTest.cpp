/*
 * Runs a video player frame by frame and compares its events, each stamped with the frame it
 * arrived in, with exact lists. Setup creates a temporary assets folder, points the environment
 * variable at it, then creates the player and subscribes to its three events. Frame 0 has already
 * run when a test body begins, so a Prepare or Play made there is answered at frame 1. A film of 2
 * s then ends 120 frames later, at frame 121.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/video/VideoPlayer.h"
#include "support/WorldFixture.h"

using engine::VideoPlayer;

namespace {

// Points the assets folder at a scratch directory holding films/splash.mp4, and
// records the player's events with the frame they came in.
class VideoPlayerTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        // Copied into a string, because the pointer from getenv may no longer hold the old value
        // once setenv runs.
        if (const char* old = std::getenv("NIVALOR_ASSETS_DIR")) oldAssets = old;
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a literal.
        char pattern[] = "/tmp/nivalor-video-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        std::filesystem::create_directories(root / "assets" / "films");
        std::ofstream(root / "assets" / "films" / "splash.mp4") << "film";
        // A real file one level above the assets folder: refusing it shows that the path is
        // judged, not just whether the file exists.
        std::ofstream(root / "outside.mp4") << "film";
        setenv("NIVALOR_ASSETS_DIR", (root / "assets").c_str(), 1);

        player = &world.CreateGameObject("Splash").AddComponent<VideoPlayer>();
        player->duration = 2.f;
        subs.push_back(player->prepareCompleted.Subscribe([this] { Note("prepared"); }));
        subs.push_back(player->loopPointReached.Subscribe([this] { Note("end"); }));
        subs.push_back(player->errorReceived.Subscribe([this](const std::string& m) {
            Note("error");
            error = m;
        }));
        Frames(1);  // Start
    }
    // Puts the process-wide variable back, or removes it if it was not set, so later tests don't
    // look into the deleted folder.
    void TearDown() override {
        if (oldAssets) setenv("NIVALOR_ASSETS_DIR", oldAssets->c_str(), 1);
        else unsetenv("NIVALOR_ASSETS_DIR");
        std::filesystem::remove_all(root);
    }
    void Note(const char* what) { log.push_back(std::string(what) + "@" + std::to_string(world.time().frameCount)); }

    std::optional<std::string> oldAssets;
    std::filesystem::path root;
    VideoPlayer* player = nullptr;
    std::vector<engine::Subscription> subs;
    std::string error;
};

TEST_F(VideoPlayerTest, PreparedAtTheNextFrameThenEndsAfterItsDuration) {
    player->file = {"films/splash.mp4"};
    player->Prepare();  // between frames 0 and 1
    EXPECT_TRUE(log.empty());
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"prepared@1"}));
    EXPECT_TRUE(player->isPrepared());
    player->Play();
    EXPECT_TRUE(player->isPlaying());
    Frames(200);
    // Play at frame 1's clock (1/60 s): 2 s later is frame 121.
    EXPECT_EQ(log, (std::vector<std::string>{"prepared@1", "end@121"}));
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(VideoPlayerTest, PlayWithoutPrepareStartsWhenPrepared) {
    player->Play();  // no file: a film of `duration` seconds
    EXPECT_TRUE(player->isPlaying());
    Frames(125);
    EXPECT_EQ(log, (std::vector<std::string>{"prepared@1", "end@121"}));
}

TEST_F(VideoPlayerTest, BadFilesRaiseTheErrorAtTheNextFrame) {
    // The last path would resolve to the existing film, yet it must fail as well: a path with ".."
    // is refused even when it ends up inside the folder.
    for (const char* file : {"films/missing.mp4", "../outside.mp4", "/etc/hostname", "films/../films/splash.mp4"}) {
        log.clear();
        error.clear();
        player->file = {file};
        player->Play();
        // Longer than the 120 frames of the film, so a film that started anyway would add its end
        // to the log and break the count of one.
        Frames(130);
        EXPECT_EQ(log.size(), 1u) << file;
        EXPECT_EQ(log.empty() ? "" : log[0].substr(0, 6), "error@") << file;
        EXPECT_NE(error.find(file), std::string::npos) << error;
        EXPECT_FALSE(player->isPlaying()) << file;
        EXPECT_FALSE(player->isPrepared()) << file;
    }
}

TEST_F(VideoPlayerTest, StopDropsPendingEventsAndTheEnd) {
    player->Prepare();
    player->Stop();
    // Uses up frames 1 to 3, which is why the later Play is prepared at frame 4.
    Frames(3);
    EXPECT_TRUE(log.empty());
    player->Play();
    Frames(60);
    player->Stop();
    EXPECT_FALSE(player->isPlaying());
    // Well past frame 124, where the film would have ended without the Stop.
    Frames(200);
    EXPECT_EQ(log, (std::vector<std::string>{"prepared@4"}));
}

TEST_F(VideoPlayerTest, FilmHoldsAtTimeScaleZero) {
    player->Play();
    Frames(61);  // prepared at frame 1, one second played at frame 61
    engine::Time::setTimeScale(0.f);
    Frames(300);  // frames 62..361 run with a frame time of 0
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(player->time(), 1.0, 1e-6);
    engine::Time::setTimeScale(1.f);
    // The clock stood still for 300 frames, so the end moves from 121 to 421. Running to frame 431
    // leaves room to see it.
    Frames(70);  // the second second ends at frame 361 + 60
    EXPECT_EQ(log, (std::vector<std::string>{"prepared@1", "end@421"}));
}

}  // namespace
