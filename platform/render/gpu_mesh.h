#pragma once
// A mesh uploaded to the GPU: interleaved position / normal / colour plus 32-bit indices.
#include <memory>

#include "platform/render/mesh.h"

namespace triform::render {

class GpuMesh {
  public:
    // Returns nullptr for an empty mesh or one whose arrays disagree in length; the caller
    // names the object in its own error.
    static std::unique_ptr<GpuMesh> upload(const MeshData& mesh);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    int index_count() const { return index_count_; }
    // Issues the draw call; the caller has set up the program.
    void draw() const;

  private:
    GpuMesh() = default;
    unsigned vertex_array_ = 0;
    unsigned vertex_buffer_ = 0;
    unsigned index_buffer_ = 0;
    int index_count_ = 0;
};

// Whether `mesh` can be uploaded: non-empty, normals (and colours, if any) per position, and
// every index in range.
bool mesh_is_consistent(const MeshData& mesh);

}  // namespace triform::render
