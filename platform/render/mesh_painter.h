#pragma once
// Draws GPU meshes lit by the sun (per-pixel Lambert, optionally shadowed) and a hemisphere
// of ambient light (sky above, ground below), fading to a fog colour with distance. Every
// draw is instanced: the copies of one mesh, each with its own pose and colours, go in one
// call.
#include <glm/glm.hpp>

#include <array>
#include <span>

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
    ~MeshPainter();
    MeshPainter(const MeshPainter&) = delete;
    MeshPainter& operator=(const MeshPainter&) = delete;
    // Whether the lit program builds.
    bool ready() const;
    void set_lighting(const Lighting& lighting) {
        lighting_ = lighting;
        ++pass_;
    }
    const Lighting& lighting() const { return lighting_; }
    // The sun's shadows for the following draws; null draws without (the default).
    void set_shadow(const ShadowMap* shadow) {
        shadow_ = shadow;
        ++pass_;
    }
    // Where the eye is, for fog by distance.
    void set_eye(const glm::vec3& eye) {
        eye_ = eye;
        ++pass_;
    }

    // One copy of `mesh`, a pass of its own.
    void draw(const GpuMesh& mesh, const glm::mat4& model, const glm::mat4& view_projection,
              const MeshMaterial& material = {}) const;

    // Sets what the following draw_instances share: the camera, the sun, its shadows, fog.
    void begin(const glm::mat4& view_projection) const;
    // Every copy of `mesh` in one call, with the state of the latest begin(). `blended` draws
    // them over what is there without writing depth (see-through things, back to front). The
    // copies are all lit or all unlit; the sun's highlight is worked out for all of them when
    // any is smooth.
    void draw_instances(const GpuMesh& mesh, std::span<const MeshInstance> instances,
                        bool blended) const;

  private:
    // The program with `features` (lit, smooth, shadowed, gamma, fog), built when first used.
    const ShaderProgram& program(unsigned features) const;

    struct Variant {
        bool built = false;
        ShaderProgram program;
        unsigned pass = 0;  // the begin() its uniforms were last set for
    };
    mutable std::array<Variant, 32> variants_;
    mutable glm::mat4 view_projection_{1.0f};
    mutable unsigned pass_ = 0;
    unsigned instance_buffer_ = 0;
    Lighting lighting_;
    const ShadowMap* shadow_ = nullptr;
    glm::vec3 eye_{0.0f};
};

}  // namespace triform::render
