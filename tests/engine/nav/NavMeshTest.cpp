/*
 * Checks the navigation mesh without a world: building, path finding, cuts, nearest points, saving
 * and the disk cache. The fixture's tests share one mesh of the small level, built once, and
 * switch its door cut on and off; tests that need other input build their own. Build, load and
 * cache calls return a result that tests as true or false and carries an error text. The cache
 * tests follow one folder through baking, reading, changed input and a damaged file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/data/AtomicFile.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshCache.h"
#include "support/NavFixture.h"

using engine::NavMesh;
using engine::NavPathStatus;
using engine::Vec3;

namespace {

// The mesh is built once for the whole suite, so what one test changes is seen by the next.
// TearDown therefore opens the door again; a test that switches anything else must undo it itself.
class NavMeshTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto built = NavMesh::Build(navtest::SmallLevel());
        ASSERT_TRUE(built) << built.error;
        // The suite takes over ownership as a raw pointer, which TearDownTestSuite deletes.
        mesh = built.mesh.release();
    }
    static void TearDownTestSuite() { delete mesh; }
    void TearDown() override { mesh->SetCut("door_a", false); }
    static NavMesh* mesh;
};
NavMesh* NavMeshTest::mesh = nullptr;

TEST_F(NavMeshTest, DoorCutSwitchesThePathToTheOtherGapAtOnceAndBack) {
    auto open = mesh->FindPath(navtest::kWest, navtest::kEast);
    ASSERT_EQ(open.status, NavPathStatus::Complete);
    EXPECT_NEAR(open.Length(), 10.f, 0.5f);

    ASSERT_TRUE(mesh->SetCut("door_a", true));
    EXPECT_TRUE(mesh->IsCutOn("door_a"));
    auto cut = mesh->FindPath(navtest::kWest, navtest::kEast);
    ASSERT_EQ(cut.status, NavPathStatus::Complete);
    EXPECT_GT(cut.Length(), 17.f);  // round by the northern gap
    bool throughNorth = false;
    // Only the northern gap takes a path beyond z 6.5, so one such corner shows which way it went.
    for (const auto& c : cut.corners) throughNorth |= c.position.z > 6.5f;
    EXPECT_TRUE(throughNorth);

    ASSERT_TRUE(mesh->SetCut("door_a", false));
    // The same length as before shows that the cut leaves no trace once it is off.
    EXPECT_NEAR(mesh->FindPath(navtest::kWest, navtest::kEast).Length(), open.Length(), 1e-4f);
    EXPECT_FALSE(mesh->SetCut("no_such_cut", true));
}

TEST_F(NavMeshTest, UnreachableGoalGivesAPartialPathAndNoPolygonNearGivesFailure) {
    // Both gaps closed off: the goal cannot be reached, so the path ends at the wall.
    auto in = navtest::SmallLevel();
    // The extra cut goes into a private build, so the shared mesh keeps its single door cut.
    in.cuts.push_back({"gap_north", {{0, 1, 8}, {0.6f, 1.5f, 1.2f}}});
    auto built = NavMesh::Build(in);
    ASSERT_TRUE(built) << built.error;
    built.mesh->SetCut("door_a", true);
    built.mesh->SetCut("gap_north", true);
    auto partial = built.mesh->FindPath(navtest::kWest, navtest::kEast);
    EXPECT_EQ(partial.status, NavPathStatus::Partial);
    ASSERT_FALSE(partial.corners.empty());
    // Both ends of the level stay separate, so the path must end on the starting side, where x is
    // negative.
    EXPECT_LT(partial.corners.back().position.x, 0.f);

    // A far-off goal fails outright, unlike an unreachable one: there is no polygon near it to aim
    // for. The same holds for the start.
    EXPECT_EQ(mesh->FindPath({-5, 0, 0}, {40, 0, 40}).status, NavPathStatus::Failed);
    EXPECT_EQ(mesh->FindPath({40, 0, 40}, {-5, 0, 0}).status, NavPathStatus::Failed);
}

TEST_F(NavMeshTest, NearestWalkablePoint) {
    struct Case {
        const char* what;
        Vec3 query;
        float maxDistance;
        bool cutOn;
        bool found;
        float nearX;  // expected |x| lower bound of the answer when found
    };
    // Each row is judged by the distance from x = 0, where the wall stands. In the open door gap
    // the query itself is walkable, so 0 will do; with the cut on, the answer must be at least 0.5
    // m to one side. Five metres above the floor, a radius of 1 finds nothing and one of 6 does.
    const Case cases[] = {
        {"on the floor", {-5, 0, 3}, 1.f, false, true, 4.9f},
        {"inside the wall", {0, 0.2f, -5}, 1.f, false, true, 0.45f},
        {"far above", {-5, 5, 3}, 1.f, false, false, 0},
        {"far above, wide search", {-5, 5, 3}, 6.f, false, true, 4.9f},
        {"in the door gap, open", {0, 0, 0}, 1.f, false, true, 0.f},
        {"in the door gap, cut", {0, 0, 0}, 1.f, true, true, 0.5f},
        {"outside the level", {30, 0, 30}, 2.f, false, false, 0},
    };
    for (const auto& c : cases) {
        // Set for every row, because the mesh keeps the cut from the row before.
        mesh->SetCut("door_a", c.cutOn);
        auto p = mesh->NearestWalkablePoint(c.query, c.maxDistance);
        EXPECT_EQ(p.has_value(), c.found) << c.what;
        if (p && c.found) {
            EXPECT_GE(std::fabs(p->x), c.nearX) << c.what;
            EXPECT_LE(Vec3::Distance(*p, c.query), c.maxDistance) << c.what;
        }
    }
}

TEST_F(NavMeshTest, LadderLinkIsThePathToThePlatformTop) {
    EXPECT_EQ(mesh->linkCount(), 1);
    auto up = mesh->FindPath(navtest::kBelowPlatform, navtest::kPlatformTop);
    ASSERT_EQ(up.status, NavPathStatus::Complete);
    // The corner count stands for "no link found". With 3 corners and no link, the check below
    // compares 4 < 3 and fails; it also makes sure that a corner follows the link's start.
    size_t link = up.corners.size();
    for (size_t i = 0; i < up.corners.size(); ++i)
        if (up.corners[i].linkStart) link = i;
    ASSERT_LT(link + 1, up.corners.size());
    // The link's start is at the foot of the ladder and the very next corner is at its top, 3 m
    // higher.
    EXPECT_NEAR(up.corners[link].position.y, 0.f, 0.3f);
    EXPECT_NEAR(up.corners[link + 1].position.y, 3.f, 0.3f);
    EXPECT_NEAR(up.corners.back().position.y, 3.f, 0.3f);
    // Both ways: the link is two-way.
    EXPECT_EQ(mesh->FindPath(navtest::kPlatformTop, navtest::kBelowPlatform).status, NavPathStatus::Complete);
}

TEST(NavMeshBuild, BadInputFailsWithItsReason) {
    auto noTriangles = engine::NavMeshBuildInput{};
    auto badIndex = navtest::SmallLevel();
    // Each input below takes a valid level and breaks one thing, so the error can have only that
    // cause.
    badIndex.indices[4] = 999;
    auto flagsShort = navtest::SmallLevel();
    flagsShort.walkable.pop_back();
    auto strayLink = navtest::SmallLevel();
    strayLink.links.push_back({"stray", {-5, 0, -5}, {-5, 0, 5}, 0.5f, true});
    auto onlyObstacles = engine::NavMeshBuildInput{};
    // The last argument marks the box as not walkable: there are triangles, but nothing to stand
    // on.
    onlyObstacles.AddBox({0, 1, 0}, {3, 1, 3}, false);
    auto twinCuts = navtest::SmallLevel();
    twinCuts.cuts.push_back(twinCuts.cuts.front());
    // The table points at the locals above and does not copy them, so they must outlive the loop.
    const std::pair<const engine::NavMeshBuildInput*, const char*> cases[] = {
        {&noTriangles, "no triangle"},
        {&badIndex, "vertex 999"},
        {&flagsShort, "one walkable flag per triangle"},
        {&strayLink, "link \"stray\" lies outside every ladder volume"},
        {&onlyObstacles, "no navigation mesh"},
        {&twinCuts, "two cuts are named \"door_a\""},
    };
    for (const auto& [input, reason] : cases) {
        auto r = NavMesh::Build(*input);
        EXPECT_FALSE(r) << reason;
        EXPECT_NE(r.error.find(reason), std::string::npos) << r.error;
    }
}

TEST(NavMeshCache, SecondLoadReadsTheBakeAndAChangedOrDamagedCacheBakesAgain) {
    // The process id keeps test runs at the same time out of each other's folder; anything left
    // under that name is removed first.
    const auto folder = std::filesystem::temp_directory_path() / ("nivalor-navcache-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    auto input = navtest::SmallLevel();

    auto first = engine::LoadOrBakeNavMesh(folder, "small", input);
    ASSERT_TRUE(first) << first.error;
    EXPECT_FALSE(first.fromCache);
    auto second = engine::LoadOrBakeNavMesh(folder, "small", input);
    ASSERT_TRUE(second) << second.error;
    EXPECT_TRUE(second.fromCache);
    // The loaded graph answers as the baked one, cuts included.
    ASSERT_TRUE(second.mesh->SetCut("door_a", true));
    EXPECT_GT(second.mesh->FindPath(navtest::kWest, navtest::kEast).Length(), 17.f);
    EXPECT_EQ(second.mesh->linkCount(), 1);

    // The name stays the same and only the geometry changes, so the cache has to compare the input
    // and not just find a file.
    input.AddBox({-5, 0.5f, -5}, {1, 0.5f, 1}, false);
    auto changed = engine::LoadOrBakeNavMesh(folder, "small", input);
    ASSERT_TRUE(changed);
    EXPECT_FALSE(changed.fromCache);

    {
        std::ofstream damage(folder / "small.navmesh", std::ios::binary | std::ios::trunc);
        damage << "NVNM garbage";
    }
    auto repaired = engine::LoadOrBakeNavMesh(folder, "small", input);
    ASSERT_TRUE(repaired);
    EXPECT_FALSE(repaired.fromCache);
    // Reading from the cache again shows that the repair also replaced the damaged file.
    EXPECT_TRUE(engine::LoadOrBakeNavMesh(folder, "small", input).fromCache);

    // This name would lead out of the cache folder, so it is refused and no file may appear beside
    // the folder.
    auto escape = engine::LoadOrBakeNavMesh(folder, "../small", input);
    EXPECT_FALSE(escape);
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "small.navmesh"));
    std::filesystem::remove_all(folder);
}

TEST(NavMeshLoad, DamagedBytesAreRefused) {
    auto built = NavMesh::Build(navtest::SmallLevel());
    ASSERT_TRUE(built);
    std::string bytes = built.mesh->Serialize();
    // Nothing at all, a wrong start, a file cut in half and one byte too many: even extra data at
    // the end is refused.
    for (std::string bad : {std::string(), std::string("XXXX"), bytes.substr(0, bytes.size() / 2), bytes + "x"}) {
        auto r = NavMesh::Load(bad);
        EXPECT_FALSE(r);
        EXPECT_FALSE(r.error.empty());
    }
    // The untouched bytes load, so the refusals above come from the damage.
    EXPECT_TRUE(NavMesh::Load(bytes));
}

}  // namespace
