/*
 * Turns a triangle list into a static Bullet mesh shape. The component's own vertices win; without
 * them a named primitive is generated, and its indices then replace the component's too. The list
 * is checked, scaled and copied into the body, because Bullet keeps pointers into those buffers
 * and makes no copy.
 */
#include "platform/physics/mesh_collider.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/physics_world_internals.h"

namespace triform {
namespace {

struct Primitive {
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;
};

void add_quad(Primitive& p, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    const int base = static_cast<int>(p.vertices.size());
    // The corners become two triangles that share the diagonal from a to c: with 4 vertices
    // already present the indices are 4, 5, 6 and 4, 6, 7. Corners must run counter-clockwise as
    // seen from the side the face looks to.
    p.vertices.insert(p.vertices.end(), {a, b, c, d});
    p.indices.insert(p.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

bool make_primitive(const std::string& name, Primitive& out) {
    if (name == "Plane") {
        add_quad(out, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5});
    } else if (name == "Quad") {
        add_quad(out, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0});
    } else if (name == "Cube") {
        const float h = 0.5f;
        add_quad(out, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});      // top
        add_quad(out, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});  // bottom
        add_quad(out, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});      // front
        add_quad(out, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});  // back
        add_quad(out, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});      // right
        add_quad(out, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h});  // left
    } else {
        return false;
    }
    return true;
}

}  // namespace

void MeshCollider::reflect(TypeBuilder<MeshCollider>& t) {
    reflect_collider(t);
    t.field("vertices", &MeshCollider::vertices)
        .field("indices", &MeshCollider::indices)
        .field("primitive", &MeshCollider::primitive);
}

bool MeshCollider::build_shape(ColliderBody& body, const glm::vec3& scale) const {
    const std::string where = fmt::format("MeshCollider on '{}'", object().path());
    Primitive primitive_mesh;
    const std::vector<glm::vec3>* verts = &vertices;
    const std::vector<int>* tris = &indices;
    if (vertices.empty()) {
        if (primitive.empty()) {
            log::error("{}: no 'vertices' and no 'primitive'", where);
            return false;
        }
        if (!make_primitive(primitive, primitive_mesh)) {
            log::error("{}: field 'primitive' is '{}'; expected Plane, Quad or Cube", where,
                       primitive);
            return false;
        }
        verts = &primitive_mesh.vertices;
        tris = &primitive_mesh.indices;
    }
    if (tris->empty() || tris->size() % 3 != 0) {
        log::error("{}: field 'indices' must hold three per triangle (has {})", where,
                   tris->size());
        return false;
    }
    // Bullet follows these indices without checking them, so a single bad entry would make it read
    // outside the vertex buffer.
    for (std::size_t i = 0; i < tris->size(); ++i) {
        const int index = (*tris)[i];
        if (index < 0 || static_cast<std::size_t>(index) >= verts->size()) {
            log::error("{}: field 'indices' entry {} is {}, outside the {} vertices", where, i,
                       index, verts->size());
            return false;
        }
    }
    body.mesh_vertices.clear();
    body.mesh_vertices.reserve(verts->size() * 3);
    for (const glm::vec3& v : *verts) {
        // The scale is baked into the vertices, so a changed scale needs a new shape. Testing
        // after the multiplication also catches a bad scale or a product that overflows.
        const glm::vec3 scaled = v * scale;
        if (!std::isfinite(scaled.x) || !std::isfinite(scaled.y) || !std::isfinite(scaled.z)) {
            log::error("{}: field 'vertices' holds a value that is not a finite number", where);
            return false;
        }
        body.mesh_vertices.insert(body.mesh_vertices.end(), {scaled.x, scaled.y, scaled.z});
    }
    body.mesh_indices = *tris;
    // From here on the two vectors in the body must not be resized while the shape is in use,
    // since that could move the memory Bullet reads from.
    body.mesh_interface = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(body.mesh_indices.size() / 3), body.mesh_indices.data(),
        static_cast<int>(3 * sizeof(int)), static_cast<int>(verts->size()),
        body.mesh_vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    // The last argument asks for a compressed bounding-box tree, which is built here from the
    // finished buffers.
    body.shape = std::make_unique<btBvhTriangleMeshShape>(body.mesh_interface.get(), true);
    return true;
}

}  // namespace triform
