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

}  // namespace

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
        vertices[i] = {mesh.positions[i], mesh.normals[i],
                       mesh.colors.empty() ? glm::vec4(1.0f) : mesh.colors[i]};
    }
    std::unique_ptr<GpuMesh> gpu(new GpuMesh());
    gpu->index_count_ = static_cast<int>(mesh.indices.size());
    gl::GenVertexArrays(1, &gpu->vertex_array_);
    gl::GenBuffers(1, &gpu->vertex_buffer_);
    gl::GenBuffers(1, &gpu->index_buffer_);
    gl::BindVertexArray(gpu->vertex_array_);
    gl::BindBuffer(GL_ARRAY_BUFFER, gpu->vertex_buffer_);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                   vertices.data(), GL_STATIC_DRAW);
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
    gl::BindVertexArray(0);
    return gpu;
}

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

}  // namespace triform::render
