/*
 * Copies a checked triangle mesh into GPU buffers and draws it once or as many instances in one
 * call. Upload interleaves the vertex data and records its layout in a vertex array, using slots 0
 * to 2. Instanced drawing fills a buffer supplied by the caller, adds slots 3 to 9 for that one
 * draw and takes them away again, so both ways of drawing can share the vertex array. All of it
 * but the consistency check needs a current context with the GL functions loaded.
 */
#include "platform/render/gpu_mesh.h"

#include <algorithm>
#include <cstddef>

#include "platform/render/gl_functions.h"

namespace triform::render {
namespace {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 color;
};

// The seven slots are four matrix columns, the colour, emissive with flash, and roughness with
// lit. The shader's attribute locations have to match.
constexpr GLuint kFirstInstanceSlot = 3;
constexpr GLuint kInstanceSlots = 7;

// Each pair is sent as one attribute, so its members must be adjacent; moving one stops the build
// here.
static_assert(offsetof(MeshInstance, flash) == offsetof(MeshInstance, emissive) + 12);
static_assert(offsetof(MeshInstance, lit) == offsetof(MeshInstance, roughness) + 4);

}  // namespace

// Accepts only whole triangles with one normal per position and either no colours or one per
// position. With 4 positions the largest index allowed is 3.
bool mesh_is_consistent(const MeshData& mesh) {
    std::size_t count = mesh.positions.size();
    if (count == 0 || mesh.indices.empty() || mesh.indices.size() % 3 != 0 ||
        mesh.normals.size() != count || (!mesh.colors.empty() && mesh.colors.size() != count)) {
        return false;
    }
    return std::all_of(mesh.indices.begin(), mesh.indices.end(),
                       [count](std::uint32_t index) { return index < count; });
}

std::unique_ptr<GpuMesh> GpuMesh::upload(const MeshData& mesh) {
    if (!mesh_is_consistent(mesh)) {
        return nullptr;
    }
    std::vector<Vertex> vertices(mesh.positions.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        // A mesh without colours gets opaque white, which keeps a single vertex layout for all
        // meshes.
        vertices[i] = {mesh.positions[i], mesh.normals[i],
                       mesh.colors.empty() ? glm::vec4(1.0f) : mesh.colors[i]};
    }
    std::unique_ptr<GpuMesh> gpu(new GpuMesh());
    gpu->index_count_ = static_cast<int>(mesh.indices.size());
    // Measures from the mesh's own origin, not its middle: a vertex at (3, 4, 0) makes the radius
    // at least 5.
    for (const glm::vec3& p : mesh.positions) {
        gpu->radius_ = std::max(gpu->radius_, glm::length(p));
    }
    gl::GenVertexArrays(1, &gpu->vertex_array_);
    gl::GenBuffers(1, &gpu->vertex_buffer_);
    gl::GenBuffers(1, &gpu->index_buffer_);
    gl::BindVertexArray(gpu->vertex_array_);
    gl::BindBuffer(GL_ARRAY_BUFFER, gpu->vertex_buffer_);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                   vertices.data(), GL_STATIC_DRAW);
    // The vertex array remembers this binding, so it must be made while that array is bound;
    // draw() relies on it for its indices.
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->index_buffer_);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                   mesh.indices.data(), GL_STATIC_DRAW);
    auto attribute = [](GLuint slot, GLint components, std::size_t offset) {
        gl::EnableVertexAttribArray(slot);
        gl::VertexAttribPointer(slot, components, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(Vertex, position));
    attribute(1, 3, offsetof(Vertex, normal));
    attribute(2, 4, offsetof(Vertex, color));
    // Unbinding keeps later index buffer bindings elsewhere from changing this mesh.
    gl::BindVertexArray(0);
    return gpu;
}

// The context that owns these names has to be current here.
GpuMesh::~GpuMesh() {
    gl::DeleteVertexArrays(1, &vertex_array_);
    gl::DeleteBuffers(1, &vertex_buffer_);
    gl::DeleteBuffers(1, &index_buffer_);
}

void GpuMesh::draw() const {
    gl::BindVertexArray(vertex_array_);
    gl::DrawElements(GL_TRIANGLES, index_count_, GL_UNSIGNED_INT, nullptr);
    gl::BindVertexArray(0);
}

void GpuMesh::draw_instances(unsigned instance_buffer,
                             std::span<const MeshInstance> instances) const {
    if (instances.empty()) {
        return;
    }
    gl::BindVertexArray(vertex_array_);
    gl::BindBuffer(GL_ARRAY_BUFFER, instance_buffer);
    // Orphans last draw's copies, so the driver need not wait for them.
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size_bytes()),
                   instances.data(), GL_STREAM_DRAW);
    const auto attribute = [](GLuint slot, GLint components, std::size_t offset) {
        gl::EnableVertexAttribArray(slot);
        gl::VertexAttribPointer(slot, components, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                reinterpret_cast<const void*>(offset));
        // Divisor 1 steps the attribute once per instance instead of once per vertex.
        gl::VertexAttribDivisor(slot, 1);
    };
    // A matrix takes one slot per column: column 2 goes to slot 5, 32 bytes past the start of
    // model.
    for (GLuint column = 0; column < 4; ++column) {
        attribute(kFirstInstanceSlot + column, 4,
                  offsetof(MeshInstance, model) + column * sizeof(glm::vec4));
    }
    attribute(kFirstInstanceSlot + 4, 4, offsetof(MeshInstance, color));
    attribute(kFirstInstanceSlot + 5, 4, offsetof(MeshInstance, emissive));   // with the flash
    attribute(kFirstInstanceSlot + 6, 2, offsetof(MeshInstance, roughness));  // with lit
    gl::DrawElementsInstanced(GL_TRIANGLES, index_count_, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(instances.size()));
    // The vertex array goes back to its per-vertex attributes alone.
    for (GLuint slot = kFirstInstanceSlot; slot < kFirstInstanceSlot + kInstanceSlots; ++slot) {
        // Left enabled, these slots would make a later plain draw() read from the caller's
        // instance buffer.
        gl::DisableVertexAttribArray(slot);
        gl::VertexAttribDivisor(slot, 0);
    }
    gl::BindVertexArray(0);
}

}  // namespace triform::render
