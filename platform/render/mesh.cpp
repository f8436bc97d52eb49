/*
 * Builds the basic shapes as indexed triangle lists. Sphere and capsule describe a half outline
 * with add_arc and spin it round the Y axis with add_lathe; the cylinder spins a straight wall and
 * closes it with two discs, while box and plane lay out their quads directly. Each helper appends
 * to the mesh it is given and offsets its indices by the vertices already there, so parts can be
 * combined in one mesh. The generators leave the colours empty.
 */
#include "platform/render/mesh.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace triform::render {
namespace {

// One point of the outline that add_lathe spins. The normal is given apart from the position, so a
// wall can be shaded smoothly or end in a hard edge.
struct ProfilePoint {
    float radius;
    float y;
    glm::vec2 normal;  // (outward radial, up)
};

// Must be read before a part pushes its first vertex. In a 24-segment cylinder the wall takes 2 *
// 25 = 50 vertices, so the top cap starts at 50 and the bottom cap, after 25 more, at 75.
std::uint32_t next_index(const MeshData& mesh) {
    return static_cast<std::uint32_t>(mesh.positions.size());
}

// Sweeps a top-to-bottom profile around the Y axis. The seam repeats its first column so a
// future texture mapping has a clean wrap.
void add_lathe(MeshData& mesh, const std::vector<ProfilePoint>& profile, int segments) {
    std::uint32_t base = next_index(mesh);
    std::uint32_t columns = static_cast<std::uint32_t>(segments) + 1;
    for (const ProfilePoint& point : profile) {
        for (int j = 0; j <= segments; ++j) {
            float angle =
                glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
            // The minus sign makes the columns run counter-clockwise seen from above, which is
            // left to right seen from outside. The winding of the triangles below depends on it.
            glm::vec3 around(std::cos(angle), 0.0f, -std::sin(angle));
            mesh.positions.push_back(around * point.radius + glm::vec3(0.0f, point.y, 0.0f));
            mesh.normals.push_back(
                glm::normalize(around * point.normal.x + glm::vec3(0.0f, point.normal.y, 0.0f)));
        }
    }
    // Joins each outline row to the one below, two triangles per cell. Where a row lies on a pole
    // its vertices share one position, so one triangle of each cell there has no area and draws
    // nothing.
    for (std::uint32_t k = 0; k + 1 < profile.size(); ++k) {
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
            std::uint32_t top_left = base + k * columns + j;
            std::uint32_t top_right = top_left + 1;
            std::uint32_t bottom_left = top_left + columns;
            std::uint32_t bottom_right = bottom_left + 1;
            mesh.indices.insert(mesh.indices.end(), {top_left, bottom_left, bottom_right, top_left,
                                                     bottom_right, top_right});
        }
    }
}

// Flat disc at height y facing +Y (up) or -Y.
void add_disc(MeshData& mesh, float radius, float y, bool up, int segments) {
    std::uint32_t centre = next_index(mesh);
    glm::vec3 normal(0.0f, up ? 1.0f : -1.0f, 0.0f);
    mesh.positions.emplace_back(0.0f, y, 0.0f);
    mesh.normals.push_back(normal);
    for (int j = 0; j < segments; ++j) {
        float angle = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
        mesh.positions.emplace_back(radius * std::cos(angle), y, -radius * std::sin(angle));
        mesh.normals.push_back(normal);
    }
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
        std::uint32_t here = centre + 1 + j;
        // Unlike the lathe, the rim has no repeated column, so the last triangle wraps to the
        // first rim vertex: with 24 segments, j = 23 gives (23 + 1) % 24 = 0.
        std::uint32_t next = centre + 1 + (j + 1) % static_cast<std::uint32_t>(segments);
        // The rim runs counter-clockwise seen from above, so the downward disc swaps two corners
        // to face its own side.
        if (up) {
            mesh.indices.insert(mesh.indices.end(), {centre, here, next});
        } else {
            mesh.indices.insert(mesh.indices.end(), {centre, next, here});
        }
    }
}

// Quarter-circle profile of a hemisphere from `from` to `to` polar angle (0 = +Y pole).
void add_arc(std::vector<ProfilePoint>& profile, float radius, float centre_y, float from, float to,
             int steps) {
    // Adds steps + 1 points, both ends included. Going from a smaller to a larger polar angle
    // gives the top-to-bottom order add_lathe needs.
    for (int i = 0; i <= steps; ++i) {
        float polar = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        glm::vec2 normal(std::sin(polar), std::cos(polar));
        if (std::abs(normal.x) < 1e-6f) {
            normal.x = 0.0f;  // sin(pi) is not quite 0 in floats: keep the poles on the axis
        }
        profile.push_back({radius * normal.x, centre_y + radius * normal.y, normal});
    }
}

}  // namespace

MeshData make_box(const glm::vec3& size) {
    MeshData mesh;
    glm::vec3 half = size * 0.5f;
    // Each face: outward normal and two in-plane axes with u x v = normal.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // Each face has four vertices of its own, 24 in total, because a corner shared between faces
    // could hold only one normal and the edges would look rounded.
    for (const auto& face : faces) {
        std::uint32_t base = next_index(mesh);
        for (const glm::vec2& corner : corners) {
            // The sum is a corner of a box reaching from -1 to 1, then scaled per axis. For size
            // (2, 4, 6), the first corner of the +X face is (1, -1, 1) * (1, 2, 3) = (1, -2, 3).
            mesh.positions.push_back((face[0] + face[1] * corner.x + face[2] * corner.y) * half);
            mesh.normals.push_back(face[0]);
        }
        mesh.indices.insert(mesh.indices.end(),
                            {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return mesh;
}

MeshData make_sphere(float radius, int segments, int rings) {
    // Fewer than 3 segments enclose no volume, and 0 would divide by zero in add_lathe.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<ProfilePoint> profile;
    add_arc(profile, radius, 0.0f, 0.0f, glm::pi<float>(), rings);
    MeshData mesh;
    add_lathe(mesh, profile, segments);
    return mesh;
}

MeshData make_capsule(float radius, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    // Keeps straight_half from going negative, which would push the two hemispheres into each
    // other.
    height = std::max(height, 2.0f * radius);
    float straight_half = height * 0.5f - radius;
    std::vector<ProfilePoint> profile;
    add_arc(profile, radius, straight_half, 0.0f, glm::half_pi<float>(), rings);
    // Both arcs include the equator, and the strip between those two rows becomes the straight
    // wall. With radius 0.5 and height 2 the hemispheres are centred at y = 0.5 and -0.5.
    add_arc(profile, radius, -straight_half, glm::half_pi<float>(), glm::pi<float>(), rings);
    MeshData mesh;
    add_lathe(mesh, profile, segments);
    return mesh;
}

MeshData make_cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    float half = height * 0.5f;
    MeshData mesh;
    // Wall and caps keep separate rim vertices, so the normal turns sharply from sideways to up or
    // down.
    add_lathe(mesh, {{radius, half, {1, 0}}, {radius, -half, {1, 0}}}, segments);
    add_disc(mesh, radius, half, true, segments);
    add_disc(mesh, radius, -half, false, segments);
    return mesh;
}

MeshData make_plane(float size, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    MeshData mesh;
    std::uint32_t columns = static_cast<std::uint32_t>(subdivisions) + 1;
    for (int j = 0; j <= subdivisions; ++j) {
        for (int i = 0; i <= subdivisions; ++i) {
            float x = (static_cast<float>(i) / static_cast<float>(subdivisions) - 0.5f) * size;
            float z = (0.5f - static_cast<float>(j) / static_cast<float>(subdivisions)) * size;
            mesh.positions.emplace_back(x, 0.0f, z);
            mesh.normals.emplace_back(0.0f, 1.0f, 0.0f);
        }
    }
    // Rows run along +X and towards -Z, so (+X) x (-Z) = +Y keeps the faces pointing up.
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(subdivisions); ++j) {
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(subdivisions); ++i) {
            // Corners counter-clockwise seen from above. With 2 subdivisions there are 3 columns,
            // so the cell at j = 1, i = 0 uses a = 3, b = 4, c = 7, d = 6.
            std::uint32_t a = j * columns + i;
            std::uint32_t b = a + 1;
            std::uint32_t c = a + columns + 1;
            std::uint32_t d = a + columns;
            mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
        }
    }
    return mesh;
}

}  // namespace triform::render
