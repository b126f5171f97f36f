/*
 * Sends noises through the static noise channel and records what the listener hears. One listener
 * is held at a time, tied to an owner component, and it is called within AddNoise itself, so no
 * frame is needed between a noise and its check.
 */
#include "Actors/Noise.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/WorldFixture.h"

namespace {

class NoiseTest : public testsupport::WorldTest {
protected:
    std::vector<std::string> heard;
    // Writes the position's x and the radius as whole numbers. The returned function holds the
    // fixture's pointer and must not be called after the fixture is gone.
    game::Noise::Listener Ear(std::string who) {
        return [this, who](engine::Vec3 p, float r, const std::string& tag) {
            heard.push_back(who + " " + std::to_string(int(p.x)) + " " + std::to_string(int(r)) + " " + tag);
        };
    }
};

TEST_F(NoiseTest, ForwardsAtOnceToTheLiveListenerOnly) {
    game::Noise::AddNoise({1, 0, 0}, 4.f, "Grass");  // nobody listens yet
    auto& rod = world.CreateGameObject("rod").AddComponent<testsupport::Recorder>(nullptr, "rod");
    auto& other = world.CreateGameObject("other").AddComponent<testsupport::Recorder>(nullptr, "other");
    game::Noise::SetListener(rod, Ear("rod"));
    game::Noise::AddNoise({2, 0, 0}, 10.f, "");
    game::Noise::ClearListener(other);  // not the listener: ignored
    game::Noise::AddNoise({3, 0, 0}, 5.f, "HardSurface");
    EXPECT_EQ(heard, (std::vector<std::string>{"rod 2 10 ", "rod 3 5 HardSurface"}));

    // The listener is not cleared first: the end of its owner alone must silence it.
    world.Destroy(rod.gameObject());
    Frames(1);
    game::Noise::AddNoise({4, 0, 0}, 5.f, "Grass");  // the listener's owner is gone
    EXPECT_EQ(heard.size(), 2u);

    game::Noise::SetListener(other, Ear("other"));
    game::Noise::ClearListener(other);
    game::Noise::AddNoise({5, 0, 0}, 5.f, "Grass");
    EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
