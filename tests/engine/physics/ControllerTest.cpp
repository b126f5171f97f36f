#include <cmath>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::CollisionFlags;
using engine::Vec3;

// A floor tagged "Grass" with its top at y = 0 and a 1.2-m capsule standing on it.
class Controller : public PhysicsTest {
protected:
    engine::CharacterController* cc = nullptr;
    ContactJournal* hits = nullptr;
    void SetUp() override {
        Box("Floor", {0, -0.5f, 0}, {40, 1, 40}, false, "Grass");
        world.BeginBuild();
        engine::GameObject& player = Object("Player", {0, 0.65f, 0}, "Player");
        cc = &player.AddComponent<engine::CharacterController>();
        cc->height = 1.2f;
        cc->radius = 0.3f;
        cc->stepOffset = 0.35f;
        hits = &Listen(player);
        world.EndBuild();
        Steps(2);
        cc->Move({0, -0.2f, 0});  // settle on the floor
        Take();
    }
    float Feet() const { return cc->transform().position().y - 0.6f; }
    // Walks along +X at 3 m/s with a constant fall, as the player does.
    void Walk(int frames) {
        for (int i = 0; i < frames; ++i) {
            cc->Move(Vec3{3, -2, 0} * (1.f / 60.f));
            world.Step();
        }
    }
};

TEST_F(Controller, EveryMoveTouchesTheFloorWithItsTagAndTheMoveDirection) {
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Feet(), 0.f, 0.05f);
    hits->hits.clear();
    const CollisionFlags flags = cc->Move({0.05f, -0.05f, 0});
    EXPECT_TRUE(engine::Has(flags, CollisionFlags::Below));
    ASSERT_EQ(hits->hits.size(), 1u);
    const auto& h = hits->hits[0];
    EXPECT_EQ(h.tag(), "Grass");
    EXPECT_EQ(h.collider->gameObject().name(), "Floor");
    EXPECT_EQ(h.rigidbody, nullptr);
    EXPECT_NEAR(h.normal.y, 1.f, 1e-3f);
    EXPECT_NEAR(h.point.y, 0.f, 0.05f);
    EXPECT_NEAR(h.moveDirection.x, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(h.moveDirection.y, -std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(cc->transform().position().x, 0.05f, 1e-4f);
}

TEST_F(Controller, StepOffsetDecidesWhichLedgesAreClimbed) {
    struct Case {
        float ledge, stepOffset;
        bool climbs;
    } cases[] = {{0.2f, 0.35f, true}, {0.3f, 0.35f, true}, {0.5f, 0.35f, false}, {0.3f, 0.25f, false}, {0.2f, 0.25f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("ledge " + std::to_string(c.ledge) + ", step offset " + std::to_string(c.stepOffset));
        auto& ledge = Box("Ledge", {2.5f, c.ledge / 2, 0}, {2, c.ledge, 4}, false, "StonesFloor");
        cc->stepOffset = c.stepOffset;
        cc->transform().localPosition = {0, 0.62f, 0};
        cc->Move({0, -0.1f, 0});
        Walk(50);  // 2.5 m
        const float x = cc->transform().position().x;
        if (c.climbs) {
            EXPECT_GT(x, 2.f);
            EXPECT_NEAR(Feet(), c.ledge, 0.05f);
            EXPECT_EQ(hits->hits.back().tag(), "StonesFloor");
        } else {
            EXPECT_LT(x, 1.5f - 0.3f + 0.01f);
            EXPECT_NEAR(Feet(), 0.f, 0.05f);
            EXPECT_TRUE(engine::Has(cc->collisionFlags(), CollisionFlags::Sides));
        }
        engine::World::Current().DestroyImmediate(ledge.gameObject());
    }
}

TEST_F(Controller, SlidesAlongWallsAndReportsEachColliderOncePerMove) {
    Box("Wall", {1, 1, 0}, {0.2f, 2, 10}, false, "HardSurface");
    hits->hits.clear();
    // Into the wall at 45°: the X part is stopped, the Z part slides on.
    for (int i = 0; i < 30; ++i) cc->Move(Vec3{1, -0.5f, 1} * 0.05f);
    EXPECT_NEAR(cc->transform().position().x, 1 - 0.1f - 0.3f, 0.05f);
    EXPECT_NEAR(cc->transform().position().z, 1.5f, 0.05f);
    int wall = 0, floor = 0;
    for (const auto& h : hits->hits) (h.tag() == "HardSurface" ? wall : floor)++;
    EXPECT_EQ(floor, 30);
    EXPECT_GE(wall, 15);
    EXPECT_LE(wall, 30);
}

TEST_F(Controller, TeleportsByPositionAndDoesNothingWhileDisabled) {
    cc->transform().localPosition = {5, 0.62f, 5};
    cc->Move({0, -0.1f, 0});
    EXPECT_NEAR(cc->transform().position().x, 5.f, 1e-5f);
    EXPECT_TRUE(cc->isGrounded());
    cc->SetEnabled(false);
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_NEAR(cc->transform().position().x, 5.f, 1e-5f);
    // A disabled capsule is out of the scene: rays pass it.
    auto hit = engine::Physics::Raycast({{5, 0.6f, 3}, {0, 0, 1}, 4});
    EXPECT_FALSE(hit);
    cc->SetEnabled(true);
    hit = engine::Physics::Raycast({{5, 0.6f, 3}, {0, 0, 1}, 4});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, cc);
}

TEST_F(Controller, HeightAndCentreChangesTakeEffectAtTheNextMove) {
    // Crouched under a low ceiling: standing up again is blocked by it.
    Box("Ceiling", {0, 1.0f, 0}, {4, 0.2f, 4}, false, "HardSurface");
    cc->radius = 0.2f;
    cc->height = 0.4f;
    cc->center = {0, -0.4f, 0};
    cc->Move({0, -0.1f, 0});
    EXPECT_NEAR(cc->transform().position().y - 0.4f - 0.2f, 0.f, 0.05f);
    EXPECT_FALSE(engine::Physics::Raycast({{0, 0.6f, 0}, {0, 1, 0}, 0.2f, {}, engine::TriggerMode::Ignore}));
    EXPECT_TRUE(engine::Physics::Raycast({{0, 0.6f, 0}, {0, 1, 0}, 1.f, {}, engine::TriggerMode::Ignore}));
}

TEST_F(Controller, EntersTriggerVolumesAtThePhysicsStep) {
    auto& zone = Box("Zone", {2, 1, 0}, {1, 2, 1}, true);
    Listen(zone.gameObject());
    Walk(60);  // through the volume
    auto log = Take();
    std::vector<std::string> triggers;
    for (auto& l : log)
        if (l.find("Hit(") == std::string::npos) triggers.push_back(l);
    ASSERT_GE(triggers.size(), 4u);
    // The player was made first, so it is called first.
    EXPECT_EQ(triggers.front(), "Player:Enter(Zone)");
    EXPECT_EQ(triggers[1], "Zone:Enter(Player)");
    EXPECT_EQ(triggers[triggers.size() - 2], "Player:Exit(Zone)");
    EXPECT_EQ(triggers.back(), "Zone:Exit(Player)");
}

TEST_F(Controller, PushesBodiesItWalksIntoThroughTheHitCallback) {
    // The hit carries the body so that game code can push it.
    auto& crate = Ball("Crate", {1, 0.3f, 0}, 0.3f, false);
    Steps(10);
    hits->hits.clear();
    cc->Move({0.5f, -0.05f, 0});
    bool sawCrate = false;
    for (const auto& h : hits->hits)
        if (h.collider == &crate) {
            sawCrate = true;
            EXPECT_EQ(h.rigidbody, crate.attachedRigidbody());
            h.rigidbody->AddForceAtPosition(Vec3{2, 0, 0}, h.point, engine::ForceMode::VelocityChange);
        }
    EXPECT_TRUE(sawCrate);
    Steps(5);
    EXPECT_GT(crate.transform().position().x, 1.1f);
}

// A wall of each kind stops the capsule at its face, and the hit names the collider met:
// a static box, a mesh, and the second of a body's two colliders.
TEST_F(Controller, WallsOfEveryShapeStopTheCapsuleAndNameTheColliderMet) {
    enum class Kind { Box, Mesh, BodyChild };
    struct Case {
        const char* title;
        Kind kind;
    } cases[] = {{"box", Kind::Box}, {"mesh", Kind::Mesh}, {"body's second collider", Kind::BodyChild}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        cc->transform().setPosition({0, 0.62f, 0});
        engine::GameObject* wall = nullptr;
        world.BeginBuild();
        switch (c.kind) {
            case Kind::Box: {
                wall = &Object("Wall", {1.5f, 1, 0});
                wall->AddComponent<engine::BoxCollider>().size = {1, 2, 4};
                break;
            }
            case Kind::Mesh: {
                // Two triangles in the plane x = 1, facing -X.
                wall = &Object("Wall", {1, 0, 0});
                auto& mesh = wall->AddComponent<engine::MeshCollider>();
                mesh.vertices = {{0, 0, -2}, {0, 2, -2}, {0, 2, 2}, {0, 0, 2}};
                mesh.triangles = {0, 1, 2, 0, 2, 3};
                break;
            }
            case Kind::BodyChild: {
                auto& body = Object("Body", {0, 1, 0});
                body.AddComponent<engine::Rigidbody>().isKinematic = true;
                auto& far = Object("Far", {4, 0, 0});
                far.transform().SetParent(&body.transform(), false);
                far.AddComponent<engine::BoxCollider>().size = {1, 2, 4};
                wall = &Object("Wall", {1.5f, 0, 0});
                wall->transform().SetParent(&body.transform(), false);
                wall->AddComponent<engine::BoxCollider>().size = {1, 2, 4};
                break;
            }
        }
        world.EndBuild();
        Steps(2);
        hits->hits.clear();
        Walk(60);  // 3 m toward a face 1 m away
        EXPECT_NEAR(cc->transform().position().x, 1.f - 0.3f, 0.05f);
        EXPECT_TRUE(cc->isGrounded());
        bool metWall = false;
        for (const auto& h : hits->hits) {
            EXPECT_NE(h.collider->gameObject().name(), "Far");
            if (h.collider->gameObject().name() == "Wall") {
                metWall = true;
                EXPECT_NEAR(h.normal.x, -1.f, 1e-2f);
            }
        }
        EXPECT_TRUE(metWall);
        engine::GameObject& root = c.kind == Kind::BodyChild ? wall->transform().parent()->gameObject() : *wall;
        engine::Destroy(root);
        Steps(1);
    }
}

// Standing still or walking, on a small or a very large floor, the capsule keeps its
// feet on the floor and is grounded after every move.
TEST_F(Controller, StaysOnFloorsOfAnySizeStandingOrWalking) {
    struct Case {
        float floorSize;
        Vec3 velocity;  // metres a second, with the player's constant fall
    } cases[] = {{2, {0, -2, 0}}, {40, {0, -2, 0}}, {400, {0, -2, 0}}, {400, {3, -2, 1}}, {2000, {0, -2, 0}}};
    engine::Destroy(*world.FindObject("Floor"));
    Steps(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.floorSize << " m, " << c.velocity.x << " m/s");
        auto& floor = Box("BigFloor", {0, -0.5f, 0}, {c.floorSize, 1, c.floorSize});
        cc->transform().setPosition({0, 0.62f, 0});
        Steps(1);
        cc->Move({0, -0.1f, 0});
        for (int i = 0; i < 120; ++i) {
            cc->Move(c.velocity * (1.f / 60.f));
            world.Step();
            ASSERT_TRUE(cc->isGrounded()) << "frame " << i;
            ASSERT_NEAR(Feet(), 0.f, 0.03f) << "frame " << i;
        }
        engine::Destroy(floor.gameObject());
        Steps(1);
    }
}

}  // namespace
}  // namespace physics_test
