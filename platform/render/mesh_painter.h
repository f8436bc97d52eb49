#pragma once
// Draws GPU meshes lit by the sun (per-pixel Lambert, optionally shadowed) and a hemisphere
// of ambient light (sky above, ground below), fading to a fog colour with distance.
#include <glm/glm.hpp>

#include "platform/render/gpu_mesh.h"
#include "platform/render/shader.h"

namespace triform::render {

class ShadowMap;

struct Lighting {
    // The direction the light travels (from the light towards the scene), world space.
    glm::vec3 direction = glm::normalize(glm::vec3(-0.4f, -1.0f, -0.6f));
    glm::vec3 color{1.0f};
    // Ambient light from the sky, reaching faces that point up.
    glm::vec3 ambient{0.25f};
    // Ambient light bounced off the ground, reaching faces that point down.
    glm::vec3 ground_ambient{0.25f};
    // Exponential-squared fog towards `fog_color`; 0 is none.
    glm::vec3 fog_color{0.75f, 0.85f, 0.95f};
    float fog_density = 0.0f;
    // Lights in linear space: colours are taken as display (sRGB) values, converted, lit and
    // converted back. Off, the light multiplies display values directly.
    bool gamma_correct = false;
};

struct MeshMaterial {
    glm::vec4 color{1.0f};     // multiplied with the vertex colours; alpha < 1 blends
    bool lit = true;           // false draws the flat colour (markers, effects)
    glm::vec3 emissive{0.0f};  // added after lighting (lamps, muzzles, glowing parts)
    float flash = 0.0f;        // 0..1 towards white over everything (a body being hit)
    float roughness = 1.0f;    // below 1 the sun leaves a highlight, sharper the smoother
};

class MeshPainter {
  public:
    MeshPainter();
    bool ready() const { return program_.valid(); }
    void set_lighting(const Lighting& lighting) { lighting_ = lighting; }
    const Lighting& lighting() const { return lighting_; }
    // The sun's shadows for the following draws; null draws without (the default).
    void set_shadow(const ShadowMap* shadow) { shadow_ = shadow; }
    // Where the eye is, for fog by distance.
    void set_eye(const glm::vec3& eye) { eye_ = eye; }

    void draw(const GpuMesh& mesh, const glm::mat4& model, const glm::mat4& view_projection,
              const MeshMaterial& material = {}) const;

  private:
    ShaderProgram program_;
    Lighting lighting_;
    const ShadowMap* shadow_ = nullptr;
    glm::vec3 eye_{0.0f};
};

}  // namespace triform::render
