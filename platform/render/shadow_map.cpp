#include "platform/render/shadow_map.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include "platform/core/log.h"
#include "platform/render/gl_functions.h"

namespace triform::render {
namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in mat4 a_model;
uniform mat4 u_view_projection;
void main() {
    gl_Position = u_view_projection * a_model * vec4(a_position, 1.0);
}
)";

// Depth alone: no colour is written, so a software rasteriser runs no shading per texel.
constexpr const char* kFragment = R"(
void main() {
}
)";

// How far the box reaches towards the sun and away from it: tall buildings and the ground
// under them both fit.
constexpr float kDepthReach = 120.0f;

}  // namespace

ShadowMap::ShadowMap(int resolution)
    : resolution_(resolution), program_("shadow depth", kVertex, kFragment) {
    gl::GenBuffers(1, &instance_buffer_);
    gl::GenTextures(1, &depth_texture_);
    gl::BindTexture(GL_TEXTURE_2D, depth_texture_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0,
                   GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl::BindTexture(GL_TEXTURE_2D, 0);

    GLint previous = 0;
    gl::GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    gl::GenFramebuffers(1, &framebuffer_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_texture_, 0);
    const GLenum none = GL_NONE;
    gl::DrawBuffers(1, &none);
    gl::ReadBuffer(GL_NONE);
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log::error("shadow map: the depth target of {0}x{0} is incomplete; drawing without shadows",
                   resolution);
        gl::DeleteFramebuffers(1, &framebuffer_);
        framebuffer_ = 0;
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

ShadowMap::~ShadowMap() {
    if (framebuffer_ != 0) {
        gl::DeleteFramebuffers(1, &framebuffer_);
    }
    gl::DeleteTextures(1, &depth_texture_);
    gl::DeleteBuffers(1, &instance_buffer_);
}

void ShadowMap::begin(const glm::vec3& focus, float radius, const glm::vec3& direction) {
    const glm::vec3 sun = glm::normalize(direction);
    const glm::vec3 up = std::abs(sun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 view = glm::lookAt(glm::vec3(0.0f), sun, up);
    // Snap the focus to the texel grid in the sun's view.
    texel_world_size_ = 2.0f * radius / static_cast<float>(resolution_);
    glm::vec3 centre = glm::vec3(view * glm::vec4(focus, 1.0f));
    centre.x = std::floor(centre.x / texel_world_size_) * texel_world_size_;
    centre.y = std::floor(centre.y / texel_world_size_) * texel_world_size_;
    const glm::mat4 projection =
        glm::ortho(centre.x - radius, centre.x + radius, centre.y - radius, centre.y + radius,
                   -centre.z - kDepthReach, -centre.z + kDepthReach);
    view_projection_ = projection * view;

    gl::GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous_framebuffer_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl::Viewport(0, 0, resolution_, resolution_);
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    // The edge texels stay at the far plane: lookups outside the box clamp to them and find
    // nothing in front, so the receivers need no test of their own.
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(1, 1, resolution_ - 2, resolution_ - 2);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LESS);
    gl::Disable(GL_BLEND);
    // Only the faces towards the sun: the casters are closed shapes, and the far sides would
    // double the texels drawn.
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    program_.use();
    program_.set("u_view_projection", view_projection_);
}

void ShadowMap::draw(const GpuMesh& mesh, const glm::mat4& model) const {
    const MeshInstance instance{.model = model};
    draw_instances(mesh, std::span(&instance, 1));
}

void ShadowMap::draw_instances(const GpuMesh& mesh, std::span<const MeshInstance> instances) const {
    mesh.draw_instances(instance_buffer_, instances);
}

void ShadowMap::end() const {
    gl::Disable(GL_SCISSOR_TEST);
    gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_framebuffer_));
}

}  // namespace triform::render
