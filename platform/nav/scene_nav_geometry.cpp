/*
 * Walks each root's active object tree depth first and flattens static colliders and
 * NavMeshSurface patches into one world-space triangle list. gather() visits the objects,
 * is_static_level() decides which colliders count, and append_collider() reduces each shape to a
 * box or a triangle list. These paths, and the surface patches, end in append_transformed(), which
 * keeps the winding right when a transform mirrors. A helper that returns false has added no
 * triangles, and gather() relies on that to keep `sources` in step with the geometry.
 */
#include "platform/nav/scene_nav_geometry.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigid_body.h"

namespace triform {
namespace {

// Round shapes thinner than this cannot block a path Recast would see at its voxel size.
constexpr float kSmallestObstacleRadius = 0.05f;

// The array sizes must match what append_box() emits: 8 shared corners and 12 triangles of 3
// indices. The std::copy calls below do not check the room they write into.
struct UnitCube {
    std::array<glm::vec3, 8> vertices;
    std::array<std::uint32_t, 36> indices;
};

// The 1x1x1 box around the origin, faces wound outwards.
const UnitCube& unit_cube() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const UnitCube cube = [] {
        nav::NavGeometry box;
        nav::append_box(box, glm::vec3(-0.5f), glm::vec3(0.5f));
        UnitCube c;
        std::copy(box.vertices.begin(), box.vertices.end(), c.vertices.begin());
        std::copy(box.indices.begin(), box.indices.end(), c.indices.begin());
        return c;
    }();
    return cube;
}

// A mirroring transform turns the winding inside out; swapping two corners of every triangle
// keeps floors facing up for Recast's slope test.
void append_transformed(nav::NavGeometry& out, std::span<const glm::vec3> vertices,
                        std::span<const std::uint32_t> indices, const glm::mat4& transform) {
    // The determinant is negative when an odd number of axes is mirrored: scale (-1, 1, 1) needs
    // the flip, while (-1, 1, -1) is only a half turn about Y and does not.
    if (glm::determinant(glm::mat3(transform)) >= 0.0f) {
        nav::append_mesh(out, vertices, indices, transform);
        return;
    }
    std::vector<std::uint32_t> flipped(indices.begin(), indices.end());
    // Triangle (0, 1, 2) becomes (0, 2, 1), the same surface facing the other way.
    for (std::size_t i = 0; i + 2 < flipped.size(); i += 3) {
        std::swap(flipped[i + 1], flipped[i + 2]);
    }
    nav::append_mesh(out, vertices, flipped, transform);
}

// Scaling comes after the translation, so `center` stays in the object's local units and is not
// multiplied by `size`. With center (0, 1, 0) and size (2, 2, 2), the cube's top at 0.5 lands at
// local y = 1 + 0.5 * 2 = 2.
void append_local_box(nav::NavGeometry& out, const glm::mat4& local_to_world,
                      const glm::vec3& center, const glm::vec3& size) {
    const glm::mat4 transform = glm::scale(glm::translate(local_to_world, center), size);
    append_transformed(out, unit_cube().vertices, unit_cube().indices, transform);
}

// The built-in shapes a MeshCollider names, as the collider defines them.
bool append_primitive(nav::NavGeometry& out, const std::string& name, const glm::mat4& transform) {
    if (name == "Cube") {
        append_local_box(out, transform, glm::vec3(0.0f), glm::vec3(1.0f));
        return true;
    }
    // Corners are ordered for the shared indices below: the Plane, 10 by 10, faces +Y and the
    // Quad, 1 by 1, faces -Z.
    std::array<glm::vec3, 4> quad;
    if (name == "Plane") {
        quad = {glm::vec3(-5, 0, -5), glm::vec3(-5, 0, 5), glm::vec3(5, 0, 5), glm::vec3(5, 0, -5)};
    } else if (name == "Quad") {
        quad = {glm::vec3(-0.5f, -0.5f, 0), glm::vec3(-0.5f, 0.5f, 0), glm::vec3(0.5f, 0.5f, 0),
                glm::vec3(0.5f, -0.5f, 0)};
    } else {
        return false;
    }
    const std::array<std::uint32_t, 6> indices = {0, 1, 2, 0, 2, 3};
    append_transformed(out, quad, indices, transform);
    return true;
}

// A collider without vertices falls back to its named primitive, and an unknown name adds nothing.
// Own triangles are fully checked into a copy before anything is appended, so one bad index
// rejects the whole mesh instead of leaving half of it in `out`.
bool append_mesh_collider(nav::NavGeometry& out, const MeshCollider& mesh,
                          const glm::mat4& transform) {
    if (mesh.vertices.empty()) {
        return append_primitive(out, mesh.primitive, transform);
    }
    if (mesh.indices.empty() || mesh.indices.size() % 3 != 0) {
        return false;  // the collider itself reports its broken fields
    }
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.indices.size());
    for (int index : mesh.indices) {
        if (index < 0 || static_cast<std::size_t>(index) >= mesh.vertices.size()) {
            return false;
        }
        indices.push_back(static_cast<std::uint32_t>(index));
    }
    append_transformed(out, mesh.vertices, indices, transform);
    return true;
}

// A collider moved by simulation, or one that belongs to a walker, is not level geometry.
bool is_static_level(const Collider& collider) {
    if (!collider.enabled() || collider.is_trigger ||
        dynamic_cast<const CharacterController*>(&collider) != nullptr) {
        return false;
    }
    const SceneObject& object = collider.object();
    if (object.get_component<NavMeshAgent>() != nullptr) {
        return false;
    }
    // A kinematic body still counts as level, and so does a collider whose body is disabled,
    // because simulation moves neither. Their geometry is taken at the pose they have during this
    // call.
    const RigidBody* body = object.get_component<RigidBody>();
    return body == nullptr || !body->enabled() || body->is_kinematic;
}

bool append_collider(nav::NavGeometry& out, const Collider& collider) {
    const glm::mat4 transform = collider.object().local_to_world();
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        append_local_box(out, transform, box->center, glm::abs(box->size));
        return true;
    }
    if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        // The mesh centre is applied in local space, before the object's own rotation and scale.
        return append_mesh_collider(out, *mesh,
                                    transform * glm::translate(glm::mat4(1.0f), mesh->center));
    }
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        // Written as a negated comparison so that a NaN radius is rejected too.
        if (!(sphere->radius >= kSmallestObstacleRadius)) {
            return false;
        }
        // The box takes the object's full matrix, so uneven scale stretches it with the object. It
        // also covers the corners the sphere leaves free, which blocks slightly more floor than
        // the sphere does.
        append_local_box(out, transform, sphere->center, glm::vec3(2.0f * sphere->radius));
        return true;
    }
    if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        // The height needs its own check because std::max below would pass a NaN height through.
        if (!(capsule->radius >= kSmallestObstacleRadius) || !std::isfinite(capsule->height)) {
            return false;
        }
        glm::vec3 size(2.0f * capsule->radius);
        // The direction's value is used as the axis index. Radius 0.5, height 2 and direction 1
        // give a box of (1, 2, 1); a height of 0.4 is raised to the diameter, 1.
        size[static_cast<int>(capsule->direction)] =
            std::max(capsule->height, 2.0f * capsule->radius);
        append_local_box(out, transform, capsule->center, size);
        return true;
    }
    return false;
}

void gather(const SceneObject& object, SceneNavGeometry& out) {
    // Stopping here skips the children as well, since nothing below an inactive object is active
    // in the hierarchy.
    if (!object.active_in_hierarchy()) {
        return;
    }
    for (const auto& component : object.components()) {
        if (const auto* collider = dynamic_cast<const Collider*>(component.get())) {
            if (is_static_level(*collider) && append_collider(out.geometry, *collider)) {
                ++out.sources;
            }
        } else if (const auto* surface = dynamic_cast<const NavMeshSurface*>(component.get())) {
            // The patch is a unit square in the local XZ plane, so size.y runs along Z: size (10,
            // 4) reaches 5 to each side in X and 2 in Z. Zero, negative and NaN sizes go to the
            // error branch, while a disabled surface is skipped without a message.
            if (surface->enabled() && surface->size.x > 0.0f && surface->size.y > 0.0f) {
                const glm::mat4 transform = glm::scale(
                    object.local_to_world(), glm::vec3(surface->size.x, 1.0f, surface->size.y));
                const std::array<glm::vec3, 4> corners = {
                    glm::vec3(-0.5f, 0, -0.5f), glm::vec3(-0.5f, 0, 0.5f), glm::vec3(0.5f, 0, 0.5f),
                    glm::vec3(0.5f, 0, -0.5f)};
                const std::array<std::uint32_t, 6> indices = {0, 1, 2, 0, 2, 3};
                append_transformed(out.geometry, corners, indices, transform);
                ++out.sources;
            } else if (surface->enabled()) {
                log::error("NavMeshSurface on '{}': field 'size' must be above 0 (is {}, {})",
                           object.path(), surface->size.x, surface->size.y);
            }
        }
    }
    for (std::size_t i = 0; i < object.child_count(); ++i) {
        if (const SceneObject* child = object.child(i)) {
            gather(*child, out);
        }
    }
}

}  // namespace

// A scene with nothing walkable gives empty geometry and `sources` 0 rather than an error, so the
// caller has to test for that.
SceneNavGeometry gather_scene_nav_geometry(const Scene& scene) {
    SceneNavGeometry out;
    for (const SceneObject* root : scene.roots()) {
        gather(*root, out);
    }
    return out;
}

}  // namespace triform
