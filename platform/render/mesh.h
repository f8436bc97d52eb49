#pragma once
// CPU-side triangle meshes and generators for the basic shapes. Every shape is centred on the
// origin, front faces wind counter-clockwise seen from outside, and normals point outwards.
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace triform::render {

struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;       // empty = white; otherwise one per position
    std::vector<std::uint32_t> indices;  // three per triangle

    std::size_t triangle_count() const { return indices.size() / 3; }
};

// Axis-aligned box, `size` edge lengths (1 x 1 x 1 by default), sharp edges.
MeshData make_box(const glm::vec3& size = glm::vec3(1.0f));

// UV sphere; `segments` around the Y axis (at least 3), `rings` from pole to pole (at least 2).
MeshData make_sphere(float radius = 0.5f, int segments = 24, int rings = 16);

// Y-aligned capsule of total `height` (at least 2 * radius); `rings` per hemisphere (>= 1).
MeshData make_capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8);

// Y-aligned cylinder with flat caps.
MeshData make_cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);

// Square in the XZ plane facing +Y, `size` wide, split into subdivisions x subdivisions cells.
MeshData make_plane(float size = 1.0f, int subdivisions = 1);

}  // namespace triform::render
