#pragma once
// The static level geometry a nav mesh is built from, gathered in world space.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace triform::nav {

// A triangle soup: every three indices name one triangle. Floors face up the way rendered
// meshes do (counter-clockwise seen from above, (b - a) x (c - a) points up).
struct NavGeometry {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
};

// Appends a mesh placed by `transform`; indices are taken relative to `vertices`.
void append_mesh(NavGeometry& geometry, std::span<const glm::vec3> vertices,
                 std::span<const std::uint32_t> indices, const glm::mat4& transform);
// A flat floor on y = `center.y` with up-facing triangles.
void append_floor(NavGeometry& geometry, const glm::vec3& center, float size_x, float size_z);
// A closed axis-aligned box with outward-facing sides; its top is a floor if wide enough.
void append_box(NavGeometry& geometry, const glm::vec3& min, const glm::vec3& max);

}  // namespace triform::nav
