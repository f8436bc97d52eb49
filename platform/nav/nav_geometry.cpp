#include "platform/nav/nav_geometry.h"

#include <array>

namespace triform::nav {

void append_mesh(NavGeometry& geometry, std::span<const glm::vec3> vertices,
                 std::span<const std::uint32_t> indices, const glm::mat4& transform) {
    const auto base = static_cast<std::uint32_t>(geometry.vertices.size());
    geometry.vertices.reserve(geometry.vertices.size() + vertices.size());
    for (const glm::vec3& v : vertices) {
        geometry.vertices.emplace_back(transform * glm::vec4(v, 1.0f));
    }
    geometry.indices.reserve(geometry.indices.size() + indices.size());
    for (std::uint32_t index : indices) {
        geometry.indices.push_back(base + index);
    }
}

void append_floor(NavGeometry& geometry, const glm::vec3& center, float size_x, float size_z) {
    const float hx = size_x * 0.5f;
    const float hz = size_z * 0.5f;
    const std::array<glm::vec3, 4> corners = {
        center + glm::vec3(-hx, 0.0f, -hz),
        center + glm::vec3(-hx, 0.0f, hz),
        center + glm::vec3(hx, 0.0f, hz),
        center + glm::vec3(hx, 0.0f, -hz),
    };
    const std::array<std::uint32_t, 6> indices = {0, 1, 2, 0, 2, 3};
    append_mesh(geometry, corners, indices, glm::mat4(1.0f));
}

void append_box(NavGeometry& geometry, const glm::vec3& min, const glm::vec3& max) {
    // Corner i has x from bit 0, y from bit 1, z from bit 2.
    std::array<glm::vec3, 8> corners;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        corners[i] = {(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
    }
    // Two triangles per face, wound so (b - a) x (c - a) points out of the box.
    const std::array<std::uint32_t, 36> indices = {
        2, 6, 7, 2, 7, 3,  // top (+y)
        0, 1, 5, 0, 5, 4,  // bottom (-y)
        1, 3, 7, 1, 7, 5,  // +x
        0, 4, 6, 0, 6, 2,  // -x
        4, 5, 7, 4, 7, 6,  // +z
        0, 2, 3, 0, 3, 1,  // -z
    };
    append_mesh(geometry, corners, indices, glm::mat4(1.0f));
}

}  // namespace triform::nav
