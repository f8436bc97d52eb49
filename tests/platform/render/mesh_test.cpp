/*
 * Checks the generated shapes and the consistency test that guards mesh data, all on the CPU. Each
 * shape in the table at the end of the suite goes through the same four checks: valid arrays with
 * unit normals, exact extents, outward winding and enclosed volume. Separate tests cover the lower
 * limits on segment counts and the ways in which a mesh can be inconsistent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "platform/render/gpu_mesh.h"
#include "platform/render/mesh.h"

namespace triform::render {
namespace {

struct ShapeCase {
    // Also becomes the last part of the test's name, so it must be unique and use only letters,
    // digits and underscores.
    std::string name;
    std::function<MeshData()> make;
    glm::vec3 half_extents;
    float volume;  // of the faceted shape, roughly
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// ShapeCase. Without it, failures would print the struct as raw bytes.
void PrintTo(const ShapeCase& shape, std::ostream* out) {
    *out << shape.name;
}

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, IsConsistentWithUnitNormals) {
    MeshData mesh = GetParam().make();
    ASSERT_TRUE(mesh_is_consistent(mesh));
    for (const glm::vec3& normal : mesh.normals) {
        EXPECT_NEAR(glm::length(normal), 1.0f, 1e-4f);
    }
}

TEST_P(ShapeTest, FillsExactlyItsExtents) {
    MeshData mesh = GetParam().make();
    // The bounds start inverted, so the first vertex replaces both. An empty mesh would keep these
    // huge values and fail.
    glm::vec3 low(1e9f);
    glm::vec3 high(-1e9f);
    for (const glm::vec3& p : mesh.positions) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // Both ends are compared with the same half extent, so a shape of the right size that is not
    // centred on the origin fails too.
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(high[axis], GetParam().half_extents[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(low[axis], -GetParam().half_extents[axis], 1e-4f) << "axis " << axis;
    }
}

// Culling keeps counter-clockwise triangles: each triangle's winding must agree with the
// normals of its corners, or the shape renders inside out.
TEST_P(ShapeTest, TrianglesWindOutwards) {
    MeshData mesh = GetParam().make();
    int checked = 0;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        glm::vec3 a = mesh.positions[mesh.indices[t]];
        glm::vec3 b = mesh.positions[mesh.indices[t + 1]];
        glm::vec3 c = mesh.positions[mesh.indices[t + 2]];
        glm::vec3 face = glm::cross(b - a, c - a);
        // The length of the cross product is twice the triangle's area. Without area there is no
        // direction to compare with the normals.
        if (glm::length(face) < 1e-7f) {
            continue;  // pole triangles collapse to a line
        }
        // On round shapes the corner normals differ from the face normal, so their sum is used and
        // only the sign of the dot product matters.
        glm::vec3 corner_normals = mesh.normals[mesh.indices[t]] +
                                   mesh.normals[mesh.indices[t + 1]] +
                                   mesh.normals[mesh.indices[t + 2]];
        EXPECT_GT(glm::dot(face, corner_normals), 0.0f) << "triangle " << t / 3;
        ++checked;
    }
    // Keeps the test from passing when each triangle was skipped or the mesh has none.
    EXPECT_GT(checked, 0);
}

// The signed volume of a closed, outward-wound surface equals the shape's volume; a missing
// cap or a flipped strip changes it. An open plane through the origin encloses nothing.
TEST_P(ShapeTest, SignedVolumeMatchesTheShape) {
    MeshData mesh = GetParam().make();
    float volume = 0.0f;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        // Each triangle forms a tetrahedron with the origin, with signed volume a . (b x c) / 6.
        // The parts outside the shape cancel out, and a shape wound inwards gives a negative
        // total.
        volume += glm::dot(mesh.positions[mesh.indices[t]],
                           glm::cross(mesh.positions[mesh.indices[t + 1]],
                                      mesh.positions[mesh.indices[t + 2]])) /
                  6.0f;
    }
    // Flat facets cut a little off round shapes, so 5% is allowed: about 0.026 for the sphere. For
    // the plane 5% of zero would leave no room for rounding, hence the small floor.
    EXPECT_NEAR(volume, GetParam().volume, std::max(GetParam().volume * 0.05f, 1e-5f));
}

// Expected volumes come from the ideal solids. The default capsule is a cylinder of radius 0.5 and
// length 1 (0.7854) plus a sphere (0.5236), 1.309 in all. The octahedron is two pyramids on a
// square of area 2 with height 1, which gives 4/3. The square prism has a base of area 0.5 and
// height 2.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    ::testing::Values(
        ShapeCase{"box", [] { return make_box(); }, glm::vec3(0.5f), 1.0f},
        ShapeCase{"wide_box",
                  [] {
                      return make_box({2.0f, 1.0f, 4.0f});
                  },
                  {1.0f, 0.5f, 2.0f},
                  8.0f},
        ShapeCase{"sphere", [] { return make_sphere(); }, glm::vec3(0.5f), 0.5236f},
        // Four segments and two rings: an octahedron.
        ShapeCase{"coarse_sphere", [] { return make_sphere(1.0f, 4, 2); }, glm::vec3(1.0f),
                  4.0f / 3.0f},
        ShapeCase{"capsule", [] { return make_capsule(); }, {0.5f, 1.0f, 0.5f}, 1.309f},
        // Too short for its radius: becomes a sphere.
        ShapeCase{"short_capsule", [] { return make_capsule(0.5f, 0.2f); }, glm::vec3(0.5f),
                  0.5236f},
        ShapeCase{"cylinder", [] { return make_cylinder(); }, glm::vec3(0.5f), 0.7854f},
        // Four segments: a square prism of side sqrt(2) * radius.
        ShapeCase{"square_cylinder",
                  [] { return make_cylinder(0.5f, 2.0f, 4); },
                  {0.5f, 1.0f, 0.5f},
                  1.0f},
        ShapeCase{"plane", [] { return make_plane(2.0f, 4); }, {1.0f, 0.0f, 1.0f}, 0.0f}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

// The minimum is 3 segments and 2 rings for a sphere, 3 segments for a cylinder and 1 for a plane.
// Negative counts are raised as well, so a bad value gives a coarse shape and not an empty or
// broken mesh.
TEST(ShapeDetail, TooFewSegmentsAreRaisedToTheMinimum) {
    MeshData clamped = make_sphere(1.0f, 1, 1);
    EXPECT_TRUE(mesh_is_consistent(clamped));
    EXPECT_EQ(clamped.triangle_count(), make_sphere(1.0f, 3, 2).triangle_count());
    EXPECT_EQ(make_cylinder(0.5f, 1.0f, -4).triangle_count(),
              make_cylinder(0.5f, 1.0f, 3).triangle_count());
    EXPECT_EQ(make_plane(1.0f, 0).triangle_count(), 2u);
}

TEST(ShapeDetail, MoreSegmentsGiveMoreTriangles) {
    EXPECT_GT(make_sphere(0.5f, 32, 16).triangle_count(),
              make_sphere(0.5f, 8, 16).triangle_count());
    EXPECT_GT(make_cylinder(0.5f, 1.0f, 32).triangle_count(),
              make_cylinder(0.5f, 1.0f, 8).triangle_count());
    // Three segments per side make 9 cells of two triangles each, 18 in total.
    EXPECT_EQ(make_plane(1.0f, 3).triangle_count(), 3u * 3u * 2u);
}

// Each case copies the valid box and spoils one thing, so a rejection can only come from that
// change.
TEST(MeshConsistency, RejectsMismatchedArraysAndBadIndices) {
    MeshData good = make_box();
    ASSERT_TRUE(mesh_is_consistent(good));

    MeshData missing_normal = good;
    missing_normal.normals.pop_back();
    EXPECT_FALSE(mesh_is_consistent(missing_normal));

    MeshData short_colors = good;
    short_colors.colors.assign(3, glm::vec4(1.0f));
    EXPECT_FALSE(mesh_is_consistent(short_colors));

    MeshData out_of_range = good;
    // Valid indices end at size - 1, so the vertex count itself is the smallest index that is out
    // of range.
    out_of_range.indices.back() = static_cast<std::uint32_t>(good.positions.size());
    EXPECT_FALSE(mesh_is_consistent(out_of_range));

    MeshData partial_triangle = good;
    // The box's 12 triangles use 36 indices. Dropping one leaves 35, and the last triangle has
    // only two corners.
    partial_triangle.indices.pop_back();
    EXPECT_FALSE(mesh_is_consistent(partial_triangle));
}

}  // namespace
}  // namespace triform::render
