#pragma once
// A mesh uploaded to the GPU: interleaved position / normal / colour plus 32-bit indices.
#include <memory>
#include <span>

#include "platform/render/mesh.h"

namespace triform::render {

// What each copy of an instanced draw carries: where it stands and how it is coloured. The
// layout is the vertex shaders' per-instance attributes (locations 3 to 9).
struct MeshInstance {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};     // multiplied with the vertex colours; alpha < 1 blends
    glm::vec3 emissive{0.0f};  // added after lighting (lamps, muzzles, glowing parts)
    float flash = 0.0f;        // 0..1 towards white over everything (a body being hit)
    float roughness = 1.0f;    // below 1 the sun leaves a highlight, sharper the smoother
    float lit = 1.0f;          // 0 draws the flat colour (markers, effects)
};

class GpuMesh {
  public:
    // Returns nullptr for an empty mesh or one whose arrays disagree in length; the caller
    // names the object in its own error.
    static std::unique_ptr<GpuMesh> upload(const MeshData& mesh);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    int index_count() const { return index_count_; }
    // The radius of a sphere round the mesh's origin that holds every vertex.
    float radius() const { return radius_; }
    // Issues the draw call; the caller has set up the program.
    void draw() const;
    // One draw call of every instance in `instances`, streamed through `instance_buffer`
    // (a buffer the caller owns); the caller has set up a program that reads them.
    void draw_instances(unsigned instance_buffer, std::span<const MeshInstance> instances) const;

  private:
    GpuMesh() = default;
    unsigned vertex_array_ = 0;
    unsigned vertex_buffer_ = 0;
    unsigned index_buffer_ = 0;
    int index_count_ = 0;
    float radius_ = 0.0f;
};

// Whether `mesh` can be uploaded: non-empty, normals (and colours, if any) per position, and
// every index in range.
bool mesh_is_consistent(const MeshData& mesh);

}  // namespace triform::render
