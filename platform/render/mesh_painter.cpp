#include "platform/render/mesh_painter.h"

#include "platform/render/gl_functions.h"

namespace triform::render {
namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_view_projection;
uniform mat3 u_normal_matrix;
out vec3 v_normal;
out vec4 v_color;
void main() {
    v_normal = u_normal_matrix * a_normal;
    v_color = a_color;
    gl_Position = u_view_projection * u_model * vec4(a_position, 1.0);
}
)";

constexpr const char* kFragment = R"(
in vec3 v_normal;
in vec4 v_color;
uniform vec4 u_color;
uniform int u_lit;
uniform vec3 u_light_direction;
uniform vec3 u_light_color;
uniform vec3 u_ambient;
out vec4 frag_color;
void main() {
    vec4 base = u_color * v_color;
    vec3 shade = vec3(1.0);
    if (u_lit != 0) {
        float lambert = max(dot(normalize(v_normal), -u_light_direction), 0.0);
        shade = u_ambient + u_light_color * lambert;
    }
    frag_color = vec4(base.rgb * shade, base.a);
}
)";

}  // namespace

MeshPainter::MeshPainter() : program_("lit mesh", kVertex, kFragment) {}

void MeshPainter::draw(const GpuMesh& mesh, const glm::mat4& model,
                       const glm::mat4& view_projection, const MeshMaterial& material) const {
    if (!program_.use()) {
        return;
    }
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_TRUE);
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    if (material.color.a < 1.0f) {
        gl::Enable(GL_BLEND);
        gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        gl::Disable(GL_BLEND);
    }
    program_.set("u_model", model);
    program_.set("u_view_projection", view_projection);
    program_.set("u_normal_matrix", glm::mat3(glm::transpose(glm::inverse(model))));
    program_.set("u_color", material.color);
    program_.set("u_lit", material.lit ? 1 : 0);
    program_.set("u_light_direction", glm::normalize(lighting_.direction));
    program_.set("u_light_color", lighting_.color);
    program_.set("u_ambient", lighting_.ambient);
    mesh.draw();
}

}  // namespace triform::render
