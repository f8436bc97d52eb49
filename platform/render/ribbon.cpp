/*
 * Builds a flat strip that faces the camera. Points too close together are dropped, each remaining
 * segment gets a sideways direction, each point gets a left and a right edge from its neighbouring
 * segments, and the edges are joined into triangles. Adjacent segments share their edge positions,
 * which is what keeps the joints closed.
 */
#include "platform/render/ribbon.h"

#include <cmath>

namespace triform::render {
namespace {

constexpr float kMinSegment = 1e-5f;

// Unit vector across the segment as seen from the camera.
glm::vec3 side_of(const glm::vec3& from, const glm::vec3& to, const glm::vec3& camera) {
    // The two ends must differ, or normalize divides by zero; build_ribbon sees to that by
    // dropping close points first.
    glm::vec3 along = glm::normalize(to - from);
    glm::vec3 side = glm::cross(along, camera - (from + to) * 0.5f);
    if (glm::length(side) < 1e-6f) {
        // Looking straight down the line: any perpendicular will do.
        side =
            glm::cross(along, std::abs(along.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0));
    }
    return glm::normalize(side);
}

}  // namespace

std::vector<RibbonVertex> build_ribbon(std::span<const RibbonPoint> points,
                                       const glm::vec3& camera_position) {
    std::vector<RibbonPoint> distinct;
    distinct.reserve(points.size());
    for (const RibbonPoint& point : points) {
        // Measured from the last point kept, not the last one seen, so a slow creep still adds up:
        // with steps of 0.000004 the third step is kept.
        if (distinct.empty() ||
            glm::length(point.position - distinct.back().position) > kMinSegment) {
            distinct.push_back(point);
        }
    }
    std::vector<RibbonVertex> vertices;
    if (distinct.size() < 2) {
        return vertices;
    }
    std::vector<glm::vec3> segment_sides;
    for (std::size_t i = 0; i + 1 < distinct.size(); ++i) {
        segment_sides.push_back(
            side_of(distinct[i].position, distinct[i + 1].position, camera_position));
    }
    std::vector<glm::vec3> left(distinct.size());
    std::vector<glm::vec3> right(distinct.size());
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        glm::vec3 side = i == 0                     ? segment_sides.front()
                         : i + 1 == distinct.size() ? segment_sides.back()
                                                    : segment_sides[i - 1] + segment_sides[i];
        // Where the line doubles straight back, the two sides cancel out and the previous
        // segment's side is used. The first point has a unit side of its own, so i - 1 never goes
        // below zero.
        side = glm::length(side) > 1e-6f ? glm::normalize(side) : segment_sides[i - 1];
        glm::vec3 offset = side * (distinct[i].width * 0.5f);
        left[i] = distinct[i].position + offset;
        right[i] = distinct[i].position - offset;
    }
    // Three points make two segments and so 12 vertices.
    vertices.reserve((distinct.size() - 1) * 6);
    for (std::size_t i = 0; i + 1 < distinct.size(); ++i) {
        const glm::vec4& here = distinct[i].color;
        const glm::vec4& next = distinct[i + 1].color;
        vertices.push_back({left[i], here});
        vertices.push_back({right[i], here});
        vertices.push_back({right[i + 1], next});
        vertices.push_back({left[i], here});
        vertices.push_back({right[i + 1], next});
        vertices.push_back({left[i + 1], next});
    }
    return vertices;
}

}  // namespace triform::render
