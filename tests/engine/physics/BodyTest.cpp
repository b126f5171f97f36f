/*
 * Runs rigid bodies through fixed steps of 1/60 s and checks contacts, ignored pairs, forces,
 * kinematic bodies, fast movement and repeatability. The fixture's helpers make boxes and balls,
 * record contact callbacks and advance the world. Changed fields and added forces take effect at a
 * following step, so tests step first to settle the setup, then act, then step again before they
 * measure. The last test uses its own worlds instead of the fixture.
 */
#include <cmath>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::ForceMode;
using engine::Vec3;

TEST_F(PhysicsTest, CollisionEnterReachesBothSidesOnceWithTheImpactSpeedBeforeResolution) {
    auto& floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10}, false, "HardSurface");
    // The ball's underside starts at y 1 and the floor's top is at 0, so it falls 1 m. That takes
    // about 0.45 s of the 60 steps, which leaves time for it to come to rest.
    auto& crate = Ball("Crate", {0, 1.25f, 0}, 0.25f, false);
    crate.gameObject().tag = "Pushable";
    Listen(floor.gameObject());
    auto& j = Listen(crate.gameObject());
    Steps(60);
    auto log = Take();
    // The ball stays in contact after landing, yet each side gets a single call.
    EXPECT_EQ(log, (std::vector<std::string>{"Floor:Collision(Crate)", "Crate:Collision(Floor)"}));
    ASSERT_EQ(j.collisions.size(), 1u);
    const auto& c = j.collisions[0];
    // The crate's record describes the other side: the floor's tag, no rigidbody since the floor
    // has none, and a normal pointing up at the crate.
    EXPECT_EQ(c.tag(), "HardSurface");
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_NEAR(c.normal.y, 1.f, 1e-2f);
    // A fall of about 1 m: sqrt(2 g h) ≈ 4.4 m/s, give or take a step.
    EXPECT_NEAR(c.impactSpeed, 4.4f, 0.3f);
    EXPECT_NEAR(c.point.y, 0.f, 0.05f);
    EXPECT_NEAR(crate.transform().position().y, 0.25f, 0.03f);
}

TEST_F(PhysicsTest, APairwiseIgnoreOutlivesDisablingDeactivatingAndReshapingEitherCollider) {
    auto& floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto& ball = Ball("Ball", {0, 1.f, 0}, 0.25f, false);
    engine::Physics::IgnoreCollision(floor, ball);
    // Switching off and on, deactivating and reshaping could each replace the underlying physics
    // shape; the ignored pair has to survive every one of them.
    floor.SetEnabled(false);
    floor.SetEnabled(true);
    ball.gameObject().SetActive(false);
    ball.gameObject().SetActive(true);
    floor.size = {12, 1, 12};
    floor.ShapeChanged();
    EXPECT_TRUE(engine::Physics::GetIgnoreCollision(floor, ball));
    Steps(60);
    // The floor reaches down to y -1, so the ball's centre is below its underside.
    EXPECT_LT(ball.transform().position().y, -1.f) << "still falls through the ignored floor";
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        Vec3 force;
        float mass, expectedVz;  // after one step
    } cases[] = {
        {ForceMode::VelocityChange, {0, 0, 2}, 2, 2},
        {ForceMode::Impulse, {0, 0, 2}, 2, 1},
        {ForceMode::Force, {0, 0, 120}, 2, 1},        // 60 N/kg over 1/60 s
        {ForceMode::Acceleration, {0, 0, 60}, 2, 1},  // 60 m/s² over 1/60 s
    };
    // VelocityChange skips the mass and gives the full 2 m/s; Impulse divides by it, 2 / 2 = 1.
    // The other two also multiply by the step time: 120 / 2 / 60 = 1 and 60 / 60 = 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto& ball = Ball("Ball", {0, 10, 0}, 0.25f, false);
        auto* rb = ball.attachedRigidbody();
        rb->useGravity = false;
        rb->mass = c.mass;
        // Lets the new mass and the gravity setting reach the body before the force is added.
        Steps(2);
        rb->AddForce(c.force, c.mode);
        world.Step();
        EXPECT_NEAR(rb->velocity().z, c.expectedVz, 1e-3f);
        EXPECT_NEAR(rb->velocity().y, 0.f, 1e-4f);
        world.DestroyImmediate(ball.gameObject());
    }
}

TEST_F(PhysicsTest, OffCentreImpulsesTurnAndExplosionsPushAway) {
    auto& ball = Ball("Ball", {0, 10, 0}, 0.5f, false);
    auto* rb = ball.attachedRigidbody();
    rb->useGravity = false;
    Steps(2);
    // The impulse acts 0.5 m above the centre along z, so the torque (0, 0.5, 0) × (0, 0, 1) is
    // (0.5, 0, 0): a spin about x.
    rb->AddForceAtPosition({0, 0, 1}, {0, 10.5f, 0}, ForceMode::Impulse);
    world.Step();
    EXPECT_GT(rb->velocity().z, 0.5f);
    EXPECT_GT(std::fabs(rb->angularVelocity().x), 0.1f);
    // Clears the motion from the first push, so the next speed comes from the explosion alone.
    rb->setVelocity({});
    rb->setAngularVelocity({});
    // The blast is 1 m to the left of the ball and reaches 4 m, so it pushes toward +x. The second
    // one is 10 m away and must add exactly nothing.
    rb->AddExplosionForce(5, {-1, 10, 0}, 4, 0, ForceMode::Impulse);
    world.Step();
    EXPECT_GT(rb->velocity().x, 0.5f);
    // Out of range: nothing.
    rb->setVelocity({});
    rb->AddExplosionForce(5, {-10, 10, 0}, 4, 0, ForceMode::Impulse);
    world.Step();
    EXPECT_EQ(rb->velocity().x, 0.f);
}

TEST_F(PhysicsTest, KinematicBodiesFollowTheirTransformAndFieldsApplyAtTheNextStep) {
    auto& ball = Ball("Ball", {0, 10, 0}, 0.5f, true);
    auto* rb = ball.attachedRigidbody();
    Steps(30);
    EXPECT_EQ(ball.transform().position().y, 10.f);
    rb->AddForce({0, 0, 100}, ForceMode::Impulse);  // ignored while kinematic
    rb->isKinematic = false;
    // Half a second of free fall is about 1.2 m, from 10 to roughly 8.8. That z stays 0 shows that
    // the earlier impulse was dropped and not saved up.
    Steps(30);
    EXPECT_LT(ball.transform().position().y, 9.f);
    EXPECT_NEAR(ball.transform().position().z, 0.f, 1e-5f);
    // Code that moves a dynamic body's Transform teleports it.
    ball.transform().localPosition = {3, 20, 0};
    world.Step();
    EXPECT_NEAR(ball.transform().position().x, 3.f, 1e-4f);
    EXPECT_GT(ball.transform().position().y, 19.f);
}

TEST_F(PhysicsTest, ContinuousDetectionStopsAFastItemAtAThinWall) {
    Box("Wall", {0, 0, 5}, {4, 4, 0.05f});
    auto& item = Ball("Item", {0, 0, 0}, 0.05f, false);
    auto* rb = item.attachedRigidbody();
    rb->useGravity = false;
    rb->collisionDetectionMode = engine::CollisionDetectionMode::Continuous;
    Steps(2);
    // At 200 m/s the ball moves 3.3 m per step, so it would go from z 3.3 to 6.7 and never overlap
    // the 5 cm wall at z 5. Only a sweep between the two positions can stop it.
    rb->setVelocity({0, 0, 200});
    Steps(10);
    EXPECT_LT(item.transform().position().z, 5.f);
}

TEST(PhysicsRuns, TwoRunsWithOneSetupEndAlike) {
    auto run = [] {
        engine::World w;
        auto& floor = w.CreateGameObject("Floor");
        floor.transform().localPosition = {0, -0.5f, 0};
        floor.AddComponent<engine::BoxCollider>().size = {20, 1, 20};
        std::vector<engine::Transform*> crates;
        for (int i = 0; i < 8; ++i) {
            auto& c = w.CreateGameObject("Crate" + std::to_string(i));
            // Uneven offsets and tilts make the crates hit each other and tumble, which gives
            // small differences a chance to grow.
            c.transform().localPosition = {0.3f * static_cast<float>(i % 3), 1.f + 0.6f * static_cast<float>(i), 0.1f * static_cast<float>(i)};
            c.transform().setLocalEulerAngles({10.f * static_cast<float>(i), 0, 5});
            // Body and collider are added inside one build, so they start together as one finished
            // object.
            w.BeginBuild();
            c.AddComponent<engine::Rigidbody>();
            c.AddComponent<engine::BoxCollider>().size = {0.5f, 0.5f, 0.5f};
            w.EndBuild();
            crates.push_back(&c.transform());
        }
        for (int i = 0; i < 240; ++i) w.Step();
        std::vector<float> out;
        for (auto* t : crates) {
            out.push_back(t->position().x);
            out.push_back(t->position().y);
            out.push_back(t->position().z);
        }
        return out;
    };
    // The 24 coordinates are compared exactly after 240 steps, so any dependence on leftover state
    // or varying order fails here.
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace physics_test
