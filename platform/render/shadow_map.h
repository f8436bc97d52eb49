#pragma once
// The sun's shadow map: a depth texture rendered from the sun with an orthographic box that
// follows the camera. Lit meshes sample it with a few filtered taps, so edges come out soft.
#include <glm/glm.hpp>

#include <span>

#include "platform/render/gpu_mesh.h"
#include "platform/render/shader.h"

namespace triform::render {

class ShadowMap {
  public:
    explicit ShadowMap(int resolution = 512);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    bool ready() const { return framebuffer_ != 0 && program_.valid(); }
    int resolution() const { return resolution_; }
    unsigned texture() const { return depth_texture_; }
    // World to shadow-map clip space of the last begin().
    const glm::mat4& view_projection() const { return view_projection_; }
    // World units one texel covers, for the receivers' offset along their normals.
    float texel_world_size() const { return texel_world_size_; }

    // Fits the sun's box around `focus` (`radius` units each way) with the sun travelling
    // along `direction`, binds the depth target and clears it. The box is snapped to whole
    // texels so shadow edges do not crawl as the camera moves.
    void begin(const glm::vec3& focus, float radius, const glm::vec3& direction);
    void draw(const GpuMesh& mesh, const glm::mat4& model) const;
    // Every copy of `mesh` in one call (only their poses matter here).
    void draw_instances(const GpuMesh& mesh, std::span<const MeshInstance> instances) const;
    // Rebinds the framebuffer that was bound before begin(); the caller sets its viewport.
    void end() const;

  private:
    int resolution_;
    unsigned framebuffer_ = 0;
    unsigned depth_texture_ = 0;
    unsigned instance_buffer_ = 0;
    int previous_framebuffer_ = 0;
    glm::mat4 view_projection_{1.0f};
    float texel_world_size_ = 0.0f;
    ShaderProgram program_;
};

}  // namespace triform::render
