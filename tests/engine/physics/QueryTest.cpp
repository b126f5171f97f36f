/*
 * Ray casts and box casts run against a small scene whose hit distances can be worked out by hand.
 * Setup puts a trigger and a wall on the Z axis, and each test adds its own shapes before it
 * queries. The tests pin down which hit wins, how trigger mode and layer mask filter it, and what
 * happens to a shape that already holds the start: a ray skips it, a box cast reports it at
 * distance zero. Shapes added outside a build get ShapeChanged once their fields are set.
 */
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/TagsAndLayers.h"

namespace physics_test {
namespace {

using engine::LayerMask;
using engine::RayQuery;
using engine::TriggerMode;
using engine::Vec3;

// Along +Z from the origin: "Shell" around the origin (box, sphere or capsule), a
// trigger "Mist" at z = 2 and a wall "Wall" (layer "Interactable") at z = 5.
class Queries : public PhysicsTest {
protected:
    void SetUp() override {
        world.Service<engine::TagsAndLayers>().DefineLayer(8, "Interactable");
        // Mist spans z = 1.75 to 2.25 and the wall 4.5 to 5.5, which gives the ray distances 1.75
        // and 4.5 from the origin.
        Box("Mist", {0, 0, 2}, {4, 4, 0.5f}, true);
        Box("Wall", {0, 0, 5}, {4, 4, 1}).gameObject().layer = 8;
        Steps(2);
    }
};

TEST_F(Queries, RaysReturnTheClosestHitByModeAndMaskAndNeverTheShapeTheyStartIn) {
    auto& shell = Box("Shell", {0, 0, 0}, {1, 1, 1});
    auto& sphere = Object("Sphere", {0, 0, 0}).AddComponent<engine::SphereCollider>();
    sphere.radius = 0.7f;
    sphere.ShapeChanged();
    auto& capsule = Object("Capsule", {0, 0, 0.2f}).AddComponent<engine::CapsuleCollider>();
    // Lays the capsule along Z. Its near end is at z = -0.8, ahead of the sphere's -0.7 and the
    // box's -0.5, so the ray from z = -3 meets it first, after 2.2.
    capsule.direction = 2;
    capsule.ShapeChanged();
    (void)shell;
    struct Case {
        const char* title;
        RayQuery query;
        const char* hit;  // null: no hit
        float distance;
    } cases[] = {
        {"project default hits triggers", {{0, 0, 0}, {0, 0, 1}}, "Mist", 1.75f},
        {"include hits triggers", {{0, 0, 0}, {0, 0, 1}, 100, {}, TriggerMode::Include}, "Mist", 1.75f},
        {"ignore passes triggers", {{0, 0, 0}, {0, 0, 1}, 100, {}, TriggerMode::Ignore}, "Wall", 4.5f},
        {"mask of the wall's layer", {{0, 0, 0}, {0, 0, 1}, 100, LayerMask::Of({"Interactable"})}, "Wall", 4.5f},
        {"mask without the wall's layer", {{0, 0, 0}, {0, 0, 1}, 100, LayerMask::Of({"Default"}), TriggerMode::Ignore},
         nullptr, 0},
        {"too short", {{0, 0, 0}, {0, 0, 1}, 1.5f, {}, TriggerMode::Ignore}, nullptr, 0},
        {"unnormalised direction", {{0, 0, 0}, {0, 0, 7}, 100, {}, TriggerMode::Ignore}, "Wall", 4.5f},
        {"zero direction", {{0, 0, 0}, {0, 0, 0}}, nullptr, 0},
        {"from outside the shell it is hit", {{0, 0, -3}, {0, 0, 1}}, "Capsule", 2.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        auto hit = engine::Physics::Raycast(c.query);
        if (!c.hit) {
            // The message is evaluated only when the check fails, so the hit is read only if there
            // is one.
            EXPECT_FALSE(hit.has_value()) << hit->collider->gameObject().name();
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider->gameObject().name(), c.hit);
        EXPECT_NEAR(hit->distance, c.distance, 0.02f);
        // Holds because the rays that hit run along +Z; a direction of length 7 must still give
        // 4.5, not a seventh of it.
        EXPECT_NEAR(hit->point.z, c.query.origin.z + c.distance, 0.02f);
        EXPECT_NEAR(hit->normal.z, -1.f, 1e-3f);
    }
    // Queries that name no trigger mode follow this setting, so the first case's ray now passes
    // the mist.
    engine::Physics::setQueriesHitTriggers(false);
    auto hit = engine::Physics::Raycast({{0, 0, 0}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "Wall");
}

TEST_F(Queries, MeshesAreHitFromTheFrontOnly) {
    auto& go = Object("Sheet", {0, 0, 1});
    auto& mesh = go.AddComponent<engine::MeshCollider>();
    // A square in the z = 0 plane facing -Z (counter-clockwise seen from -Z).
    mesh.vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    // The order decides the facing: for 0, 2, 1 the edges (2, 2, 0) and (2, 0, 0) have the cross
    // product (0, 0, -4), toward the origin. Swapping two indices would turn the triangle round.
    mesh.triangles = {0, 2, 1, 0, 3, 2};
    mesh.ShapeChanged();
    auto front = engine::Physics::Raycast({{0, 0, 0}, {0, 0, 1}, 100, {}, TriggerMode::Ignore});
    ASSERT_TRUE(front);
    EXPECT_EQ(front->collider->gameObject().name(), "Sheet");
    // Nothing but the sheet lies on this path, so a hit could come only from its back.
    auto back = engine::Physics::Raycast({{0, 0, 1.5f}, {0, 0, -1}, 100, {}, TriggerMode::Ignore});
    EXPECT_FALSE(back) << back->collider->gameObject().name();
}

TEST_F(Queries, BoxCastsReturnEveryHitIncludingStartOverlapsButNoTriggers) {
    // Spans x = -0.2 to 0.8 and so overlaps the cast's cube at its start. The cube's front face
    // begins at z = 0.5, 4 m short of the wall.
    Box("Near", {0.3f, 0, 0}, {1, 1, 1});
    engine::BoxCastQuery q;
    q.center = {0, 0, 0};
    q.halfExtents = {0.5f, 0.5f, 0.5f};
    q.direction = {0, 0, 1};
    q.maxDistance = 10;
    auto hits = engine::Physics::BoxCastAll(q);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->gameObject().name(), "Near");
    EXPECT_EQ(hits[0].distance, 0.f);
    EXPECT_EQ(hits[1].collider->gameObject().name(), "Wall");
    EXPECT_NEAR(hits[1].distance, 4.f, 0.05f);

    engine::RayHit one[1];
    // Two colliders are in reach but the array holds one: the count is what was stored, and the
    // nearer hit is kept.
    EXPECT_EQ(engine::Physics::BoxCastAll(q, one), 1u);
    EXPECT_EQ(one[0].collider->gameObject().name(), "Near");

    q.layerMask = LayerMask::Of({"Interactable"});
    hits = engine::Physics::BoxCastAll(q);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider->gameObject().name(), "Wall");

    q.layerMask = {};
    q.maxDistance = 2;
    hits = engine::Physics::BoxCastAll(q);
    ASSERT_EQ(hits.size(), 1u);  // the wall is out of reach; the mist is a trigger
}

}  // namespace
}  // namespace physics_test
