/*
 * Checks how nav meshes are built and queried. The build tests feed in geometry or settings with
 * one thing wrong and expect a matching error code, a message naming the problem and the same
 * message in the log. The query tests ask the shared wall level for points on the mesh, the
 * nearest point and paths, and only read from it. Expected heights carry some slack because the
 * mesh surface is made from cells and need not lie exactly on the floor.
 */
#include "platform/nav/nav_mesh.h"

#include "platform/core/log.h"
#include "platform/nav/nav_test_level.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>
#include <string>

namespace triform::nav {
namespace {

using test::inside_wall;
using test::wall_level;

// A square floor around the origin made of two triangles. The error cases rely on that layout when
// they edit its six indices by position.
NavGeometry single_floor(float size) {
    NavGeometry geometry;
    append_floor(geometry, glm::vec3(0.0f), size, size);
    return geometry;
}

// `error` checks the code that callers branch on, and `message_part` checks that the text points
// at the actual culprit. `name` only labels a failure.
struct BuildErrorCase {
    const char* name;
    NavGeometry geometry;
    NavMeshConfig config;
    NavBuildError error;
    const char* message_part;
};

TEST(NavMeshBuild, BadInputGivesAnErrorNamingTheProblem) {
    NavMeshConfig default_config;
    NavMeshConfig zero_cell = default_config;
    zero_cell.cell_size = 0.0f;
    NavMeshConfig vertical_slope = default_config;
    // A surface at 90 degrees is vertical, so this limit would accept walls as ground; the build
    // has to refuse it.
    vertical_slope.agent_max_slope_degrees = 90.0f;
    NavMeshConfig nan_radius = default_config;
    nan_radius.agent_radius = std::numeric_limits<float>::quiet_NaN();

    NavGeometry dangling_index = single_floor(10.0f);
    // The last index belongs to the second triangle, counted from 0, hence "triangle 1 uses vertex
    // 99" in the expected message.
    dangling_index.indices.back() = 99;
    NavGeometry loose_index = single_floor(10.0f);
    // Seven indices leave a triangle with a single corner.
    loose_index.indices.push_back(0);
    NavGeometry nan_vertex = single_floor(10.0f);
    // Infinity stands for the non-finite values here, while the radius case above covers NaN.
    nan_vertex.vertices[2].y = std::numeric_limits<float>::infinity();
    NavGeometry vertices_only = single_floor(10.0f);
    vertices_only.indices.clear();
    NavGeometry upside_down = single_floor(10.0f);
    // Swapping two corners reverses a triangle's winding. Done to both, it leaves a well-formed
    // floor that faces down, so the input passes validation and fails only when no ground is
    // found.
    std::swap(upside_down.indices[1], upside_down.indices[2]);
    std::swap(upside_down.indices[4], upside_down.indices[5]);

    // The first eight cases are rejected for what the input says. The last two are valid input
    // with no place to stand, and so share one error code.
    const BuildErrorCase cases[] = {
        {"empty", {}, default_config, NavBuildError::EmptyGeometry, "empty"},
        {"vertices only", vertices_only, default_config, NavBuildError::EmptyGeometry, "empty"},
        {"index count", loose_index, default_config, NavBuildError::InvalidGeometry,
         "multiple of 3"},
        {"index range", dangling_index, default_config, NavBuildError::InvalidGeometry,
         "triangle 1 uses vertex 99"},
        {"non-finite vertex", nan_vertex, default_config, NavBuildError::InvalidGeometry,
         "vertex 2"},
        {"cell size", single_floor(10.0f), zero_cell, NavBuildError::InvalidConfig, "cell_size"},
        {"slope", single_floor(10.0f), vertical_slope, NavBuildError::InvalidConfig,
         "agent_max_slope_degrees"},
        {"radius", single_floor(10.0f), nan_radius, NavBuildError::InvalidConfig, "agent_radius"},
        {"floor facing down", upside_down, default_config, NavBuildError::NoWalkableSurface,
         "no walkable surface"},
        {"floor narrower than the agent", single_floor(0.8f), default_config,
         NavBuildError::NoWalkableSurface, "no walkable surface"},
    };
    for (const BuildErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Dropping older lines makes sure that the last line below was logged by this build.
        log::drain_recorded();
        NavMeshBuildResult result = NavMesh::build(c.geometry, c.config);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.error, c.error) << to_string(result.error);
        EXPECT_NE(result.message.find(c.message_part), std::string::npos) << result.message;
        const auto lines = log::drain_recorded();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().level, log::Level::Error);
        // The log has to contain the returned message, so someone who sees only the log learns the
        // same cause.
        EXPECT_NE(lines.back().text.find(result.message), std::string::npos);
    }
}

TEST(NavMeshBuild, CoversTheFloorAndTheIsland) {
    auto mesh = wall_level();
    ASSERT_TRUE(mesh);
    EXPECT_GT(mesh->polygon_count(), 0);
    // The floor reaches to x = -20. The mesh may end up to 1 m short of that, since it keeps away
    // from edges by the agent's radius.
    EXPECT_LE(mesh->bounds_min().x, -19.0f);
    EXPECT_GE(mesh->bounds_max().x, 30.0f);  // the island
}

struct OnMeshCase {
    const char* name;
    glm::vec3 point;
    float tolerance;
    bool on_mesh;
};

// The off-edge point lies 1 m beyond the floor's end at x = 20, twice its tolerance. A negative
// tolerance matches nothing, even for a point right on the floor.
TEST(NavMeshQuery, OnMeshTestHonoursTheTolerance) {
    auto mesh = wall_level();
    ASSERT_TRUE(mesh);
    const OnMeshCase cases[] = {
        {"on the floor", {5.0f, 0.0f, 5.0f}, 0.3f, true},
        {"just above, within tolerance", {5.0f, 0.4f, 5.0f}, 0.5f, true},
        {"above, beyond tolerance", {5.0f, 1.5f, 5.0f}, 0.5f, false},
        {"sideways off the floor edge", {21.0f, 0.0f, -10.0f}, 0.5f, false},
        {"far away", {100.0f, 0.0f, 100.0f}, 0.5f, false},
        {"on the wall top", {-5.0f, test::kWallHeight, 0.0f}, 0.5f, false},
        {"inside the wall", {-5.0f, 0.0f, 0.0f}, 0.5f, false},
        {"on the island", test::kIslandCenter, 0.3f, true},
        {"negative tolerance", {5.0f, 0.0f, 5.0f}, -1.0f, false},
    };
    for (const OnMeshCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mesh->is_on_mesh(c.point, c.tolerance), c.on_mesh);
    }
}

TEST(NavMeshQuery, NearestPointSnapsOntoTheFloor) {
    auto mesh = wall_level();
    ASSERT_TRUE(mesh);
    // The search reaches 2 m in height, enough for the floor 1 m below. x and z must come back
    // unchanged, as the mesh lies directly underneath.
    auto snapped = mesh->nearest_point({3.0f, 1.0f, -7.0f}, {1.0f, 2.0f, 1.0f});
    ASSERT_TRUE(snapped);
    EXPECT_NEAR(snapped->x, 3.0f, 1e-3f);
    EXPECT_NEAR(snapped->z, -7.0f, 1e-3f);
    EXPECT_NEAR(snapped->y, 0.0f, 0.25f);  // within one cell height of the floor

    // With the same reach but 10 m up there is nothing to find, and the result is empty instead of
    // a far-off point.
    EXPECT_FALSE(mesh->nearest_point({3.0f, 10.0f, -7.0f}, {1.0f, 2.0f, 1.0f}));
}

// Adds up the straight pieces between neighbouring points. Starting at 1 keeps `i - 1` in range
// and gives 0 for a path with no points or just one.
float path_length(const NavPath& path) {
    float length = 0.0f;
    for (std::size_t i = 1; i < path.points.size(); ++i) {
        length += glm::distance(path.points[i - 1], path.points[i]);
    }
    return length;
}

TEST(NavMeshQuery, PathGoesAroundTheWallThroughTheGap) {
    auto mesh = wall_level();
    ASSERT_TRUE(mesh);
    const glm::vec3 start{-10.0f, 0.0f, -10.0f};
    const glm::vec3 end{-10.0f, 0.0f, 10.0f};
    NavPath path = mesh->find_path(start, end);
    ASSERT_EQ(path.status, NavPath::Status::Complete);
    // A start, an end and at least one corner between them; two points would mean a straight line
    // through the wall.
    ASSERT_GE(path.points.size(), 3u);
    EXPECT_NEAR(glm::distance(path.points.front(), start), 0.0f, 0.25f);
    EXPECT_NEAR(glm::distance(path.points.back(), end), 0.0f, 0.25f);
    // Straight through would be 20 m; around the wall end at x = 10 it is about 2 * 22.4 m.
    EXPECT_GT(path_length(path), 44.0f);
    for (std::size_t i = 1; i < path.points.size(); ++i) {
        // Samples each piece at steps of one hundredth, about 0.22 m apart on a 22.4 m leg,
        // because checking the corners alone would miss a line that cuts through the wall.
        for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
            const glm::vec3 p = glm::mix(path.points[i - 1], path.points[i], t);
            ASSERT_FALSE(inside_wall(p, 0.0f)) << "segment " << i << " crosses the wall";
        }
    }
}

TEST(NavMeshQuery, UnreachableAndOffMeshEnds) {
    auto mesh = wall_level();
    ASSERT_TRUE(mesh);
    NavPath to_island = mesh->find_path({0.0f, 0.0f, -10.0f}, test::kIslandCenter);
    EXPECT_EQ(to_island.status, NavPath::Status::Partial);
    // The status alone does not promise any points, and `back()` on an empty vector is undefined.
    ASSERT_FALSE(to_island.points.empty());
    // It stops at the floor edge facing the island.
    EXPECT_GT(to_island.points.back().x, 18.5f);
    // The upper bound matters as well: the path must end on the floor and not hang over the space
    // between it and the island.
    EXPECT_LT(to_island.points.back().x, 20.0f);

    // An end that is off the mesh gives no path, unlike the island, which is on the mesh but cut
    // off. The second query has its start 30 m up, so both ends are covered.
    EXPECT_EQ(mesh->find_path({0.0f, 0.0f, -10.0f}, {100.0f, 0.0f, 0.0f}).status,
              NavPath::Status::NoPath);
    EXPECT_EQ(mesh->find_path({0.0f, 30.0f, -10.0f}, {0.0f, 0.0f, 10.0f}).status,
              NavPath::Status::NoPath);
}

}  // namespace
}  // namespace triform::nav
