#pragma once
// Draws GPU meshes with one directional light plus ambient (per-pixel Lambert).
#include <glm/glm.hpp>

#include "platform/render/gpu_mesh.h"
#include "platform/render/shader.h"

namespace triform::render {

struct Lighting {
    // The direction the light travels (from the light towards the scene), world space.
    glm::vec3 direction = glm::normalize(glm::vec3(-0.4f, -1.0f, -0.6f));
    glm::vec3 color{1.0f};
    glm::vec3 ambient{0.25f};
};

struct MeshMaterial {
    glm::vec4 color{1.0f};  // multiplied with the vertex colours; alpha < 1 blends
    bool lit = true;        // false draws the flat colour (markers, effects)
};

class MeshPainter {
  public:
    MeshPainter();
    bool ready() const { return program_.valid(); }
    void set_lighting(const Lighting& lighting) { lighting_ = lighting; }
    const Lighting& lighting() const { return lighting_; }

    void draw(const GpuMesh& mesh, const glm::mat4& model, const glm::mat4& view_projection,
              const MeshMaterial& material = {}) const;

  private:
    ShaderProgram program_;
    Lighting lighting_;
};

}  // namespace triform::render
