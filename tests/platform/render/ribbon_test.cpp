/*
 * Checks the triangles that build_ribbon makes from a line of points and a camera position. Each
 * test passes in a short line and inspects the returned vertices directly, with no renderer
 * involved. Every segment between two distinct points gives two triangles, so six vertices, and
 * the width is split evenly to both sides of the line.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "platform/render/ribbon.h"

namespace triform::render {
namespace {

constexpr glm::vec4 kRed{1, 0, 0, 1};

TEST(Ribbon, FacesTheCameraWithItsFullWidth) {
    std::array<RibbonPoint, 2> line{RibbonPoint{{0, 0, 0}, 0.2f, kRed},
                                    RibbonPoint{{4, 0, 0}, 0.2f, kRed}};
    std::vector<RibbonVertex> vertices = build_ribbon(line, {2.0f, 0.0f, 10.0f});
    ASSERT_EQ(vertices.size(), 6u);
    for (const RibbonVertex& v : vertices) {
        // Camera straight in front along +Z: the ribbon spreads in Y, flat towards the camera.
        EXPECT_NEAR(v.position.z, 0.0f, 1e-5f);
        EXPECT_NEAR(std::abs(v.position.y), 0.1f, 1e-5f);
    }
}

TEST(Ribbon, WidthAndColourFollowEachPoint) {
    std::array<RibbonPoint, 2> line{RibbonPoint{{0, 0, 0}, 1.0f, {1, 0, 0, 1}},
                                    RibbonPoint{{4, 0, 0}, 0.0f, {0, 0, 1, 0}}};
    std::vector<RibbonVertex> vertices = build_ribbon(line, {0.0f, 0.0f, 10.0f});
    for (const RibbonVertex& v : vertices) {
        // The vertices lie at x = 0 or x = 4, so 2 separates the ends. Width 1 gives 0.5 to each
        // side, and width 0 brings both edges together.
        bool at_start = v.position.x < 2.0f;
        EXPECT_NEAR(std::abs(v.position.y), at_start ? 0.5f : 0.0f, 1e-5f);
        EXPECT_EQ(v.color, at_start ? line[0].color : line[1].color);
    }
}

TEST(Ribbon, JoinsSegmentsWithoutGaps) {
    std::array<RibbonPoint, 3> bent{RibbonPoint{{0, 0, 0}, 0.2f, kRed},
                                    RibbonPoint{{2, 0, 0}, 0.2f, kRed},
                                    RibbonPoint{{2, 2, 0}, 0.2f, kRed}};
    std::vector<RibbonVertex> vertices = build_ribbon(bent, {1.0f, 1.0f, 10.0f});
    ASSERT_EQ(vertices.size(), 12u);
    // The first segment's far edge (vertices 2 and 5) is the second one's near edge (6, 7).
    EXPECT_EQ(vertices[5].position, vertices[6].position);
    // Exact equality is intended: edges that differed even by rounding could leave a crack at the
    // bend.
    EXPECT_EQ(vertices[2].position, vertices[7].position);
}

TEST(Ribbon, SkipsRepeatedPointsAndNeedsTwo) {
    std::array<RibbonPoint, 3> repeated{RibbonPoint{{0, 0, 0}, 0.2f, kRed},
                                        RibbonPoint{{0, 0, 0}, 0.2f, kRed},
                                        RibbonPoint{{1, 0, 0}, 0.2f, kRed}};
    EXPECT_EQ(build_ribbon(repeated, {0, 0, 5}).size(), 6u);
    // The first two points coincide, so one distinct point is left and there is no segment to
    // draw.
    EXPECT_TRUE(build_ribbon(std::span(repeated).first(2), {0, 0, 5}).empty());
    EXPECT_TRUE(build_ribbon({}, {0, 0, 5}).empty());
}

TEST(Ribbon, CameraOnTheLineStillGivesFiniteGeometry) {
    std::array<RibbonPoint, 2> line{RibbonPoint{{0, 0, 0}, 0.2f, kRed},
                                    RibbonPoint{{0, 0, -5}, 0.2f, kRed}};
    // The line points straight at the camera, so the cross product of the two directions is zero
    // and normalising it would give NaN. Whichever sideways direction is used instead, the
    // vertices must lie half a width, 0.1, from the axis.
    std::vector<RibbonVertex> vertices = build_ribbon(line, {0, 0, 5});
    ASSERT_EQ(vertices.size(), 6u);
    for (const RibbonVertex& v : vertices) {
        EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
        EXPECT_NEAR(glm::length(glm::vec2(v.position)), 0.1f, 1e-5f);
    }
}

}  // namespace
}  // namespace triform::render
